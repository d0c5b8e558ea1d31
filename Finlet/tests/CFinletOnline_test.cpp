// The OFX operations of CFinlet against a local OFX server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "OfxTestServer.h"
#include "finlet/CFinlet.h"
#include "platform/inet.h"
#include "platform/test_hooks.h"

using finlet::test::OfxTestServer;
using Kind = finlet::test::OfxTestServer::Kind;
using platform::test::ServerReply;

namespace {

constexpr char kUser[] = "user";
constexpr char kPassword[] = "pa55word";

// Answers the transport's polls (0xFFFF) and the parser's (0) as told.
template <typename Interface>
struct Recording : Interface {
  // One list for all kinds of callback, so a comparison also covers the order between them.
  std::vector<std::string> calls;
  bool cancelTransport = false;
  bool cancelParse = false;
  bool OnProgress(unsigned short value) override {
    // The return value means "go on", so a set flag is turned into false. The two flags allow a
    // test to stop one phase and let the other run.
    return value == 0xFFFF ? !cancelTransport : !cancelParse;
  }
};

struct ProfileHandler : Recording<CFinlet::MGetProfileEventHandler> {
  int OnProfile(const char* profile) override {
    calls.push_back(profile);
    return 0;
  }
};

struct AccountsHandler : Recording<CFinlet::MGetAccountInfoEventHandler> {
  int OnBankAccount(const char* bankId, const char* accountId, const char* type) override {
    // The pointers are joined without a null test, unlike in the statement handler, so the tests
    // must use answers where these fields are present.
    calls.push_back(std::string("bank ") + bankId + " " + accountId + " " + type);
    return 0;
  }
  int OnCreditCardAccount(const char* accountId) override {
    calls.push_back(std::string("card ") + accountId);
    return 0;
  }
};

struct StatementHandler : Recording<CFinlet::MGetStatementEventHandler> {
  int OnAccount(const char* accountId) override {
    calls.push_back(std::string("account ") + accountId);
    return 0;
  }
  int OnTransaction(const char* date, const char* amount, const char* type, const char* checkNumber,
                    const char* payee, const char* memo, const char* fitId) override {
    // Optional fields come as null, which a std::string cannot take. The dash keeps their place in
    // the line, so a missing payee cannot be confused with a missing memo.
    auto text = [](const char* s) { return s ? std::string(s) : std::string("-"); };
    calls.push_back("txn " + text(date) + " " + text(amount) + " " + text(type) + " " +
                    text(checkNumber) + " " + text(payee) + " " + text(memo) + " " + text(fitId));
    return 0;
  }
  int OnEndDate(const char* endDate) override {
    calls.push_back(std::string("end ") + endDate);
    return 0;
  }
  int OnLedgerBalance(const char* balance) override {
    calls.push_back(std::string("balance ") + balance);
    return 0;
  }
};

// The password change has no results to deliver, so answering the polls is enough.
struct PasswordHandler : Recording<CFinlet::MChangePasswordEventHandler> {};

class OfxOnline : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("no_proxy", "127.0.0.1", 1);  // the local servers are never behind a proxy
    // Makes the client trust the local server's certificate. The test for transport failures
    // removes it again to get 12045.
    setenv("KORAVEL_CA_FILE",
           (platform::test::LocalHttpServer::CertificateFolder() + "/ca.pem").c_str(), 1);
  }
  void TearDown() override { unsetenv("KORAVEL_CA_FILE"); }

  // Asks for the same checking account each time, so that only the address and the handler vary.
  // The last of the three nulls is the stored profile; without one the client uses the given
  // address.
  bool Statement(CFinlet& client, const std::string& url, StatementHandler& handler) {
    return client.GetStatement(kUser, kPassword, url.c_str(), "BANK", "1001", nullptr, nullptr,
                               nullptr, "121000248", "1234567890", "CHECKING", "20240201",
                               handler);
  }

  platform::test::ScopedDeviceRoot root_;
};

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

}  // namespace

TEST_F(OfxOnline, ProfileRequestGoesOverTheWireAsBuilt) {
  OfxTestServer server;
  CFinlet client;
  ProfileHandler handler;
  ASSERT_TRUE(client.GetProfile(kUser, kPassword, server.Url().c_str(), "BANK", "1001", nullptr,
                                nullptr, nullptr, handler, false))
      << client.Error() << " " << client.ErrorMessage();
  ASSERT_EQ(handler.calls.size(), 1u);
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // that the text begins with this piece.
  EXPECT_EQ(handler.calls[0].rfind("<PROFRS><MSGSETLIST>", 0), 0u);
  EXPECT_TRUE(Contains(handler.calls[0], "<FINAME>Test Bank"));

  auto requests = server.Http().Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.requestLine, "POST /ofx/server HTTP/1.0");
  // The port belongs in the header because the server does not run on the default one.
  EXPECT_EQ(request.Header("Host"), "127.0.0.1:" + std::to_string(server.Http().Port()));
  EXPECT_EQ(request.Header("Content-Type"), "application/x-ofx");
  EXPECT_EQ(request.Header("Content-Length"), std::to_string(request.body.size()));
  EXPECT_EQ(request.Header("Accept"), "application/x-ofx, */*");
  EXPECT_EQ(request.Header("Accept-Language"), "en");
  EXPECT_EQ(request.Header("Connection"), "close");
  EXPECT_EQ(request.Header("User-Agent"),
            "Mozilla/5.0 (compatible; MSIE 5.01; Windows 2000; Koravel 4.0)");
  // The comparison includes the empty line that parts the OFX header from the SGML, and ends at
  // the sign-on block, whose fields are checked separately below.
  EXPECT_EQ(request.body.rfind("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\n"
                               "ENCODING:USASCII\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\n"
                               "OLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX><SIGNONMSGSRQV1>",
                               0),
            0u);
  // Nothing in the call names QWIN or 1100: the client fills in an application of its own when the
  // caller passes none.
  EXPECT_TRUE(Contains(request.body, "<USERID>user<USERPASS>pa55word<LANGUAGE>ENG<FI><ORG>BANK"
                                     "<FID>1001</FI><APPID>QWIN<APPVER>1100</SONRQ>"));
  // In OFX this date says how recent the client's profile is. One as early as 1990 makes the
  // server send its profile in full.
  EXPECT_TRUE(Contains(request.body, "<PROFRQ><CLIENTROUTING>NONE<DTPROFUP>19900101</PROFRQ>"));
  // The closing tag is 6 characters long, and taking exactly the last 6 shows that no line end or
  // terminating zero is sent after it.
  EXPECT_EQ(request.body.substr(request.body.size() - 6), "</OFX>");
}

TEST_F(OfxOnline, AccountListDeliversTheUsableAccounts) {
  OfxTestServer server;
  CFinlet client;
  AccountsHandler handler;
  ASSERT_TRUE(client.GetAccountInfo(kUser, kPassword, server.Url().c_str(), "BANK", "1001",
                                    nullptr, nullptr, nullptr, handler))
      << client.Error();
  // The whole list is compared, so an account delivered beyond these two would fail the test as
  // well.
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"bank 121000248 1234567890 CHECKING",
                                                      "card 4111000011112222"}));
  // The match ends at TRNUID because the value behind it is not set by the test.
  EXPECT_TRUE(Contains(server.Http().Requests().at(0).body,
                       "<SIGNUPMSGSRQV1><ACCTINFOTRNRQ><TRNUID>"));
}

TEST_F(OfxOnline, StatementWalksEveryTransaction) {
  OfxTestServer server;
  CFinlet client;
  StatementHandler handler;
  ASSERT_TRUE(Statement(client, server.Url(), handler)) << client.Error();
  // The account comes first, the transactions follow in turn, and the end date and balance close
  // the walk. In the second transaction CHECK is the type, 1001 the check number and "CHECK 1001"
  // the payee; the dash after it is the missing memo.
  EXPECT_EQ(handler.calls,
            (std::vector<std::string>{
                "account 1234567890",
                "txn 20240210 -42.50 DEBIT - Grocery & More weekly T1",
                "txn 20240211 -100.00 CHECK 1001 CHECK 1001 - T2",
                "txn 20240215 1500.00 CREDIT - Payroll - T3",
                "end 20240305120000",
                "balance 2357.50",
            }));
  const std::string body = server.Http().Requests().at(0).body;
  EXPECT_TRUE(Contains(body, "<BANKMSGSRQV1><STMTTRNRQ><TRNUID>"));
  // Elements with a value have no closing tag, as is usual in the SGML form of OFX, while the
  // groups around them are closed. Only a start date is sent, so the period is open at its end.
  EXPECT_TRUE(Contains(body, "<STMTRQ><BANKACCTFROM><BANKID>121000248<ACCTID>1234567890"
                             "<ACCTTYPE>CHECKING</BANKACCTFROM><INCTRAN><DTSTART>20240201"
                             "<INCLUDE>Y</INCTRAN></STMTRQ></STMTTRNRQ></BANKMSGSRQV1></OFX>"));
}

TEST_F(OfxOnline, CardStatementRequestWithoutBankAndType) {
  OfxTestServer server;
  CFinlet client;
  StatementHandler handler;
  // A null bank id together with an empty account type gives a card request. The test does not
  // show which of the two decides, so a change should keep both working.
  ASSERT_TRUE(client.GetStatement(kUser, kPassword, server.Url().c_str(), "BANK", "1001", nullptr,
                                  nullptr, nullptr, nullptr, "4111000011112222", "", "20240201",
                                  handler))
      << client.Error();
  EXPECT_TRUE(Contains(server.Http().Requests().at(0).body,
                       "<CREDITCARDMSGSRQV1><CCSTMTTRNRQ><TRNUID>"));
  EXPECT_TRUE(Contains(server.Http().Requests().at(0).body,
                       "<CCSTMTRQ><CCACCTFROM><ACCTID>4111000011112222</CCACCTFROM><INCTRAN>"
                       "<DTSTART>20240201<INCLUDE>Y</INCTRAN></CCSTMTRQ></CCSTMTTRNRQ>"
                       "</CREDITCARDMSGSRQV1></OFX>"));
}

TEST_F(OfxOnline, PasswordChangeCarriesTheNewPassword) {
  OfxTestServer server;
  CFinlet client;
  PasswordHandler handler;
  ASSERT_TRUE(client.ChangePassword(kUser, kPassword, "n3wpass", server.Url().c_str(), "BANK",
                                    "1001", nullptr, nullptr, nullptr, handler))
      << client.Error();
  // The new password appears inside the sign-on message set, next to a second copy of the user id.
  // The end of the document follows directly, so no other request is sent along.
  EXPECT_TRUE(Contains(server.Http().Requests().at(0).body,
                       "<PINCHRQ><USERID>user<NEWUSERPASS>n3wpass</PINCHRQ></PINCHTRNRQ>"
                       "</SIGNONMSGSRQV1></OFX>"));
}

TEST_F(OfxOnline, ServerAnswersGiveTheirCodes) {
  OfxTestServer server;
  {
    server.SetReply(Kind::kStatement, ServerReply::Http(500, "broken"));
    CFinlet client;
    StatementHandler handler;
    EXPECT_FALSE(Statement(client, server.Url(), handler));
    // The HTTP status itself becomes the error number, and there is no message, since the body is
    // not an OFX answer.
    EXPECT_EQ(client.Error(), 500);
    EXPECT_STREQ(client.ErrorMessage(), "");
  }
  {
    ServerReply continued = ServerReply::Http(200, OfxTestServer::Exchange("statement.ofx"));
    // Puts an interim answer in front of the real one. The client must pass over the first header
    // block and take its status and body from the second.
    continued.raw = "HTTP/1.1 100 Continue\r\n\r\n" + continued.raw;
    server.SetReply(Kind::kStatement, continued);
    CFinlet client;
    StatementHandler handler;
    EXPECT_TRUE(Statement(client, server.Url(), handler)) << client.Error();
    // Six calls are one account, three transactions, the end date and the balance, the same as for
    // an answer without the interim part.
    EXPECT_EQ(handler.calls.size(), 6u);
  }
  {
    std::string refused = OfxTestServer::Exchange("statement.ofx");
    // Must match the exchange file exactly: if find fails, replace throws std::out_of_range. The
    // DTSERVER at the end ties the match to the status of the sign-on, not to that of the
    // statement.
    const std::string ok = "<CODE>0<SEVERITY>INFO</STATUS><DTSERVER>";
    refused.replace(refused.find(ok), ok.size(),
                    "<CODE>15500<SEVERITY>ERROR<MESSAGE>Wrong user or password</STATUS><DTSERVER>");
    server.SetBody(Kind::kStatement, refused);
    CFinlet client;
    StatementHandler handler;
    EXPECT_FALSE(Statement(client, server.Url(), handler));
    EXPECT_EQ(client.Error(), 15500);
    EXPECT_STREQ(client.ErrorMessage(), "Wrong user or password");
    // The answer still contains the full statement, but a refused sign-on keeps all of it from the
    // handler.
    EXPECT_TRUE(handler.calls.empty());
  }
}

TEST_F(OfxOnline, TransportFailuresGiveTheirCodes) {
  OfxTestServer server;
  {
    // Stays unset for the cases below, which fail before they get as far as a certificate.
    unsetenv("KORAVEL_CA_FILE");
    CFinlet client;
    StatementHandler handler;
    EXPECT_FALSE(Statement(client, server.Url(), handler));
    EXPECT_EQ(client.Error(), 12045);  // certificate not trusted
    // The connection is given up during the TLS handshake, so the request with the password has
    // not been sent.
    EXPECT_TRUE(server.Http().Requests().empty());
  }
  {
    CFinlet client;
    StatementHandler handler;
    std::string refused =
        "https://127.0.0.1:" + std::to_string(platform::test::LocalHttpServer::UnusedPort()) + "/ofx";
    EXPECT_FALSE(Statement(client, refused, handler));
    // WinINet's code for a connection that cannot be made; nothing listens on the chosen port.
    EXPECT_EQ(client.Error(), 12029);
  }
  {
    platform::test::SetNetworkAvailable(false);
    CFinlet client;
    StatementHandler handler;
    EXPECT_FALSE(Statement(client, server.Url(), handler));
    EXPECT_EQ(client.Error(), 20000);
    // Later tests need the network again. With EXPECT above, a failed check still reaches this
    // line.
    platform::test::SetNetworkAvailable(true);
  }
}

TEST_F(OfxOnline, CredentialsNeverGoOverPlainHttp) {
  OfxTestServer plain(false);
  CFinlet client;
  StatementHandler handler;
  EXPECT_FALSE(Statement(client, plain.Url(), handler));
  // 5 is the Win32 code ERROR_ACCESS_DENIED. It is given before any request goes out, as the empty
  // list at the server shows.
  EXPECT_EQ(client.Error(), 5);
  EXPECT_TRUE(plain.Http().Requests().empty());
  // Callers may show or log the message, so the password must not appear in it.
  EXPECT_EQ(std::string(client.ErrorMessage()).find(kPassword), std::string::npos);
}

TEST_F(OfxOnline, CancelDuringTransportAndDuringParsing) {
  OfxTestServer server;
  {
    CFinlet client;
    StatementHandler handler;
    handler.cancelTransport = true;
    EXPECT_FALSE(Statement(client, server.Url(), handler));
    // A cancelled transfer gives the Win32 code ERROR_CANCELLED, while a cancelled parse below
    // gives 52, so a caller can tell the two apart.
    EXPECT_EQ(client.Error(), 1223);
    EXPECT_TRUE(handler.calls.empty());
  }
  {
    CFinlet client;
    StatementHandler handler;
    handler.cancelParse = true;
    EXPECT_FALSE(Statement(client, server.Url(), handler));
    EXPECT_EQ(client.Error(), 52);
    // The answer has arrived in full here, yet nothing is delivered, because parsing has to finish
    // before the first callback.
    EXPECT_TRUE(handler.calls.empty());
  }
}

TEST_F(OfxOnline, StoredProfileUrlReplacesTheGivenOneButNeverDropsTls) {
  OfxTestServer server;
  OfxTestServer plain(false);
  // Nobody listens at this address. If the statement succeeds although it was passed in, the
  // client must have used the one from the profile.
  const std::string refused =
      "https://127.0.0.1:" + std::to_string(platform::test::LocalHttpServer::UnusedPort()) + "/ofx";
  // Builds a small profile in which only the address varies. It stands in the bank message set,
  // which is the one a checking statement uses.
  auto profileWith = [](const std::string& url) {
    return "<PROFRS><MSGSETLIST><BANKMSGSET><BANKMSGSETV1><MSGSETCORE><VER>1<URL>" + url +
           "</MSGSETCORE></BANKMSGSETV1></BANKMSGSET></MSGSETLIST><SIGNONINFOLIST><SIGNONINFO>"
           "<SIGNONREALM>DEFAULT<MIN>4</SIGNONINFO></SIGNONINFOLIST><DTPROFUP>20240101</PROFRS>";
  };
  {
    std::string profile = profileWith(server.Url());
    CFinlet client;
    StatementHandler handler;
    EXPECT_TRUE(client.GetStatement(kUser, kPassword, refused.c_str(), "BANK", "1001", nullptr,
                                    nullptr, profile.c_str(), "121000248", "1234567890",
                                    "CHECKING", "20240201", handler))
        << client.Error();
    // The single request confirms that the answer came from the server named in the profile.
    EXPECT_EQ(server.Http().Requests().size(), 1u);
  }
  {
    // A stored profile naming a plain http server must not get the password.
    std::string profile = profileWith(plain.Url());
    CFinlet client;
    StatementHandler handler;
    // The address passed in is a working https server, so the failure can only come from the
    // profile's address. The client does not fall back to the given one either: the call fails as
    // a whole.
    EXPECT_FALSE(client.GetStatement(kUser, kPassword, server.Url().c_str(), "BANK", "1001",
                                     nullptr, nullptr, profile.c_str(), "121000248", "1234567890",
                                     "CHECKING", "20240201", handler));
    EXPECT_EQ(client.Error(), 5);
    EXPECT_TRUE(plain.Http().Requests().empty());
  }
}
