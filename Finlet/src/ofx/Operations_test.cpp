// The network operations of CFinlet over a replaced transport.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Finlet.h"
#include "http/Http.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "ofx/OfxTestHandlers.h"

namespace {

using finlet::test::RecordingHandler;

// Serves both ways: it precedes the canned answers and is the exact start expected of a request's
// body. The empty line at its end separates it from the SGML.
const char kHeader[] =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
    "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";

// One account with one transaction. Values such as CODE and TRNAMT have no end tags, as SGML
// allows; the next tag ends them. The transaction has no CHECKNUM, NAME or MEMO.
const char kStatement[] =
    "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS></SONRS>"
    "</SIGNONMSGSRSV1><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO"
    "</STATUS><STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>42<ACCTTYPE>CHECKING"
    "</BANKACCTFROM><BANKTRANLIST><DTSTART>1<DTEND>20240131<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240103"
    "<TRNAMT>-1<FITID>A</STMTTRN></BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>";

// Answers every request with a canned response and keeps what was sent.
class FakeHttp : public Http {
 public:
  // The first four fields choose the outcome, the others record what happened. secure starts at -1
  // so that a request never sent differs from one sent with 0 or 1.
  bool connects = true;
  bool respond = true;
  int transportError = 0;
  std::string answer;
  std::string sentRequest;
  std::string host, path;
  int secure = -1;
  int port = 0;
  bool progressAnswer = true;
  int connectCalls = 0, disconnectCalls = 0;

  // Copies the target out of the request, polls progress once and keeps the serialized bytes
  // before it looks at the chosen outcome, so a test can inspect the request even when the answer
  // is a failure.
  HttpResponse* SendRequest(HttpRequest& request) override {
    host = request.GetHost();
    path = request.GetPath();
    secure = request.IsSecure();
    port = request.GetPort();
    progressAnswer = request.ReportProgress(-1);
    std::unique_ptr<Stream> serialized(request.Serialize(false));
    if (serialized) {
      // Reading starts at the first byte only after the seek. The bytes are appended, so a test
      // that sends several requests clears sentRequest in between.
      char c = 0;
      serialized->Seek(0);
      while (serialized->ReadByte(c)) sentRequest += c;
    }
    if (!respond) return nullptr;
    auto* response = new HttpResponse();
    response->SetTransportError(transportError);
    // An empty answer leaves the response without a stream, which is how the "no data" case comes
    // about.
    if (!answer.empty()) {
      auto* stream = new Win32SmallStream();
      stream->Write(answer.data(), static_cast<unsigned>(answer.size()));
      // Back to the start, or the reader would begin behind the last byte written.
      stream->Seek(0);
      response->SetStream(stream);
    }
    return response;
  }
  Stream* GetUserAgent() override { return nullptr; }
  bool Connect() override {
    ++connectCalls;
    return connects;
  }
  void Disconnect() override { ++disconnectCalls; }
  const char* GenerateRandomToken() override { return "token"; }
  // 1223 is a cancel and no error; any other code but 0 is an error and no cancel. The two answers
  // never overlap.
  bool IsCancelled(int code) override { return code == 1223; }
  bool IsError(int code) override { return code != 0 && code != 1223; }
  PalmDateTime GetPalmDateTimeNow() override { return 0; }
  unsigned long GetUnixEpochOffset() override { return kUnixEpochOffset; }
  long GetTimeZoneOffset() override { return 0; }
  const char* FormatIso8601(PalmDateTime, bool) override { return ""; }
  PalmDateTime ParseIso8601(const char*) override { return 0; }
};

class OperationsTest : public ::testing::Test {
 protected:
  // The replacement is global and points into this fixture, so TearDown has to take it out before
  // http_ is destroyed.
  void SetUp() override { finlet::test::ReplaceHttp(&http_); }
  void TearDown() override { finlet::test::ReplaceHttp(nullptr); }

  // The URL names a port and a path of its own, so a test can tell parsed values from defaults.
  // Account, dates and credentials stay the same; only the stored profile varies.
  bool Statement(const char* profile = nullptr) {
    return client_.GetStatement("user", "secret", "https://ofx.bank.example:8443/ofx/go", "Bank",
                                "77", nullptr, nullptr, profile, "1", "42", "CHECKING",
                                "20240101", handler_);
  }

  FakeHttp http_;
  CFinlet client_;
  RecordingHandler handler_;
};

TEST_F(OperationsTest, StatementGoesOverTheWireAndIsWalked) {
  http_.answer = std::string("HTTP/1.1 200 OK\r\nContent-Type: application/x-ofx\r\n\r\n") +
                 kHeader + kStatement;
  ASSERT_TRUE(Statement()) << client_.Error();
  EXPECT_EQ(handler_.calls,
            (std::vector<std::string>{"account 42", "txn 20240103|-1|DEBIT|(null)|DEBIT|(null)|A",
                                      "end 20240131"}));
  EXPECT_EQ(http_.host, "ofx.bank.example");
  EXPECT_EQ(http_.port, 8443);
  EXPECT_EQ(http_.path, "/ofx/go");
  EXPECT_EQ(http_.secure, 1);
  EXPECT_EQ(http_.connectCalls, 1);
  EXPECT_EQ(http_.disconnectCalls, 1);
  const std::string& sent = http_.sentRequest;
  // The head keeps its closing empty line, which lets the check on the last headers prove that
  // nothing follows them.
  const size_t bodyStart = sent.find("\r\n\r\n") + 4;
  const std::string head = sent.substr(0, bodyStart);
  const std::string body = sent.substr(bodyStart);
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "POST /ofx/go HTTP/1.0");
  EXPECT_NE(head.find("\r\nContent-Type: application/x-ofx\r\n"), std::string::npos);
  // The length must be that of the body alone, OFX header block included, HTTP head excluded.
  EXPECT_NE(head.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"),
            std::string::npos);
  EXPECT_NE(head.find("\r\nAccept: application/x-ofx, */*\r\nAccept-Language: en\r\n"
                      "Connection: close\r\nUser-Agent: Mozilla/5.0 (compatible; MSIE 5.01; "
                      "Windows 2000; Koravel 4.0)\r\n\r\n"),
            std::string::npos);
  // sizeof counts the terminating NUL, which is not sent.
  EXPECT_EQ(body.substr(0, sizeof kHeader - 1), kHeader);
  EXPECT_NE(body.find("<BANKACCTFROM><BANKID>1<ACCTID>42<ACCTTYPE>CHECKING</BANKACCTFROM>"),
            std::string::npos);
  // The fake transport polls once, so a count of two needs a further poll elsewhere in the
  // operation.
  EXPECT_GE(handler_.progressCalls, 2);
}

TEST_F(OperationsTest, StoredProfileUrlReplacesTheArgument) {
  http_.answer = std::string("HTTP/1.0 200 OK\r\n\r\n") + kHeader + kStatement;
  // The SIGNONINFO is needed although the test is about the URL: a stored profile without one is
  // refused with error 53. The URL has no port, so 443 must come from https.
  const char profile[] =
      "<PROFRS><MSGSETLIST><BANKMSGSET><BANKMSGSETV1><MSGSETCORE><VER>1"
      "<URL>https://statements.bank.example/ofx</MSGSETCORE></BANKMSGSETV1></BANKMSGSET>"
      "</MSGSETLIST><SIGNONINFOLIST><SIGNONINFO><PINCH>N</SIGNONINFO></SIGNONINFOLIST>"
      "</PROFRS>";
  ASSERT_TRUE(Statement(profile)) << client_.Error();
  EXPECT_EQ(http_.host, "statements.bank.example");
  EXPECT_EQ(http_.port, 443);
  EXPECT_EQ(http_.path, "/ofx");
}

// A cancel noticed while the stored profile is read ends the request there:
// nothing goes out, not even to the URL given as argument.
TEST_F(OperationsTest, CancelWhileReadingTheStoredProfileSendsNothing) {
  http_.answer = std::string("HTTP/1.0 200 OK\r\n\r\n") + kHeader + kStatement;
  const char profile[] =
      "<PROFRS><MSGSETLIST><BANKMSGSET><BANKMSGSETV1><MSGSETCORE><VER>1"
      "<URL>https://statements.bank.example/ofx</MSGSETCORE></BANKMSGSETV1></BANKMSGSET>"
      "</MSGSETLIST><SIGNONINFOLIST><SIGNONINFO><PINCH>N</SIGNONINFO></SIGNONINFOLIST>"
      "<DTPROFUP>20240101</PROFRS>";
  // The handler says stop at its first poll, which comes while the profile is read. Error 52 marks
  // this cancel, unlike 1223, which the transport reports. GetProfile is called without force,
  // since only then does it take the date from the stored profile.
  handler_.progressAnswer = false;
  EXPECT_FALSE(Statement(profile));
  EXPECT_EQ(client_.Error(), 52);
  EXPECT_FALSE(client_.GetProfile("u", "p", "https://h/a", nullptr, nullptr, nullptr, nullptr,
                                  profile, handler_, false));
  EXPECT_EQ(client_.Error(), 52);
  EXPECT_EQ(http_.connectCalls, 0);
  EXPECT_TRUE(http_.sentRequest.empty());
}

// Transport codes come through unchanged, and so does an HTTP status such as 500. A missing
// response gives 51, a response without data 65535. In the last case the 100 is passed over, the
// 200 behind it counts, and the cut-off OFX header then gives 54.
TEST_F(OperationsTest, TransportOutcomes) {
  struct Case {
    const char* name;
    bool connects;
    bool respond;
    int transportError;
    std::string answer;
    int error;
  } cases[] = {
      {"no connection", false, true, 0, "", 20000},
      {"no response object", true, false, 0, "", 51},
      {"cancelled in transport", true, true, 1223, "", 1223},
      {"time-out", true, true, 12002, "", 12002},
      {"no data", true, true, 0, "", 65535},
      {"server error", true, true, 0, "HTTP/1.1 500 Internal Server Error\r\n\r\noops", 500},
      {"continue then ok, bad body", true, true, 0,
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n\r\nOFXHEADER:100", 54},
  };
  for (const Case& c : cases) {
    http_.connects = c.connects;
    http_.respond = c.respond;
    http_.transportError = c.transportError;
    http_.answer = c.answer;
    // Client and transport live through all cases, so the count and the error are reset; otherwise
    // an old value could satisfy the next check.
    http_.disconnectCalls = 0;
    client_.SetError(0, nullptr);
    EXPECT_FALSE(Statement()) << c.name;
    EXPECT_EQ(client_.Error(), c.error) << c.name;
    EXPECT_STREQ(client_.ErrorMessage(), "") << c.name;
    // Each successful connect is paired with one disconnect, whatever fails in between; a failed
    // connect gets none.
    EXPECT_EQ(http_.disconnectCalls, c.connects ? 1 : 0) << c.name;
  }
}

TEST_F(OperationsTest, CreditCardFormWhenBankIdAndTypeAreAbsent) {
  // The outcome does not matter here, a bare 500 is enough: the request has been recorded by then.
  // An empty bank id selects the card form.
  http_.answer = "HTTP/1.1 500 x\r\n\r\n";
  EXPECT_FALSE(client_.GetStatement("u", "p", "https://h/p", nullptr, nullptr, nullptr, nullptr,
                                    nullptr, "", "4111", nullptr, nullptr, handler_));
  EXPECT_NE(http_.sentRequest.find("<CCACCTFROM><ACCTID>4111</CCACCTFROM>"), std::string::npos);
}

TEST_F(OperationsTest, OtherOperationsPostTheirRequests) {
  // One answer serves all three calls, each finding its own transaction in it. The profile
  // transaction has status 1 and no PROFRS, and GetProfile still succeeds: in OFX this code says
  // that the client's profile is up to date.
  http_.answer = std::string("HTTP/1.1 200 OK\r\n\r\n") + kHeader +
                 "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</STATUS></SONRS><PINCHTRNRS>"
                 "<TRNUID>1<STATUS><CODE>0</STATUS></PINCHTRNRS></SIGNONMSGSRSV1>"
                 "<PROFMSGSRSV1><PROFTRNRS><TRNUID>1<STATUS><CODE>1</STATUS></PROFTRNRS>"
                 "</PROFMSGSRSV1><SIGNUPMSGSRSV1><ACCTINFOTRNRS><TRNUID>1<STATUS><CODE>0"
                 "</STATUS><ACCTINFORS><DTACCTUP>1</ACCTINFORS></ACCTINFOTRNRS>"
                 "</SIGNUPMSGSRSV1></OFX>";
  EXPECT_TRUE(client_.ChangePassword("u", "p", "n", "https://h/a", nullptr, nullptr, nullptr,
                                     nullptr, nullptr, handler_));
  EXPECT_NE(http_.sentRequest.find("<NEWUSERPASS>n</PINCHRQ>"), std::string::npos);
  http_.sentRequest.clear();
  EXPECT_TRUE(client_.GetProfile("u", "p", "https://h/a", nullptr, nullptr, nullptr, nullptr,
                                 nullptr, handler_, true));
  EXPECT_NE(http_.sentRequest.find("<PROFRQ><CLIENTROUTING>NONE"), std::string::npos);
  http_.sentRequest.clear();
  EXPECT_TRUE(client_.GetAccountInfo("u", "p", "https://h/a", nullptr, nullptr, nullptr, nullptr,
                                     nullptr, handler_));
  EXPECT_NE(http_.sentRequest.find("<ACCTINFORQ><DTACCTUP>19900101"), std::string::npos);
  // The account answer lists no account, so the handler hears of none.
  EXPECT_TRUE(handler_.calls.empty());
}

}  // namespace
