// The network operations of CFinlet: build, post, process.
#include <memory>
#include <new>

#include "finlet/CFinlet.h"
#include "finlet/ReadOnlyMemoryStream.h"
#include "finlet/Win32SmallStream.h"
#include "http/Http.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "ofx/OfxParseHandlers.h"
#include "ofx/OfxPaths.h"
#include "sgml/COfxSgmlTagTable.h"
#include "sgml/CSgmlDocument.h"

namespace {

bool IsPresent(const char* text) { return text != nullptr && *text != '\0'; }

const char* const kExtraHeaders[] = {
    "Accept: application/x-ofx, */*",
    "Accept-Language: en",
    "Connection: close",
    "User-Agent: Mozilla/5.0 (compatible; MSIE 5.01; Windows 2000; Koravel 4.0)",
};

}  // namespace

// Takes over body at once, so it is freed on each early return, and hands back a response the
// caller owns, or null with the error set. The url argument is the fallback: a URL found in the
// stored profile under profileUrlPath replaces it. A returned response has status 0 and a body, so
// callers use GetBody() without a null check.
HttpResponse* CFinlet::PostRequest(Stream* body, const char* url, const char* profile,
                                   const char* profileUrlPath, MEventHandler& handler) {
  std::unique_ptr<Stream> ownedBody(body);
  std::unique_ptr<HttpRequest> request(new (std::nothrow) HttpRequest());
  if (!request) {
    SetError(kFinletNoMemory, nullptr);
    return nullptr;
  }
  request->SetMethod("POST");
  request->SetVersion("1.0");
  request->SetUrl(url != nullptr ? url : "");
  // The profile is parsed here only to find the server's URL for this kind of request. A parse
  // that fails for a reason other than a cancel is passed over and the url argument stays in
  // force, as it does when the profile has no such entry.
  if (IsPresent(profile)) {
    CSgmlDocument stored;
    ReadOnlyMemoryStream profileStream(profile);
    CGetProfileParseEventHandler adapter(handler);
    if (stored.Parse(profileStream, COfxSgmlTagTable::Instance(), adapter)) {
      const char* profileUrl = stored.GetValue(profileUrlPath);
      if (IsPresent(profileUrl)) request->SetUrl(profileUrl);
    } else if (stored.ErrorCode() == kFinletCancelled) {
      // The user's cancel, not a bad profile: nothing is sent.
      SetError(kFinletCancelled, nullptr);
      return nullptr;
    }
  }
  request->SetContentType("application/x-ofx");
  // Ownership of the body moves from this method to the request.
  request->SetBody(ownedBody.release());
  request->SetProgressCallback(&CFinlet::HttpProgress, static_cast<MEventHandler*>(&handler));
  for (const char* header : kExtraHeaders) request->AddHeader(header);

  Http& http = GetHttp();
  if (!http.Connect()) {
    SetError(kFinletNoConnection, nullptr);
    return nullptr;
  }
  std::unique_ptr<HttpResponse> response(http.SendRequest(*request));
  // Disconnecting comes before the response is examined, so the error returns below leave no
  // connection open.
  http.Disconnect();
  if (!response) {
    SetError(kFinletNoMemory, nullptr);
    return nullptr;
  }
  const int status = response->GetStatus();
  // A status other than 0 becomes the error code unchanged, so callers read it through the same
  // error as the library's own codes.
  if (status != 0) {
    SetError(status, nullptr);
    return nullptr;
  }
  if (response->GetBody() == nullptr) {
    SetError(kFinletNoMemory, nullptr);
    return nullptr;
  }
  return response.release();
}

// Builds the request in memory, posts it, then processes the answer; the other network operations
// follow the same three steps. Each step sets the error itself, so a failure is just passed on as
// false. The stored profile serves twice: for the content of the request and for the URL it goes
// to.
bool CFinlet::GetProfile(const char* userId, const char* password, const char* url,
                         const char* org, const char* fid, const char* appId,
                         const char* appVersion, const char* profile,
                         MGetProfileEventHandler& handler, bool forceFull) {
  std::unique_ptr<Win32SmallStream> body(new (std::nothrow) Win32SmallStream());
  if (!body) {
    SetError(kFinletNoMemory, nullptr);
    return false;
  }
  if (!BuildGetProfileRequest(userId, password, org, fid, appId, appVersion, profile, *body,
                              handler, forceFull)) {
    return false;
  }
  std::unique_ptr<HttpResponse> response(
      PostRequest(body.release(), url, profile, finlet::ofx_path::kProfileUrl, handler));
  // The response must live until processing ends, because the stream being read belongs to it.
  return response && ProcessGetProfileResponse(*response->GetBody(), handler);
}

// The new password travels within the sign-on part of the request, which is why the sign-on URL of
// the profile is used and not one for accounts or statements.
bool CFinlet::ChangePassword(const char* userId, const char* password, const char* newPassword,
                             const char* url, const char* org, const char* fid,
                             const char* appId, const char* appVersion, const char* profile,
                             MChangePasswordEventHandler& handler) {
  std::unique_ptr<Win32SmallStream> body(new (std::nothrow) Win32SmallStream());
  if (!body) {
    SetError(kFinletNoMemory, nullptr);
    return false;
  }
  if (!BuildChangePasswordRequest(userId, password, newPassword, org, fid, appId, appVersion,
                                  profile, *body)) {
    return false;
  }
  std::unique_ptr<HttpResponse> response(
      PostRequest(body.release(), url, profile, finlet::ofx_path::kSignonUrl, handler));
  return response && ProcessChangePasswordResponse(*response->GetBody(), handler);
}

bool CFinlet::GetAccountInfo(const char* userId, const char* password, const char* url,
                             const char* org, const char* fid, const char* appId,
                             const char* appVersion, const char* profile,
                             MGetAccountInfoEventHandler& handler) {
  std::unique_ptr<Win32SmallStream> body(new (std::nothrow) Win32SmallStream());
  if (!body) {
    SetError(kFinletNoMemory, nullptr);
    return false;
  }
  if (!BuildGetAccountInfoRequest(userId, password, org, fid, appId, appVersion, profile,
                                  *body)) {
    return false;
  }
  std::unique_ptr<HttpResponse> response(
      PostRequest(body.release(), url, profile, finlet::ofx_path::kSignupUrl, handler));
  // The handler gets the accounts while the answer is processed; without a response it is not
  // called for any account.
  return response && ProcessGetAccountInfoResponse(*response->GetBody(), handler);
}

bool CFinlet::GetStatement(const char* userId, const char* password, const char* url,
                           const char* org, const char* fid, const char* appId,
                           const char* appVersion, const char* profile, const char* bankId,
                           const char* accountId, const char* accountType,
                           const char* startDate, MGetStatementEventHandler& handler) {
  // A card account has neither a bank id nor an account type. If just one of them is given, the
  // request is still built as a bank statement. The flag must steer both the request tags and the
  // URL, or a card request would go to the bank statement address.
  const bool isCreditCard = !IsPresent(bankId) && !IsPresent(accountType);
  std::unique_ptr<Win32SmallStream> body(new (std::nothrow) Win32SmallStream());
  if (!body) {
    SetError(kFinletNoMemory, nullptr);
    return false;
  }
  if (!BuildGetStatementRequest(userId, password, org, fid, appId, appVersion, profile, bankId,
                                accountId, accountType, startDate, isCreditCard, *body)) {
    return false;
  }
  const char* urlPath =
      isCreditCard ? finlet::ofx_path::kCreditCardUrl : finlet::ofx_path::kBankUrl;
  std::unique_ptr<HttpResponse> response(
      PostRequest(body.release(), url, profile, urlPath, handler));
  // The account id asked for goes along to the statement reader, unlike in the overload that reads
  // a stream.
  return response && ProcessGetStatementResponse(*response->GetBody(), handler, accountId);
}

