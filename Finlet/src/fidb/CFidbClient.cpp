// The FI-directory client: requests, transport and the answers' walks.
#include "finlet/CFidbClient.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "fidb/FidbServerLocation.h"
#include "finlet/CFinlet.h"
#include "finlet/Win32SmallStream.h"
#include "http/Http.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

namespace {

constexpr char kContentType[] = "text/sgml";

bool WriteText(Stream& stream, const char* text) { return WriteString(stream, text); }

// An unsigned long has at most 20 digits, so 24 bytes hold it with its NUL.
bool WriteNumber(Stream& stream, unsigned long value) {
  char digits[24];
  std::snprintf(digits, sizeof(digits), "%lu", value);
  return WriteString(stream, digits);
}

}  // namespace

CFidbClient::CFidbClient() = default;

CFidbClient::CFidbClient(const CFidbClient& other) = default;

CFidbClient& CFidbClient::operator=(const CFidbClient& other) = default;

CFidbClient::~CFidbClient() = default;

// The && chain stops at the first failed write; such a failure is reported as out of memory, and
// the stream may then hold part of a request.
bool CFidbClient::BuildUpdateFiListRequest(unsigned long changeNumber, Stream& stream) {
  if (WriteText(stream, "<KVFI><UPDTRQ1><CHNO>") && WriteNumber(stream, changeNumber) &&
      WriteText(stream, "</UPDTRQ1></KVFI>"))
    return true;
  SetError(kFinletNoMemory, nullptr);
  return false;
}

bool CFidbClient::BuildUpdateFiItemRequest(unsigned long uid, unsigned long version,
                                           Stream& stream) {
  if (WriteText(stream, "<KVFI><INFORQ1><UID>") && WriteNumber(stream, uid) &&
      WriteText(stream, "<VER>") && WriteNumber(stream, version) &&
      WriteText(stream, "</INFORQ1></KVFI>"))
    return true;
  SetError(kFinletNoMemory, nullptr);
  return false;
}

namespace {

// The verified-or-not answer of one exchange, or the code of its failure.
struct FidbAnswer {
  // Set only when error is 0, and then it has a body.
  std::unique_ptr<HttpResponse> response;
  int error = 0;
};

// Takes ownership of body, so a failed request allocation frees it; after that it passes to the
// request. The caller gets either a response with a body or an error code, never both.
FidbAnswer PostToFidbServer(Stream* body, CFidbClient::MEventHandler& handler) {
  std::unique_ptr<Stream> ownedBody(body);
  FidbAnswer answer;
  std::unique_ptr<HttpRequest> request(new (std::nothrow) HttpRequest());
  if (!request) {
    answer.error = kFinletNoMemory;
    return answer;
  }
  request->SetMethod("POST");
  SetFidbServer(*request);
  // The answers are signed and the requests hold no secret.
  request->SetPlainHttpAllowed(true);
  request->SetContentType(kContentType);
  request->SetBody(ownedBody.release());
  // The handler is passed by address, so it has to exist until SendRequest has returned.
  request->SetProgressCallback(&CFidbClient::HttpProgress, &handler);

  Http& http = GetHttp();
  if (!http.Connect()) {
    answer.error = kFinletNoConnection;
    return answer;
  }
  answer.response.reset(http.SendRequest(*request));
  http.Disconnect();
  if (!answer.response) {
    answer.error = kFinletNoMemory;
  } else if (int status = answer.response->GetStatus()) {
    // A status of 0 means success here; another value is handed on as the error code itself.
    answer.error = status;
  } else if (!answer.response->GetBody()) {
    answer.error = kFinletNoMemory;
  }
  if (answer.error) answer.response.reset();
  return answer;
}

}  // namespace

// Builds the request in memory, posts it and walks the answer. Failures up to the exchange are
// recorded with SetError; the result after that is that of the signature check and the parser.
bool CFidbClient::UpdateFiList(unsigned long changeNumber, MUpdateFiListEventHandler& handler) {
  std::unique_ptr<Win32SmallStream> body(new (std::nothrow) Win32SmallStream());
  if (!body) {
    SetError(kFinletNoMemory, nullptr);
    return false;
  }
  if (!BuildUpdateFiListRequest(changeNumber, *body)) return false;
  FidbAnswer answer = PostToFidbServer(body.release(), handler);
  if (answer.error) {
    SetError(answer.error, nullptr);
    return false;
  }
  Stream& answerBody = *answer.response->GetBody();
  // The signature is checked first, and && keeps the parser from seeing a body that failed the
  // check.
  return VerifyServerDigitalSignature(answerBody) && ProcessUpdateFiListResponse(answerBody, handler);
}

// Follows the same path as UpdateFiList, with an item's uid and version in the request and the
// item parser at the end.
bool CFidbClient::UpdateFiItem(unsigned long uid, unsigned long version,
                               MUpdateFiItemEventHandler& handler) {
  std::unique_ptr<Win32SmallStream> body(new (std::nothrow) Win32SmallStream());
  if (!body) {
    SetError(kFinletNoMemory, nullptr);
    return false;
  }
  if (!BuildUpdateFiItemRequest(uid, version, *body)) return false;
  FidbAnswer answer = PostToFidbServer(body.release(), handler);
  if (answer.error) {
    SetError(answer.error, nullptr);
    return false;
  }
  // The stream belongs to answer.response, so answer must stay alive while it is read.
  Stream& answerBody = *answer.response->GetBody();
  return VerifyServerDigitalSignature(answerBody) && ProcessUpdateFiItemResponse(answerBody, handler);
}
