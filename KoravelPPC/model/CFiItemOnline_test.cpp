// The institution entry's online operations against the local OFX and
// FI-directory servers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CFiAccountsList.h"
#include "CFiItem.h"
#include "testing/KVOnlineTestSupport.h"

using finlet::test::OfxTestServer;
using Kind = finlet::test::OfxTestServer::Kind;
using platform::test::ServerReply;

namespace {

// Fields not set here stay zero, so the time is the full hour: Utc(2024, 3, 5, 12) is
// 12:00:00.000.
SYSTEMTIME Utc(WORD year, WORD month, WORD day, WORD hour) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = hour;
  return time;
}

// Runs one institution entry against the FI-directory server (fidb) and the OFX server (ofx) of
// the base fixture. The entry reports to the shared progress sink, which is how a test cancels a
// request through progress.cancelOn.
class FiItemOnline : public OnlineTest {
 protected:
  FiItemOnline() { bank.SetProgress(&progress); }

  int ProfileRequests() const { return Count(Kind::kProfile); }
  // Sorts every request the OFX server has recorded by its body. The result is a running total for
  // the whole test, so a step that sends nothing leaves it unchanged. The const_cast lets this
  // helper stay const while it reads the server's record.
  int Count(Kind kind) const {
    int count = 0;
    for (const auto& request : const_cast<OfxTestServer&>(ofx).Http().Requests())
      if (OfxTestServer::KindOf(request.body) == kind) ++count;
    return count;
  }

  CFiItem bank{kBankUid, "Test Bank"};
};

TEST_F(FiItemOnline, ForcedRefreshFetchesConnectionDataThenAFullAnonymousProfile) {
  fidb.SetItemAnswer(ItemAnswer(kBankUid, 3, ofx.Url(), "<ORG>BANK<FID>1001<APPID>KVPC<APPVER>0400"));
  ASSERT_EQ(bank.RefreshProfile(true), 0) << bank.GetLastError();

  EXPECT_EQ(bank.GetVersion(), 3u);
  EXPECT_EQ(bank.GetUrl(), ofx.Url());
  EXPECT_EQ(bank.GetOrg(), "BANK");
  EXPECT_EQ(bank.GetFid(), "1001");
  EXPECT_EQ(bank.GetAppId(), "KVPC");
  EXPECT_EQ(bank.GetAppVersion(), "0400");
  // rfind with start position 0 can match only at the beginning, so this checks that the stored
  // profile starts at <PROFRS> and has none of the answer before it.
  EXPECT_EQ(bank.GetProfile().rfind("<PROFRS><MSGSETLIST>", 0), 0u);
  EXPECT_TRUE(Contains(bank.GetProfile(), "<FINAME>Test Bank"));
  EXPECT_NE(bank.GetLastFiDataRefresh(), 0u);
  EXPECT_NE(bank.GetLastProfileRefresh(), 0u);
  EXPECT_GT(progress.steps, 0);

  // A new entry holds version 0 and sends it as such, which is why the first request has <VER>0
  // and the later one <VER>3.
  EXPECT_EQ(fidb.Http().Requests().at(0).body, "<KVFI><INFORQ1><UID>12<VER>0</INFORQ1></KVFI>");
  const std::string request = ofx.Http().Requests().at(0).body;
  EXPECT_TRUE(Contains(request, "<USERID>anonymous00000000000000000000000"
                                "<USERPASS>anonymous00000000000000000000000"));
  EXPECT_TRUE(Contains(request, "<ORG>BANK<FID>1001</FI><APPID>KVPC<APPVER>0400"));
  EXPECT_TRUE(Contains(request, "<DTPROFUP>19900101")) << "forced: a full profile";

  // The next refresh sends the version it holds; the directory's answer of
  // the same version changes nothing.
  fidb.SetItemAnswer(ItemAnswer(kBankUid, 3, "https://elsewhere.example/ofx"));
  // The refresh is forced, so the directory is asked again although the data is only moments old.
  // Its answer has version 3 with another URL, and the entry must keep the old URL because the
  // version is the one it holds.
  ASSERT_EQ(bank.RefreshProfile(true), 0) << bank.GetLastError();
  EXPECT_EQ(fidb.Http().Requests().at(1).body, "<KVFI><INFORQ1><UID>12<VER>3</INFORQ1></KVFI>");
  EXPECT_EQ(bank.GetUrl(), ofx.Url());
  EXPECT_EQ(bank.GetAppId(), "KVPC");
}

TEST_F(FiItemOnline, UnforcedRefreshWaitsADayForEachPart) {
  platform::test::SetFixedSystemTime(Utc(2024, 3, 5, 12));
  // Both refresh times of a new entry are 0, so even an unforced refresh finds each part more than
  // a day old and fetches both.
  ASSERT_EQ(bank.RefreshProfile(false), 0) << bank.GetLastError();
  EXPECT_EQ(fidb.Http().Requests().size(), 1u);
  EXPECT_EQ(ProfileRequests(), 1);

  // 23 hours after the first refresh, which is 82800 seconds and below kRefreshInterval (86400).
  platform::test::SetFixedSystemTime(Utc(2024, 3, 6, 11));
  ASSERT_EQ(bank.RefreshProfile(false), 0);
  EXPECT_EQ(fidb.Http().Requests().size(), 1u) << "less than a day: no request";
  EXPECT_EQ(ProfileRequests(), 1);

  // 25 hours after the first refresh, or 90000 seconds. It is only two hours after the previous
  // call, so the requests below also show that a call that fetched nothing did not move the
  // refresh times.
  platform::test::SetFixedSystemTime(Utc(2024, 3, 6, 13));
  ASSERT_EQ(bank.RefreshProfile(false), 0);
  EXPECT_EQ(fidb.Http().Requests().size(), 2u);
  EXPECT_EQ(ProfileRequests(), 2);
  EXPECT_FALSE(Contains(ofx.Http().Requests().back().body, "<DTPROFUP>19900101"))
      << "unforced: only a newer profile";
}

// Each failure leaves its code and text in the entry, where the screens
// read them.
struct FailureCase {
  const char* what;
  // Breaks one server or the connection just before the request; Run restores the servers
  // afterwards.
  std::function<void()> arrange;
  std::function<int(CFiItem&)> request;
  int code;
  // A std::string and not a literal, because one expected text is built at run time.
  std::string text;
};

// Gives the forced refresh the signature of FailureCase::request, so that the tables can name it
// directly.
int Refresh(CFiItem& item) { return item.RefreshProfile(true); }

class FiItemFailures : public FiItemOnline {
 protected:
  // Each case gets a new entry, so no version, refresh time or connection data of an earlier case
  // can hide its failure.
  void Run(const std::vector<FailureCase>& cases) {
    for (const FailureCase& c : cases) {
      SCOPED_TRACE(c.what);
      c.arrange();
      CFiItem item(kBankUid, "Test Bank");
      // An earlier error is planted first: a case that expects an empty text passes only if the
      // failure replaced the old text as well as the old code.
      item.SetLastError(1, "earlier");
      EXPECT_EQ(c.request(item), -1);
      EXPECT_EQ(item.GetLastError(), c.code);
      EXPECT_EQ(item.GetLastErrorMessage(), c.text);
      // The checks above are EXPECTs, which do not leave the loop, so the servers are restored
      // even after a mismatch and the next case starts from working ones.
      UseWorkingServers();
    }
  }
};

// All cases use the forced refresh, which asks the directory before the OFX server. In the last
// one the directory answers properly but names an address where nothing listens, so the profile
// exchange fails, with the same 12029 as an unreachable directory.
TEST_F(FiItemFailures, DirectoryAndConnectionFailures) {
  Run({
      {"directory answers for another institution",
       [&] { fidb.SetItemAnswer(ItemAnswer(kBankUid + 1, 3, ofx.Url())); }, Refresh, 54, ""},
      {"directory data without a URL", [&] { fidb.SetItemAnswer(ItemAnswer(kBankUid, 3, "")); },
       Refresh, 53, ""},
      {"directory answer badly signed",
       [&] { fidb.SetRawBody(ItemAnswer(kBankUid, 3, ofx.Url()) + std::string(128, '1')); },
       Refresh, 1034, ""},
      {"directory unreachable", [&] { PointFidbAt(UnusedUrl("/koravel/FidbServer.exe")); },
       Refresh, 12029, ""},
      {"no network connection", [] { platform::test::SetNetworkAvailable(false); }, Refresh,
       20000, ""},
      {"OFX server unreachable",
       [&] { fidb.SetItemAnswer(ItemAnswer(kBankUid, 3, UnusedUrl("/ofx"))); }, Refresh, 12029,
       ""},
  });
}

TEST_F(FiItemFailures, ServerAnswers) {
  const std::string longText(400, 'x');
  // The password change needs the connection data of a refresh, and the entry is new. If that
  // refresh fails, 99 is returned; Run expects -1, so a failed preparation is not mistaken for the
  // refusal under test.
  auto changePassword = [](CFiItem& item) {
    if (item.RefreshProfile(true) != 0) return 99;
    return item.ChangePassword("user", "old", "n3w");
  };
  Run({
      {"OFX server error page",
       [&] { ofx.SetReply(Kind::kProfile, ServerReply::Http(500, "broken")); }, Refresh, 500, ""},
      {"profile answer not OFX",
       [&] { ofx.SetReply(Kind::kProfile, ServerReply::Http(200, "<html>", "text/html")); },
       Refresh, 54, "html"},
      {"profile refused with a text",
       [&] { ofx.SetBody(Kind::kProfile, Refused(Profile(), "<TRNUID>1", 2000, "Try later")); },
       Refresh, 2000, "Try later"},
      {"server text kept to 255 bytes",
       [&] { ofx.SetBody(Kind::kProfile, Refused(Profile(), "<TRNUID>1", 2000, longText)); },
       Refresh, 2000, std::string(255, 'x')},
      {"password change refused",
       [&] {
         // Only the password-change answer is replaced. The profile answer still works, so the
         // refresh in changePassword succeeds and the refusal comes from the change itself.
         ofx.SetBody(Kind::kPasswordChange,
                     Refused(OfxTestServer::Exchange("passwordchange.ofx"), "<SONRS>", 15500,
                             "Wrong user or password"));
       },
       changePassword, 15500, "Wrong user or password"},
  });
}

// Cancel ends the request with 1223 whether the user stopped the exchange
// or the processing of the answer.
TEST_F(FiItemOnline, CancelInEitherPhaseStores1223) {
  const struct {
    const char* what;
    // The progress value on which the sink cancels: 0xFFFF comes during the exchange, 0 while the
    // answer is parsed.
    uint16_t step;
  } phases[] = {{"while exchanging", 0xFFFF}, {"while parsing", 0}};
  for (const auto& phase : phases) {
    SCOPED_TRACE(phase.what);
    for (int request = 0; request < 2; ++request) {
      CFiItem item(kBankUid, "Test Bank");
      item.SetProgress(&progress);
      // The password change needs connection data, so this refresh must finish before the cancel
      // is armed below. Nothing resets cancelOn between passes; the loop relies on the sink
      // cancelling once each time it is armed.
      if (request == 1) {
        ASSERT_EQ(item.RefreshProfile(true), 0);
      }
      progress.cancelOn = phase.step;
      const int result =
          request == 0 ? item.RefreshProfile(true) : item.ChangePassword("user", "old", "n3w");
      EXPECT_EQ(result, -1);
      EXPECT_EQ(item.GetLastError(), 1223);
      EXPECT_STREQ(item.GetLastErrorMessage(), "");
    }
  }
  // Two phases times two requests: each armed cancel was given exactly once.
  EXPECT_EQ(progress.cancels, 4);

  // A later request is not taken for cancelled.
  ASSERT_EQ(bank.RefreshProfile(true), 0);
  // Fail stores the cancel code in place of the given one when the user cancelled, so seeing 404
  // shows that this request counts as not cancelled.
  ofx.SetReply(Kind::kPasswordChange, ServerReply::Http(404, "gone"));
  EXPECT_EQ(bank.ChangePassword("user", "old", "n3w"), -1);
  EXPECT_EQ(bank.GetLastError(), 404);
}

TEST_F(FiItemOnline, PasswordChangeUsesTheConnectionDataFetchedBefore) {
  ASSERT_EQ(bank.RefreshProfile(true), 0);
  bank.SetLastError(7, "old");
  ASSERT_EQ(bank.ChangePassword("user", "pa55word", "n3wpass"), 0) << bank.GetLastError();
  EXPECT_EQ(bank.GetLastError(), 7) << "success stores nothing";
  const std::string request = ofx.Http().Requests().back().body;
  // The old password signs on, and the new one appears only inside the PINCHRQ.
  EXPECT_TRUE(Contains(request, "<USERID>user<USERPASS>pa55word"));
  EXPECT_TRUE(Contains(request, "<PINCHRQ><USERID>user<NEWUSERPASS>n3wpass</PINCHRQ>"));
  EXPECT_EQ(fidb.Http().Requests().size(), 1u) << "no refresh of its own";
}

TEST_F(FiItemOnline, PasswordCriteriaComeFromAFreshProfile) {
  PasswordCriteria criteria{};
  ASSERT_EQ(bank.GetPasswordCriteria(&criteria), 0) << bank.GetLastError();
  const PasswordCriteria expected{4, 12, 2, 0, 0, 0};
  // Compared as raw bytes, so every field counts, also those expected to be 0.
  EXPECT_EQ(std::memcmp(&criteria, &expected, sizeof criteria), 0);
  // No RefreshProfile came before, so these single requests are the ones GetPasswordCriteria makes
  // itself.
  EXPECT_EQ(fidb.Http().Requests().size(), 1u);
  EXPECT_EQ(ProfileRequests(), 1);

  // The changed answer takes effect in the very next call although the profile was just fetched:
  // the criteria are read from a new profile and not from the stored one.
  ofx.SetBody(Kind::kProfile, Edited("profile.ofx", "<PINCH>Y", "<PINCH>N"));
  PasswordCriteria untouched{};
  EXPECT_EQ(bank.GetPasswordCriteria(&untouched), -1);
  // This failure has a text but code 0, so a caller must go by the -1 result and not by
  // GetLastError.
  EXPECT_EQ(bank.GetLastError(), 0);
  EXPECT_STREQ(bank.GetLastErrorMessage(), "Server is not supporting PINCHRQ");

  fidb.SetItemAnswer(ItemAnswer(kBankUid + 1, 4, ofx.Url()));
  EXPECT_EQ(bank.GetPasswordCriteria(&untouched), -1);
  EXPECT_EQ(bank.GetLastError(), 54) << "the refresh failed first";
}

TEST_F(FiItemOnline, AccountInformationFillsTheListAndLeavesTheStoredError) {
  ASSERT_EQ(bank.RefreshProfile(true), 0);
  bank.SetLastError(7, "kept");
  CFiAccountsList accounts;
  accounts.SetProgress(&progress);
  ASSERT_EQ(bank.GetAccountInfo("user", "pa55word", accounts), 0);
  ASSERT_EQ(accounts.GetCount(), 2);
  EXPECT_EQ(accounts.GetAccountAt(0)->GetType(), 0);
  EXPECT_STREQ(accounts.GetAccountAt(0)->GetAccountId(), "1234567890");
  EXPECT_STREQ(accounts.GetAccountAt(0)->GetBankId(), "121000248");
  EXPECT_EQ(accounts.GetAccountAt(1)->GetType(), 3);
  // Type 3 is a credit card, which is identified by its account number alone; its bank id is an
  // empty string.
  EXPECT_STREQ(accounts.GetAccountAt(1)->GetBankId(), "");
  EXPECT_NE(accounts.FindByAccountId("4111000011112222"), nullptr);
  EXPECT_TRUE(Contains(ofx.Http().Requests().back().body, "<USERID>user<USERPASS>pa55word"));

  // An account of a kind the program cannot keep fails the request after
  // the ones before it were listed.
  ofx.SetBody(Kind::kAccountInfo,
              Edited("accountinfo.ofx", "<ACCTTYPE>SAVINGS</BANKACCTFROM><SUPTXDL>Y<XFERSRC>Y"
                                        "<XFERDEST>Y<SVCSTATUS>PEND",
                     "<ACCTTYPE>CMA</BANKACCTFROM><SUPTXDL>Y<XFERSRC>Y<XFERDEST>Y"
                     "<SVCSTATUS>ACTIVE"));
  CFiAccountsList partial;
  EXPECT_EQ(bank.GetAccountInfo("user", "pa55word", partial), -1);
  // The checking account listed before the failure stays in the list, so a list with entries does
  // not mean that the request succeeded.
  EXPECT_EQ(partial.GetCount(), 1);

  ofx.SetReply(Kind::kAccountInfo, ServerReply::Http(503, "busy"));
  CFiAccountsList none;
  EXPECT_EQ(bank.GetAccountInfo("user", "pa55word", none), -1);
  EXPECT_NE(bank.GetLastError(), 7) << "the failure is kept for the screen";

  ofx.SetBody(Kind::kAccountInfo, Refused(OfxTestServer::Exchange("accountinfo.ofx"), "<SONRS>", 15500,
                                          "Wrong password"));
  CFiAccountsList refused;
  EXPECT_EQ(bank.GetAccountInfo("user", "bad", refused), -1);
  EXPECT_EQ(bank.GetLastError(), 15500);
  EXPECT_STREQ(bank.GetLastErrorMessage(), "Wrong password");
}

TEST_F(FiItemOnline, CancelledAccountInformationAnswers1223) {
  // Done before any cancel is armed, so that the cancel below falls into the account request and
  // not into the refresh.
  ASSERT_EQ(bank.RefreshProfile(true), 0);
  for (uint16_t step : {uint16_t{0xFFFF}, uint16_t{0}}) {
    SCOPED_TRACE(step);
    CFiAccountsList accounts;
    accounts.SetProgress(&progress);
    progress.cancelOn = step;
    // Unlike the other operations, this one returns the cancel code itself, so a caller can tell a
    // cancel from a failure (-1) by the result alone.
    EXPECT_EQ(bank.GetAccountInfo("user", "pa55word", accounts), 1223);
    EXPECT_EQ(bank.GetLastError(), 1223);
    EXPECT_EQ(accounts.GetCount(), 0);
  }
}

}  // namespace
