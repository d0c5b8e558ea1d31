// The FI-directory client against a local server that signs its answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FidbTestServer.h"
#include "finlet/CFidbClient.h"
#include "platform/inet.h"
#include "platform/registry.h"
#include "platform/test_hooks.h"

using finlet::test::FidbTestServer;

namespace {

// Keeps the callbacks as lines of text in one list, so that a single comparison checks their
// content, their order and that there are no others.
struct RecordingListHandler : CFidbClient::MUpdateFiListEventHandler {
  std::vector<std::string> calls;
  int polls = 0;
  int cancelAtPoll = 0;  // 0: never
  int addResult = 0;
  // With cancelAtPoll at 3, two polls return true and the third returns false. At 0 the first test
  // decides and polls are not counted.
  bool OnProgress(unsigned short) override { return cancelAtPoll == 0 || ++polls < cancelAtPoll; }
  int OnAddFi(unsigned long uid, const char* name) override {
    calls.push_back("add " + std::to_string(uid) + " " + name);
    // A result other than 0 makes the update fail with that number as its error; one test uses 99
    // for this.
    return addResult;
  }
  int OnModifyFi(unsigned long uid, const char* name) override {
    calls.push_back("modify " + std::to_string(uid) + " " + name);
    return 0;
  }
  int OnDeleteFi(unsigned long uid) override {
    calls.push_back("delete " + std::to_string(uid));
    return 7;  // ignored
  }
  int OnChangeNumber(unsigned long changeNumber) override {
    calls.push_back("change " + std::to_string(changeNumber));
    return 0;
  }
};

struct RecordingItemHandler : CFidbClient::MUpdateFiItemEventHandler {
  std::vector<std::string> calls;
  bool OnProgress(unsigned short) override { return true; }
  int OnFiItem(unsigned long uid, unsigned long version, const char* url, const char* org,
               const char* fid, const char* appId, const char* appVersion) override {
    // A std::string cannot be built from a null pointer. The marker also keeps a missing element
    // apart from an empty one.
    auto text = [](const char* s) { return s ? std::string(s) : std::string("(null)"); };
    calls.push_back(std::to_string(uid) + " " + std::to_string(version) + " " + text(url) + " " +
                    text(org) + " " + text(fid) + " " + text(appId) + " " + text(appVersion));
    return 0;
  }
};

// The records stand as modify, delete, add, which differs from the order of delivery, so a test
// can tell sorting by kind from plain reading order. The &amp; shows that entities are decoded.
const char kListAnswer[] =
    "<KVFI><UPDTRS1>"
    "<MODREC><UID>7<NAME>Second &amp; Bank</MODREC>"
    "<DELREC><UID>9</DELREC>"
    "<ADDREC><UID>12<NAME>First Bank</ADDREC>"
    "<ADDREC><UID>13<NAME>Third Bank</ADDREC>"
    "<CHNO>4711</UPDTRS1></KVFI>";

class FidbOnline : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("no_proxy", "127.0.0.1", 1);  // the local servers are never behind a proxy
    // Lets the client accept the local server's certificate; without it the connection fails with
    // 12045.
    setenv("KORAVEL_CA_FILE",
           (platform::test::LocalHttpServer::CertificateFolder() + "/ca.pem").c_str(), 1);
  }
  void TearDown() override { unsetenv("KORAVEL_CA_FILE"); }

  // The client takes no address as an argument, so the tests set it in the registry, before the
  // update is started. A failed ASSERT in here leaves only this function, and the test itself runs
  // on.
  static void PointAt(const std::string& url) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Quillon\\Koravel HandHeld", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::u16string wide = platform::Utf8ToUtf16(url);
    ASSERT_EQ(RegSetValueExW(key, u"Fidb Server", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(wide.c_str()),
                             static_cast<DWORD>((wide.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  platform::test::ScopedDeviceRoot root_;
};

}  // namespace

TEST_F(FidbOnline, ListUpdateSendsTheChangeNumberAndDeliversByKind) {
  FidbTestServer server(true);
  server.SetListAnswer(kListAnswer);
  PointAt(server.Url());
  CFidbClient client;
  RecordingListHandler handler;
  ASSERT_TRUE(client.UpdateFiList(0, handler)) << client.Error();
  // Additions come first, then changes, then deletions, each kind in the order of the answer, and
  // the change number last. The 7 returned for the deletion does not stop the walk.
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"add 12 First Bank", "add 13 Third Bank",
                                                      "modify 7 Second & Bank", "delete 9",
                                                      "change 4711"}));
  auto requests = server.Http().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestLine, "POST /koravel/FidbServer.exe HTTP/1.0");
  EXPECT_EQ(requests[0].Header("Content-Type"), "text/sgml");
  EXPECT_EQ(requests[0].body, "<KVFI><UPDTRQ1><CHNO>0</UPDTRQ1></KVFI>");
}

TEST_F(FidbOnline, ItemUpdateDeliversMissingElementsAsNull) {
  FidbTestServer server(true);
  server.SetItemAnswer(
      "<KVFI><INFORS1><UID>12<VER>3<URL>https://ofx.first.example/ofx<ORG>FIRST<FID>1234"
      "</INFORS1></KVFI>");
  PointAt(server.Url());
  CFidbClient client;
  RecordingItemHandler handler;
  ASSERT_TRUE(client.UpdateFiItem(12, 2, handler)) << client.Error();
  // The answer has no APPID or APPVER, and both reach the handler as null instead of as empty
  // text.
  EXPECT_EQ(handler.calls,
            std::vector<std::string>{"12 3 https://ofx.first.example/ofx FIRST 1234 (null) (null)"});
  EXPECT_EQ(server.Http().Requests().at(0).body,
            "<KVFI><INFORQ1><UID>12<VER>2</INFORQ1></KVFI>");
}

TEST_F(FidbOnline, BadSignaturesFailBeforeAnyCallback) {
  FidbTestServer server(true);
  PointAt(server.Url());
  const std::string good = std::string(kListAnswer) + FidbTestServer::Sign(kListAnswer);
  // A signature is 128 characters behind the text. The - 1 leaves out the terminating zero that
  // sizeof counts.
  ASSERT_EQ(good.size(), sizeof(kListAnswer) - 1 + 128);
  std::string alteredData = good;
  // Index 20 is the E in the first MODREC, so the data changes while its length and the signature
  // stay as they were.
  alteredData[20] = 'X';
  std::string lowerCase = good;
  for (size_t i = lowerCase.size() - 128; i < lowerCase.size(); ++i)
    lowerCase[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowerCase[i])));
  std::string otherSignature = std::string(kListAnswer) + std::string(128, '1');
  struct Case {
    const char* what;
    std::string body;
    // Holds the codes that are accepted for a case; a wrong signature may end in either of two.
    std::vector<int> errors;
  };
  const Case cases[] = {
      {"data changed", alteredData, {1035}},
      {"lower-case signature", lowerCase, {1034, 1035}},
      {"another value", otherSignature, {1034, 1035}},
      {"too short for a signature", "<KVFI></KVFI>", {1030}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.SetRawBody(c.body);
    CFidbClient client;
    RecordingListHandler handler;
    EXPECT_FALSE(client.UpdateFiList(5, handler));
    EXPECT_NE(std::find(c.errors.begin(), c.errors.end(), client.Error()), c.errors.end())
        << client.Error();
    EXPECT_STREQ(client.ErrorMessage(), "");
    // The handler must not have seen any record, which shows that the signature is checked before
    // the data is delivered.
    EXPECT_TRUE(handler.calls.empty());
  }
}

TEST_F(FidbOnline, PlainHttpServerStillNeedsAValidSignature) {
  FidbTestServer server(false);
  server.SetListAnswer("<KVFI><UPDTRS1><CHNO>8</UPDTRS1></KVFI>");
  PointAt(server.Url());
  CFidbClient client;
  RecordingListHandler handler;
  ASSERT_TRUE(client.UpdateFiList(7, handler)) << client.Error();
  EXPECT_EQ(handler.calls, std::vector<std::string>{"change 8"});

  // The text is the one accepted above and only the signature differs, so the refusal can have no
  // other cause.
  server.SetRawBody(std::string("<KVFI><UPDTRS1><CHNO>8</UPDTRS1></KVFI>") + std::string(128, 'A'));
  CFidbClient second;
  RecordingListHandler rejected;
  EXPECT_FALSE(second.UpdateFiList(7, rejected));
  EXPECT_TRUE(rejected.calls.empty());
}

TEST_F(FidbOnline, WalkFailuresKeepTheCallbacksAlreadyMade) {
  FidbTestServer server(true);
  PointAt(server.Url());
  // There is no CHNO here. The walk finds that out only after the addition has been delivered, so
  // the update fails with 53 while the callback stands.
  server.SetListAnswer("<KVFI><UPDTRS1><ADDREC><UID>1<NAME>A</ADDREC></UPDTRS1></KVFI>");
  CFidbClient noChangeNumber;
  RecordingListHandler first;
  EXPECT_FALSE(noChangeNumber.UpdateFiList(0, first));
  EXPECT_EQ(noChangeNumber.Error(), 53);
  EXPECT_EQ(first.calls, std::vector<std::string>{"add 1 A"});

  server.SetListAnswer(kListAnswer);
  CFidbClient refused;
  RecordingListHandler second;
  second.addResult = 99;
  EXPECT_FALSE(refused.UpdateFiList(0, second));
  EXPECT_EQ(refused.Error(), 99);
  // The refusal takes effect at once: the second bank, the change, the deletion and the change
  // number do not follow.
  EXPECT_EQ(second.calls, std::vector<std::string>{"add 12 First Bank"});

  CFidbClient cancelled;
  RecordingListHandler third;
  third.cancelAtPoll = 1;  // the first poll is the transport's
  EXPECT_FALSE(cancelled.UpdateFiList(0, third));
  // 1223 is the Win32 code ERROR_CANCELLED.
  EXPECT_EQ(cancelled.Error(), 1223);
}

TEST_F(FidbOnline, CancelWhileParsingGives52) {
  FidbTestServer server(true);
  server.SetListAnswer(kListAnswer);
  PointAt(server.Url());
  // Transport polls pass 0xFFFF, parse and walk polls 0.
  struct ParseCanceller : RecordingListHandler {
    // Lets the transport finish and stops at the first poll with 0. Parsing comes before the walk,
    // so no record has been delivered by then.
    bool OnProgress(unsigned short value) override { return value != 0; }
  } handler;
  CFidbClient client;
  EXPECT_FALSE(client.UpdateFiList(0, handler));
  EXPECT_EQ(client.Error(), 52);
  EXPECT_TRUE(handler.calls.empty());
}

TEST_F(FidbOnline, TransportFailuresGiveTheirCodes) {
  FidbTestServer server(true);
  PointAt(server.Url());
  server.Http();  // keeps running
  {
    // The variable stays unset for the rest of the test. That does no harm, as the later cases
    // fail before a certificate is looked at.
    unsetenv("KORAVEL_CA_FILE");
    CFidbClient client;
    RecordingListHandler handler;
    EXPECT_FALSE(client.UpdateFiList(0, handler));
    EXPECT_EQ(client.Error(), 12045);
  }
  // Nothing listens on the unused port, so the connection is refused; 12029 is WinINet's code for
  // that.
  PointAt("https://127.0.0.1:" + std::to_string(platform::test::LocalHttpServer::UnusedPort()) +
          "/koravel/FidbServer.exe");
  {
    CFidbClient client;
    RecordingListHandler handler;
    EXPECT_FALSE(client.UpdateFiList(0, handler));
    EXPECT_EQ(client.Error(), 12029);
  }
  platform::test::SetNetworkAvailable(false);
  {
    CFidbClient client;
    RecordingListHandler handler;
    EXPECT_FALSE(client.UpdateFiList(0, handler));
    EXPECT_EQ(client.Error(), 20000);
  }
  // The switch must be put back for the tests that follow. The checks above are EXPECT and not
  // ASSERT, since an ASSERT would return before this line.
  platform::test::SetNetworkAvailable(true);
}
