/*
 * Exercises a single institution entry without a server. The tests call its handler methods with
 * literal arguments and read the result back through getters: connection data, profile, progress,
 * account type names and the stored error. The last test also sets up a device root, a nearly full
 * account and a statement held in memory. It checks that a refused statement leaves the account
 * and the download list as they were, and that the same statement is accepted once there is room.
 */
#include "CFiItem.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "Finlet.h"
#include "platform/test_hooks.h"

namespace {

// A cancel request is used up by the first question about it: the exchange returns the flag and
// clears it in one go, so setting it once gives one true answer and then false again.
struct Sink : CKVProgress {
  void Step(uint16_t) override { ++steps; }
  bool TakeCancelFlag() override { return std::exchange(cancel, false); }
  int steps = 0;
  bool cancel = false;
};

// Joins all six values into one text so that a single comparison also catches an update that was
// only partly applied. An empty value still leaves its separating space.
std::string Connection(const CFiItem& item) {
  return std::to_string(item.GetVersion()) + " " + item.GetUrl() + " " + item.GetOrg() + " " +
         item.GetFid() + " " + item.GetAppId() + " " + item.GetAppVersion();
}

TEST(FiItem, DirectoryDataReplaceOnlyANewerVersionOfTheSameInstitution) {
  CFiItem item(7, "Bank");
  ASSERT_EQ(item.OnFiItem(7, 2, "https://a/ofx", "ORG", "11", "APP", "0100"), 0);
  ASSERT_EQ(Connection(item), "2 https://a/ofx ORG 11 APP 0100");
  // The rows run in order on the same item, so each refused or ignored row must leave version 2
  // intact for the next. The first row offers a newer version, 3, so only the uid can be the
  // reason for its 54. An equal or older version changes nothing yet still returns 0. In the last
  // row the null app version empties the stored "0100" instead of keeping it.
  const struct {
    const char* what;
    unsigned long uid, version;
    const char *url, *appVersion;
    int result;
    const char* after;
  } cases[] = {
      {"another institution", 8, 3, "https://b/ofx", "0200", 54, "2 https://a/ofx ORG 11 APP 0100"},
      {"same version", 7, 2, "https://b/ofx", "0200", 0, "2 https://a/ofx ORG 11 APP 0100"},
      {"older version", 7, 1, "https://b/ofx", "0200", 0, "2 https://a/ofx ORG 11 APP 0100"},
      {"newer without a URL", 7, 3, nullptr, "0200", 53, "2 https://a/ofx ORG 11 APP 0100"},
      {"newer without an app version", 7, 3, "https://b/ofx", nullptr, 0,
       "3 https://b/ofx ORG 11 APP "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(item.OnFiItem(c.uid, c.version, c.url, "ORG", "11", "APP", c.appVersion), c.result);
    EXPECT_EQ(Connection(item), c.after);
  }
  // Beyond the version, only the URL is needed. The four null texts clear the old values, which
  // leaves the four separators at the end of the expected text.
  EXPECT_EQ(item.OnFiItem(7, 4, "https://c/ofx", nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(Connection(item), "4 https://c/ofx    ");
}

TEST(FiItem, PasswordCriteriaWithoutADestinationCopyNothing) {
  CFiItem item(1, "X");
  const PasswordCriteria criteria{4, 12, 2, 0, 0, 0};
  // No destination was set on the item, and the call must still succeed, as must the profile that
  // follows it.
  EXPECT_EQ(item.OnPasswordCriteria(&criteria), 0);
  EXPECT_EQ(item.OnProfile("<PROFRS></PROFRS>"), 0);
  EXPECT_EQ(item.GetProfile(), "<PROFRS></PROFRS>");
}

TEST(FiItem, ProgressStepsTheSinkAndAnswersItsCancelOnce) {
  CFiItem item(1, "X");
  EXPECT_TRUE(item.OnProgress(0xFFFF)) << "no sink: go on";
  Sink sink;
  item.SetProgress(&sink);
  EXPECT_TRUE(item.OnProgress(0xFFFF));
  sink.cancel = true;
  // This call takes the cancel flag, so the next one goes on. Both still count as steps, which
  // with the earlier call makes 3; the call made before the sink was set is not counted.
  EXPECT_FALSE(item.OnProgress(0));
  EXPECT_TRUE(item.OnProgress(0));
  EXPECT_EQ(sink.steps, 3);
}

TEST(FiItem, StatementAccountTypesOfTheDownloadableAccounts) {
  EXPECT_STREQ(CFiItem::AccountTypeText(0), "CHECKING");
  EXPECT_STREQ(CFiItem::AccountTypeText(1), "SAVINGS");
  EXPECT_STREQ(CFiItem::AccountTypeText(6), "MONEYMRKT");
  EXPECT_STREQ(CFiItem::AccountTypeText(7), "CREDITLINE");
  // Types without a statement name give a null pointer, not an empty string, so a caller has to
  // test the result before using it as text.
  EXPECT_EQ(CFiItem::AccountTypeText(3), nullptr) << "a card statement";
  EXPECT_EQ(CFiItem::AccountTypeText(2), nullptr);
}

TEST(FiItem, StoredErrorTextsAreBounded) {
  CFiItem item(1, "X");
  EXPECT_EQ(item.GetLastError(), 0);
  EXPECT_STREQ(item.GetLastErrorMessage(), "");
  item.SetLastError(2000, std::string(1000, 'm').c_str());
  EXPECT_EQ(std::string(item.GetLastErrorMessage()), std::string(CFiItem::kMaxErrorTextBytes, 'm'));
  // A null text replaces the long one with an empty string, so an old message is never shown
  // beside a new code.
  item.SetLastError(5, nullptr);
  EXPECT_EQ(item.GetLastError(), 5);
  EXPECT_STREQ(item.GetLastErrorMessage(), "");
}

// A statement answer of account 987654321 with two transactions.
constexpr char kTwoTransactions[] =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n"
    "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20240301</SONRS>"
    "</SIGNONMSGSRSV1><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS>"
    "<CURDEF>USD<BANKACCTFROM><BANKID>121000248<ACCTID>987654321<ACCTTYPE>CHECKING</BANKACCTFROM>"
    "<BANKTRANLIST><DTSTART>20240201<DTEND>20240229"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240210<TRNAMT>-5.00<FITID>T1<NAME>Shop</STMTTRN>"
    "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240211<TRNAMT>7.00<FITID>T2<NAME>Pay</STMTTRN>"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>2.00<DTASOF>20240229</LEDGERBAL></STMTRS></STMTTRNRS>"
    "</BANKMSGSRSV1></OFX>";

// An account whose file has room for one more transaction refuses the
// statement of two with the account-full code, and keeps nothing of it.
TEST(FiItem, AStatementTheAccountCannotHoldIsRefusedAsAccountFull) {
  platform::test::ScopedDeviceRoot root;
  CKVAccountList data;
  CKVAccount account{&data};
  account.SetBankId("121000248");
  account.SetAccountNumber("987654321");
  account.GetRegister().Reserve(CKVItemList::kMaxFileItems);
  // Stops one short of the limit. The first statement transaction would fit and the second would
  // not, so a partial import would show up as a changed count or balance.
  while (account.GetRegister().GetNodeCount() < CKVItemList::kMaxFileItems - 1) {
    auto* t = new CTransaction();
    t->SetAmount(100);
    ASSERT_EQ(account.InsertTransaction(t), 0);
  }
  const std::int64_t balance = account.GetCurrentBalance();
  CFiItem item(1, "Bank");
  ReadOnlyMemoryStream answer(kTwoTransactions);
  CKVTxnList downloads;
  EXPECT_EQ(item.ReadStatement(&account, answer, &downloads), -1);
  EXPECT_EQ(item.GetLastError(), CFiItem::kAccountFullStatement);
  EXPECT_EQ(account.GetRegister().GetNodeCount(), CKVItemList::kMaxFileItems - 1);
  EXPECT_EQ(account.GetCurrentBalance(), balance);
  EXPECT_EQ(downloads.GetCount(), 0);
  // A refused statement must not count as a download, so the date stays empty.
  EXPECT_STREQ(account.GetLastDownloadDate(), "");

  // Removing one transaction leaves room for exactly the two in the statement.
  account.DeleteTransactionAt(0);
  // A new stream starts at the beginning of the text, however much of the first one the refused
  // read consumed.
  ReadOnlyMemoryStream again(kTwoTransactions);
  EXPECT_EQ(item.ReadStatement(&account, again, &downloads), 0) << "room for both once one is gone";
  EXPECT_EQ(downloads.GetCount(), 2);
}

}  // namespace
