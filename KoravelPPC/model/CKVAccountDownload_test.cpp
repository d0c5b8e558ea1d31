/*
 * Drives CKVAccount's download import, matching and acceptance through public calls and compares
 * register rows, links, counters and balances with values worked out by hand. A shared fixture
 * holds one account, its owning account list and the list that collects stored downloads. Most
 * tests enter transactions first, start a download, import texts and then follow the link between
 * a download and its partner through acceptance, deletion or a new proposal. BeginDownload matters
 * in that order, because it clears the counters and the set of FITIDs seen so far while the
 * register keeps its rows. One larger test instead compares a whole statement with the same
 * downloads matched and inserted singly.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "finlet/CFinlet.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/KVRegisterChecks.h"

namespace {

// Seconds in seven days, 7 * 24 * 3600. Dates here are plain second counts, so it can be added to
// or taken from them directly.
constexpr std::uint32_t kWeek = 604800;

// Gives each test a new account that has already begun a download into the stored list. A test may
// call BeginDownload again, which restarts the counters, forgets the FITIDs of this download and
// may switch to another list or none.
class DownloadTest : public ::testing::Test {
 protected:
  // A statement transaction dated 10 December 2026 unless told.
  int Download(const char* amount, const char* type, const char* fitId, const char* checkNumber = nullptr,
               const char* name = "SHOP 42", const char* date = "20261210120000") {
    // Takes the one-transaction path, which first checks the FITIDs stored since BeginDownload and
    // then hands a statement of one to the common import. The memo is the same for each call, so
    // tests about memos call the account directly.
    return account.ImportDownloadedTransaction(date, amount, type, checkNumber, name, "bank memo", fitId);
  }
  // The returned pointer stays usable after insertion, so a test can watch the link an import
  // writes into it. The insertion is checked with EXPECT because gtest's ASSERT macros cannot be
  // used in a function that returns a value.
  CTransaction* Entered(std::int64_t amount, std::uint32_t date, const ItemUid& type,
                        std::uint32_t checkNumber = 0, std::uint8_t status = CTransaction::kUncleared) {
    auto* t = new CTransaction();
    t->SetAmount(amount);
    t->SetDate(date);
    t->SetTypeId(type);
    t->SetCheckNumber(checkNumber);
    t->SetPayee("Entered");
    t->SetStatus(status);
    EXPECT_EQ(account.InsertTransaction(t), 0);
    return t;
  }
  // The account is still empty here, so it counts as fresh unless a test begins another download
  // after entering something.
  void SetUp() override { account.BeginDownload(&stored); }
  // The download stored last (accepted ones stay in the list, flagged).
  CTransaction* Last() {
    // The import appends downloads in statement order, so the last one not deleted is the newest.
    // When an import stores nothing, this returns the previous download, or null for an empty
    // list; callers therefore need a new FITID for each expected row.
    CTransaction* last = nullptr;
    for (CTransaction* t : stored.All())
      if (!t->IsDeleted()) last = t;
    return last;
  }
  CKVPayeeLookUpList& LookUps() {
    // This is the same list the import gets from the account's owner, so entries added here affect
    // the next download and names learned by a download show up here.
    CKVPayeeLookUpList* list = nullptr;
    data.GetPayeeLookUpList(&list);
    return *list;
  }

  // Members are built in this order and destroyed in reverse. The device root must outlive the
  // data set, and the data set must exist before the account that keeps a pointer to it.
  platform::test::ScopedDeviceRoot root;
  CKVAccountList data;
  CKVAccount account{&data};
  CKVTxnList stored;
  // The moment Download uses by default, converted once so that entered transactions can be placed
  // seconds or weeks away from it.
  const std::uint32_t day = CFinlet::OfxDateTimeToPalmDateTime("20261210120000");
};

// Follows each text through the sign test, the type choice and the number rule. The type comes
// from the sign first: TRNTYPE and CHECKNUM are looked at just for negative amounts.
TEST_F(DownloadTest, StatementTextsGiveTypeAmountAndCheckNumber) {
  struct Case {
    const char* amount;
    const char* type;
    const char* checkNumber;
    ItemUid expectedType;
    std::int64_t expectedAmount;
    std::uint32_t expectedNumber;
  };
  // "-12.50" parses to -1250, is a debit, and with number 1042 becomes a check of 1250. With "0"
  // it is a withdrawal, as zeros are not a positive number. "0.00" is not negative, so it is a
  // deposit even under DEBIT, yet it keeps 1042. In "1.234,56" the comma stands last and is the
  // decimal mark, giving 123456; "1,234.56" gives the same by the opposite choice.
  const Case cases[] = {
      {"-12.50", "DEBIT", "1042", kCheckTypeUid, 1250, 1042},
      {"-12.50", "DEBIT", "0", kWithdrawalTypeUid, 1250, 0},
      {"-12.50", "DEBIT", nullptr, kWithdrawalTypeUid, 1250, 0},
      {"-5.00", "CHECK", "77", kCheckTypeUid, 500, 77},
      {"-5.00", "CHECK", nullptr, kCheckTypeUid, 500, 0},
      {"-20", "ATM", "5", kAtmTypeUid, 2000, 5},
      {"-3.1", "POS", nullptr, kWithdrawalTypeUid, 310, 0},
      {"-15.00", "PAYMENT", "1044", kWithdrawalTypeUid, 1500, 1044},
      {"40.00", "CREDIT", "88", kDepositTypeUid, 4000, 88},
      {"0.00", "DEBIT", "1042", kDepositTypeUid, 0, 1042},
      {"+100.25", "CREDIT", nullptr, kDepositTypeUid, 10025, 0},
      {"-12,50", "DEBIT", nullptr, kWithdrawalTypeUid, 1250, 0},
      {"1.234,56", "CREDIT", nullptr, kDepositTypeUid, 123456, 0},
      {"1,234.56", "CREDIT", nullptr, kDepositTypeUid, 123456, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " " + c.type);
    // The rows share one account, so each needs its own FITID. A repeated one would be skipped and
    // Last would still show the row before.
    const std::string fitId = "F" + std::to_string(n++);
    ASSERT_EQ(Download(c.amount, c.type, fitId.c_str(), c.checkNumber), 0);
    const CTransaction* t = Last();
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->GetFitId(), fitId.c_str());
    EXPECT_EQ(t->GetTypeId(), c.expectedType);
    EXPECT_EQ(t->GetAmount(), c.expectedAmount);
    EXPECT_EQ(t->GetDownloadedAmount(), c.expectedAmount);
    EXPECT_EQ(t->GetCheckNumber(), c.expectedNumber);
    EXPECT_EQ(t->GetStatus(), CTransaction::kCleared);
    EXPECT_EQ(t->GetDate(), day);
    EXPECT_EQ(t->GetCurrencyId(), account.GetCurrencyId());
    EXPECT_STREQ(t->GetMemo(), "bank memo");
    EXPECT_TRUE(t->MatchesFilter(5));
    CheckAccount(account, "imported");
  }
  // Filter 5 counts waiting downloads that have a FITID. Nothing was accepted on the way, so the
  // count equals the number of rows.
  EXPECT_EQ(account.GetTransactionCount(5), n);
  EXPECT_EQ(account.GetReviewPrompt(5), 1);
}

// The record's check number holds digits only: a bank's check number with
// letters stays where the person sees it, in the memo unless the payee
// already shows it; digits keep their value whatever zeros lead them.
TEST_F(DownloadTest, ACheckNumberWithLettersIsKeptInTheMemo) {
  // "10a2" shows the two rules side by side. Under CHECK the type is fixed, the leading digits
  // give 10, and the full text goes to the memo because it is not all digits. Under DEBIT it is no
  // positive number, so the result is a withdrawal with number 0, and the memo alone keeps the
  // text. "000123" is all digits, so it becomes 123 and the memo stays empty.
  const struct {
    const char* type;
    const char* checkNumber;
    const char* name;
    const char* memo;
    ItemUid expectedType;
    std::uint32_t expectedNumber;
    const char* expectedMemo;
  } cases[] = {
      {"DEBIT", "CHK7", "SHOP 42", "bank memo", kWithdrawalTypeUid, 0, "Check CHK7: bank memo"},
      {"DEBIT", "CHK7", "SHOP 42", "", kWithdrawalTypeUid, 0, "Check CHK7"},
      {"CHECK", "A123", "Landlord", nullptr, kCheckTypeUid, 0, "Check A123"},
      {"CHECK", "A123", "CHECK A123", "", kCheckTypeUid, 0, ""},
      {"CHECK", "10a2", "Landlord", "rent", kCheckTypeUid, 10, "Check 10a2: rent"},
      {"DEBIT", "10a2", "SHOP 42", "bank memo", kWithdrawalTypeUid, 0, "Check 10a2: bank memo"},
      {"DEBIT", "77", "SHOP 42", "ref 77", kCheckTypeUid, 77, "ref 77"},
      {"DEBIT", "CHK7", "SHOP 42", "paid by CHK7", kWithdrawalTypeUid, 0, "paid by CHK7"},
      {"CHECK", "000123", "Landlord", "", kCheckTypeUid, 123, ""},
      {"DEBIT", "0042", "SHOP 42", "", kCheckTypeUid, 42, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.checkNumber + " " + c.name);
    const std::string fitId = "K" + std::to_string(n++);
    ASSERT_EQ(account.ImportDownloadedTransaction("20261210", "-9.00", c.type, c.checkNumber, c.name, c.memo,
                                                  fitId.c_str()),
              0);
    const CTransaction* t = Last();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTypeId(), c.expectedType);
    EXPECT_EQ(t->GetCheckNumber(), c.expectedNumber);
    EXPECT_STREQ(t->GetMemo(), c.expectedMemo);
  }
}

TEST_F(DownloadTest, NumberTextsAndDecimalMarks) {
  EXPECT_TRUE(IsPositiveNumberText("1042"));
  EXPECT_TRUE(IsPositiveNumberText("007"));
  // Each text fails for its own reason: nothing to read, no digit other than zero, a letter, a
  // sign, or a leading space. Not even one foreign character is skipped.
  for (const char* text : {"", "0", "000", "12a", "-5", " 5"}) EXPECT_FALSE(IsPositiveNumberText(text)) << text;
  EXPECT_FALSE(IsPositiveNumberText(nullptr));
  // The parser keeps the sign and counts in hundredths, so "12" is 1200. The sign is dropped
  // later, when the transaction is made and its type has been chosen from it.
  EXPECT_EQ(CKVAccount::ParseDownloadedAmount("-0,29"), -29);
  EXPECT_EQ(CKVAccount::ParseDownloadedAmount("12"), 1200);
  EXPECT_EQ(CKVAccount::ParseDownloadedAmount(nullptr), 0);
}

TEST_F(DownloadTest, AStatementDownloadedTwiceAddsNothing) {
  // A FITID longer than the record keeps is known by what it keeps.
  const std::string longId(CTransaction::kFitIdSize + 40, 'L');
  // A list of its own, so the count below shows what the first download stored, apart from the
  // fixture's list.
  CKVTxnList collected;
  account.BeginDownload(&collected);
  ASSERT_EQ(Download("-10.00", "DEBIT", "A1"), 0);
  ASSERT_EQ(Download("25.00", "CREDIT", "A2"), 0);
  // A zero amount leaves the balance alone, so the long FITID can be tested without changing the
  // sums below.
  ASSERT_EQ(Download("-0.00", "DEBIT", longId.c_str()), 0);
  EXPECT_EQ(collected.GetCount(), 3);
  // Starting again empties the set of FITIDs kept for this download. The second round must
  // therefore recognise them from the register, where the long one is stored cut to kFitIdSize - 1
  // characters; the incoming text is cut the same way before comparing.
  account.BeginDownload(nullptr);
  ASSERT_EQ(Download("-10.00", "DEBIT", "A1"), 0);
  ASSERT_EQ(Download("25.00", "CREDIT", "A2"), 0);
  ASSERT_EQ(Download("-0.00", "DEBIT", longId.c_str()), 0);
  EXPECT_EQ(account.GetTransactionCount(0), 3);
  EXPECT_TRUE(account.ContainsFitId("A1"));
  EXPECT_FALSE(account.ContainsFitId("a1")) << "case-sensitive";
  CheckAccount(account, "twice");
  // -1000 + 2500 + 0 = 1500. The cleared balance agrees because downloads are stored as cleared.
  EXPECT_EQ(account.GetCurrentBalance(), 1500);
  EXPECT_EQ(account.GetClearedBalance(), 1500);
}

// A FITID repeated within one download keeps the first transaction and is
// counted; one from an earlier download is not.
TEST_F(DownloadTest, AFitIdRepeatedInOneDownloadIsCounted) {
  ASSERT_EQ(Download("-10.00", "DEBIT", "R1"), 0);
  account.BeginDownload(&stored);
  // R1 is found in the register, not in this download's set, so it is skipped without being
  // counted. As the register did not grow, it is not added to the set either.
  ASSERT_EQ(Download("-10.00", "DEBIT", "R1"), 0);
  ASSERT_EQ(Download("-20.00", "DEBIT", "R2"), 0);
  // R2 entered the set when it was stored a moment ago, so this call and the next return 0 before
  // any amount is parsed and raise the repeat counter by one each.
  ASSERT_EQ(Download("-99.00", "DEBIT", "R2"), 0);
  ASSERT_EQ(Download("-98.00", "DEBIT", "R2"), 0);
  ASSERT_EQ(Download("-5.00", "DEBIT", ""), 0);
  ASSERT_EQ(Download("-6.00", "DEBIT", ""), 0);
  EXPECT_EQ(account.GetRepeatedCount(), 2u);
  EXPECT_EQ(account.GetTransactionCount(0), 4);
  // The first transaction of each FITID counts: -1000 for R1, -2000 for R2, then -500 and -600 for
  // the two without a FITID.
  EXPECT_EQ(account.GetCurrentBalance(), -4100);
  account.EndDownload();
  account.BeginDownload(nullptr);
  EXPECT_EQ(account.GetRepeatedCount(), 0u);
}

// Hand-entered transactions have no FITID; a download without one is
// never taken for one of them.
TEST_F(DownloadTest, AnEmptyFitIdIsNeverADuplicate) {
  // The date lies 100 weeks back, far outside the matching window, so matching cannot interfere
  // with what is tested here.
  Entered(999, day - 100 * kWeek, kDepositTypeUid);
  EXPECT_FALSE(account.ContainsFitId(""));
  ASSERT_EQ(Download("-10.00", "DEBIT", ""), 0);
  ASSERT_EQ(Download("-11.00", "DEBIT", ""), 0);
  EXPECT_EQ(account.GetTransactionCount(6), 2);
  CheckAccount(account, "empty FITIDs");
}

// Each row changes one thing about an entered transaction and imports the same 12.50 debit, so a
// failure points at a single matching rule.
TEST_F(DownloadTest, MatchingWindowDirectionNumberAndAmount) {
  struct Case {
    const char* name;
    std::int64_t offset;
    ItemUid enteredType;
    std::uint32_t enteredNumber;
    std::int64_t enteredAmount;
    const char* trnType;
    const char* checkNumber;
    bool matched;
  };
  // The window includes both ends: 604800 seconds away still matches, 604801 does not. The cast
  // matters because negating the unsigned kWeek would wrap to 4294362496 instead of giving
  // -604800. A DEBIT with number 1042 becomes a check, which is why it does not fit an entered
  // withdrawal, while POS becomes a withdrawal and may fit a charge.
  const Case cases[] = {
      {"seven days before", -static_cast<std::int64_t>(kWeek), kWithdrawalTypeUid, 0, 1250, "DEBIT", nullptr, true},
      {"seven days after", kWeek, kWithdrawalTypeUid, 0, 1250, "DEBIT", nullptr, true},
      {"a second more before", -static_cast<std::int64_t>(kWeek) - 1, kWithdrawalTypeUid, 0, 1250, "DEBIT", nullptr,
       false},
      {"a second more after", kWeek + 1, kWithdrawalTypeUid, 0, 1250, "DEBIT", nullptr, false},
      {"other amount", 0, kWithdrawalTypeUid, 0, 1251, "DEBIT", nullptr, false},
      {"other direction", 0, kDepositTypeUid, 0, 1250, "DEBIT", nullptr, false},
      {"check against a withdrawal", 0, kWithdrawalTypeUid, 0, 1250, "DEBIT", "1042", false},
      {"unnumbered against a check", 0, kCheckTypeUid, 1042, 1250, "DEBIT", nullptr, false},
      {"same check", 0, kCheckTypeUid, 1042, 1250, "CHECK", "1042", true},
      {"other check", 0, kCheckTypeUid, 1043, 1250, "CHECK", "1042", false},
      {"charge against a withdrawal", 0, kChargeTypeUid, 0, 1250, "POS", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new account for each row keeps an unmatched transaction of one row from becoming a
    // candidate in the next, and lets every row use the same FITID.
    CKVAccount fresh(&data);
    auto* entered = new CTransaction();
    entered->SetAmount(c.enteredAmount);
    entered->SetDate(static_cast<std::uint32_t>(day + c.offset));
    entered->SetTypeId(c.enteredType);
    entered->SetCheckNumber(c.enteredNumber);
    ASSERT_EQ(fresh.InsertTransaction(entered), 0);
    fresh.BeginDownload(nullptr);
    ASSERT_EQ(fresh.ImportDownloadedTransaction("20261210120000", "-12.50", c.trnType, c.checkNumber, "X", nullptr,
                                                "M1"),
              0);
    // Reads the link from the entered side, which the import writes only once the download has
    // been placed in the register.
    EXPECT_EQ(!ItemUid::IsZero(entered->GetMatchedId()), c.matched);
    EXPECT_EQ(fresh.GetMatchedCount(), c.matched ? 1u : 0u);
    CheckAccount(fresh, c.name);
  }
}

TEST_F(DownloadTest, TheFirstFreeCandidateInRegisterOrderIsMatched) {
  // The two candidates lie one and two seconds before the download and fit equally well, so just
  // their place in the register decides between them.
  CTransaction* first = Entered(500, day - 2, kWithdrawalTypeUid);
  CTransaction* second = Entered(500, day - 1, kWithdrawalTypeUid);
  Entered(500, day, kWithdrawalTypeUid, 0, CTransaction::kReconciled);
  account.BeginDownload(&stored);
  ASSERT_EQ(Download("-5", "DEBIT", "B1"), 0);
  CTransaction* d1 = Last();
  EXPECT_EQ(d1->GetMatchedId(), first->GetId());
  EXPECT_EQ(first->GetMatchedId(), d1->GetId());
  EXPECT_TRUE(ItemUid::IsZero(second->GetMatchedId()));
  // Every import builds its matcher anew from the register. The first transaction now has a
  // matched id and is left out, so the second one is next in line.
  ASSERT_EQ(Download("-5", "DEBIT", "B2"), 0);
  EXPECT_EQ(second->GetMatchedId(), Last()->GetId()) << "the first is taken";
  ASSERT_EQ(Download("-5", "DEBIT", "B3"), 0);
  EXPECT_TRUE(ItemUid::IsZero(Last()->GetMatchedId())) << "reconciled and waiting ones are no candidates";
  EXPECT_EQ(account.GetMatchedCount(), 2u);
  CheckAccount(account, "three downloads");
}

TEST_F(DownloadTest, AcceptingHandsTheBankValuesToThePartner) {
  // An hour early, without a memo and with its own payee, so the test can tell which values come
  // from the bank and which stay.
  CTransaction* entered = Entered(1200, day - 3600, kWithdrawalTypeUid);
  account.BeginDownload(&stored);
  ASSERT_EQ(Download("-12.00", "DEBIT", "C1", nullptr, "SHOP 42", "20261210120000"), 0);
  CTransaction* matched = Last();
  ASSERT_EQ(Download("40.00", "CREDIT", "C2"), 0);
  CTransaction* plain = Last();
  ASSERT_EQ(account.GetTransactionCount(5), 2);
  ASSERT_EQ(account.GetMatchedCount(), 1u);

  // Acceptance finds the partner by the matched id, copies the bank's values into it, moves it to
  // the place its new date calls for, and removes the download. The counter drops because the
  // download has a FITID and a link.
  ASSERT_EQ(account.AcceptDownloaded(matched), 0);
  CheckAccount(account, "accepted the match");
  EXPECT_EQ(account.GetTransactionCount(5), 1);
  EXPECT_EQ(account.GetMatchedCount(), 0u);
  EXPECT_TRUE(matched->IsDeleted());
  EXPECT_EQ(entered->GetOrigin(), CTransaction::kAccepted);
  EXPECT_EQ(entered->GetStatus(), CTransaction::kCleared);
  EXPECT_STREQ(entered->GetFitId(), "C1");
  EXPECT_STREQ(entered->GetMemo(), "bank memo") << "an empty memo takes the bank's";
  EXPECT_EQ(entered->GetDate(), day);
  EXPECT_STREQ(entered->GetName(), "Entered");

  // With no partner there is nothing to merge: the download itself stays in the register and just
  // stops waiting.
  ASSERT_EQ(account.AcceptDownloaded(plain), 0);
  EXPECT_EQ(plain->GetOrigin(), CTransaction::kAccepted);
  EXPECT_FALSE(plain->IsDeleted());
  EXPECT_EQ(account.AcceptDownloaded(plain), 1) << "no longer waiting";
  EXPECT_EQ(account.AcceptDownloaded(nullptr), 1);
  CheckAccount(account, "accepted both");
  // The merged pair counts once, as the entered transaction: 4000 - 1200 = 2800. Counting the
  // removed download too would give 1600.
  EXPECT_EQ(account.GetCurrentBalance(), 4000 - 1200);
  EXPECT_EQ(account.GetClearedBalance(), 4000 - 1200);

  // Amount and date fit the entered transaction again, and an accepted origin does not rule it
  // out. What keeps it out is its matched id, which stays set after the merge.
  ASSERT_EQ(Download("-12.00", "DEBIT", "C3"), 0);
  EXPECT_TRUE(ItemUid::IsZero(Last()->GetMatchedId())) << "an accepted transaction is never matched again";
}

TEST_F(DownloadTest, AcceptAllTakesWhatTheFilterShows) {
  Entered(300, day, kWithdrawalTypeUid);
  account.BeginDownload(&stored);
  // D1 finds the entered 3.00, D2 finds nothing, and the third has no FITID, which gives one
  // merge, one plain acceptance and one row that filter 5 does not show.
  ASSERT_EQ(Download("-3", "DEBIT", "D1"), 0);
  ASSERT_EQ(Download("-4", "DEBIT", "D2"), 0);
  ASSERT_EQ(Download("-5", "DEBIT", ""), 0);
  account.SetRegisterFilter(5);
  account.AcceptAllDownloaded();
  CheckAccount(account, "accepted all downloads");
  EXPECT_EQ(account.GetTransactionCount(5), 0);
  EXPECT_EQ(account.GetTransactionCount(6), 1) << "the filter shows downloads with a FITID only";
  // Four rows became three, since D1 was merged into the entered transaction. The one without a
  // FITID is still waiting.
  EXPECT_EQ(account.GetTransactionCount(0), 3);
  EXPECT_EQ(account.GetMatchedCount(), 0u);
  account.SetRegisterFilter(0);
  account.AcceptAllDownloaded();
  EXPECT_EQ(account.GetTransactionCount(6), 0);
  CheckAccount(account, "accepted the rest");
}

// Links to a deleted partner are tolerated: the download is accepted as
// unmatched. An entered transaction whose download was deleted keeps its
// matched id and is no candidate: only one whose matched id is zero is.
TEST_F(DownloadTest, LinksToDeletedPartnersAreTolerated) {
  CTransaction* entered = Entered(700, day, kWithdrawalTypeUid);
  account.BeginDownload(&stored);
  ASSERT_EQ(Download("-7", "DEBIT", "E1"), 0);
  CTransaction* first = Last();
  ASSERT_EQ(entered->GetMatchedId(), first->GetId());
  ASSERT_EQ(account.DeleteTransaction(first, false), 0);
  ASSERT_EQ(Download("-7", "DEBIT", "E2"), 0);
  EXPECT_TRUE(ItemUid::IsZero(Last()->GetMatchedId())) << "the statement's way: a link to one gone";
  // The single matcher scans the register itself instead of using the statement's matcher, so the
  // rule about links to deleted transactions has to be checked on this path as well.
  ASSERT_EQ(account.MatchDownloaded(Last()), 0);
  EXPECT_TRUE(ItemUid::IsZero(Last()->GetMatchedId())) << "one at a time: a link to one gone";
  EXPECT_EQ(entered->GetMatchedId(), first->GetId());
  CTransaction* second = Last();
  // A proposal made by hand does not ask whether the partner is taken. It can therefore reuse an
  // entered transaction that automatic matching passes over because of an old link.
  ASSERT_EQ(account.ProposeMatch(second, entered), 0);
  ASSERT_EQ(account.DeleteTransaction(entered, false), 0);
  // The partner can no longer be found, so acceptance clears the link and keeps the download as a
  // transaction of its own. Deleting it here would lose the bank's transaction.
  ASSERT_EQ(account.AcceptDownloaded(second), 0);
  EXPECT_EQ(second->GetOrigin(), CTransaction::kAccepted);
  EXPECT_FALSE(second->IsDeleted());
  EXPECT_TRUE(ItemUid::IsZero(second->GetMatchedId()));
  CheckAccount(account, "partners deleted");
}

// A proposal taken by another entry, a download's and an import's alike,
// leaves the first without one, so no partner is merged twice; the
// partners point back as the matcher leaves them.
TEST_F(DownloadTest, AProposalMovesFromEveryWaitingEntry) {
  CTransaction* a = Entered(900, day, kWithdrawalTypeUid);
  // Sixty seconds later than the first, so the first download takes a and the next one is left
  // with b.
  CTransaction* b = Entered(900, day + 60, kWithdrawalTypeUid);
  CTransaction* reconciled = Entered(900, day, kWithdrawalTypeUid, 0, CTransaction::kReconciled);
  account.BeginDownload(&stored);
  ASSERT_EQ(Download("-9", "DEBIT", "P1"), 0);
  CTransaction* download = Last();
  ASSERT_EQ(download->GetMatchedId(), a->GetId());
  ASSERT_EQ(Download("-9", "DEBIT", ""), 0);  // an import's filter
  CTransaction* import = Last();
  ASSERT_EQ(import->GetMatchedId(), b->GetId());
  EXPECT_EQ(account.CountLiveProposals(5), 1);
  EXPECT_EQ(account.CountLiveProposals(6), 1);

  // One pass over the register frees both sides: the download loses its link because it waits on
  // a, and b loses its link because it still points at the import. The new pair is linked after
  // that pass.
  ASSERT_EQ(account.ProposeMatch(import, a), 0);
  EXPECT_EQ(import->GetMatchedId(), a->GetId());
  EXPECT_TRUE(ItemUid::IsZero(download->GetMatchedId())) << "taken by the import";
  EXPECT_EQ(a->GetMatchedId(), import->GetId());
  EXPECT_TRUE(ItemUid::IsZero(b->GetMatchedId())) << "the import's old partner is free again";
  EXPECT_EQ(account.CountLiveProposals(5), 0);

  // A null partner only undoes: a is the old partner and points back at the import, so both ends
  // are cleared.
  ASSERT_EQ(account.ProposeMatch(import, nullptr), 0);  // No Match
  EXPECT_TRUE(ItemUid::IsZero(import->GetMatchedId()));
  EXPECT_TRUE(ItemUid::IsZero(a->GetMatchedId()));

  struct Refused {
    CTransaction* entry;
    CTransaction* partner;
    const char* why;
  };
  // The checks run before any link is touched, so a refused call must leave the download without a
  // partner, as it was.
  const Refused refused[] = {{a, b, "the entry is not waiting"},
                             {download, import, "the partner is waiting"},
                             {download, download, "the entry itself"},
                             {download, reconciled, "a reconciled partner"},
                             {nullptr, a, "no entry"}};
  for (const Refused& r : refused) {
    EXPECT_EQ(account.ProposeMatch(r.entry, r.partner), 1) << r.why;
    EXPECT_TRUE(ItemUid::IsZero(download->GetMatchedId())) << r.why;
  }

  ASSERT_EQ(account.ProposeMatch(download, b), 0);
  ASSERT_EQ(account.DeleteTransaction(b, false), 0);
  // The download still has a matched id, but the count asks whether that id belongs to a live row,
  // and b is deleted.
  EXPECT_EQ(account.CountLiveProposals(5), 0) << "a partner that is gone";
  account.SetRegisterFilter(0);
  account.AcceptAllDownloaded();
  CheckAccount(account, "accepted after the changes");
  // The four are a, the reconciled one and the two downloads, both accepted without a partner; b
  // is deleted.
  EXPECT_EQ(account.GetTransactionCount(0), 4);
}

// A statement the account's file cannot hold is refused before anything
// of it is made: no transaction, count or learned payee name. Texts known
// already (a FITID in the register or repeated) take no room.
TEST_F(DownloadTest, AStatementTheFileCannotHoldIsRefusedWhole) {
  CTransaction* old = Entered(100, day, kDepositTypeUid);
  old->SetFitId("OLD");
  account.GetRegister().Reserve(CKVItemList::kMaxFileItems);
  while (account.GetRegister().GetNodeCount() < CKVItemList::kMaxFileItems - 3) Entered(100, day, kDepositTypeUid);
  // The payee is made from the FITID, so each new text would teach the look-up list a new name.
  // The refusal below can then be checked by the length of that list.
  const auto texts = [](std::vector<const char*> fitIds) {
    std::vector<DownloadedTransactionTexts> statement;
    for (const char* fitId : fitIds)
      statement.emplace_back("20261210", "-1.00", "DEBIT", nullptr, (std::string("SHOP ") + fitId).c_str(), nullptr,
                             fitId);
    return statement;
  };
  // OLD is in the register and the second N2 is a repeat, so N1, N2 and the text without a FITID
  // take exactly the three free places.
  ASSERT_EQ(account.ImportDownloadedStatement(texts({"OLD", "N1", "N2", "N2", ""})), 0) << "three new fill it";
  ASSERT_EQ(account.GetRegister().GetNodeCount(), CKVItemList::kMaxFileItems);
  EXPECT_EQ(account.GetRepeatedCount(), 1u);

  const std::int64_t balance = account.GetCurrentBalance();
  const int lookUps = LookUps().GetNodeCount();
  // N1 is known, which leaves N3 needing one place where there is none. The room check comes
  // before the look-up list is fetched or a transaction made, so the values saved above must not
  // move.
  EXPECT_EQ(account.ImportDownloadedStatement(texts({"N1", "N3"})), CKVAccount::kRegisterFull);
  EXPECT_EQ(account.ImportDownloadedTransaction("20261210", "-1.00", "DEBIT", nullptr, "SHOP N4", nullptr, "N4"),
            CKVAccount::kRegisterFull);
  EXPECT_EQ(account.GetRegister().GetNodeCount(), CKVItemList::kMaxFileItems);
  EXPECT_EQ(stored.GetCount(), 3);
  EXPECT_EQ(account.GetCurrentBalance(), balance);
  EXPECT_EQ(account.GetRepeatedCount(), 1u);
  EXPECT_EQ(LookUps().GetNodeCount(), lookUps) << "no name learned from a refused statement";
  account.BeginDownload(nullptr);
  // No text is new, so no room is needed and even a full register accepts the call. The second N2
  // is not counted, because the register is asked before the FITIDs this statement has brought.
  EXPECT_EQ(account.ImportDownloadedStatement(texts({"N1", "OLD", "N2", "N2"})), 0) << "nothing new: stored as it is";
  EXPECT_EQ(account.GetRepeatedCount(), 0u) << "downloaded before, not repeated";
}

// A register of entered transactions of a few amounts, kinds and dates
// (some reconciled, void or already matched) and a statement of the same
// mix: the import matches and places every download as matching and
// inserting them one after another does, in every sort order; also with
// a person's own numbered type and a type whose id sorts between it and
// "Check #".
TEST_F(DownloadTest, AStatementMatchesAndPlacesAsOneDownloadAfterAnother) {
  const ItemUid ownNumbered{{0x12, 0x34, 0, 0, 0, 0, 0xC0, 0x07}};
  const ItemUid between{{0x01, 0, 0, 0, 0, 0, 0x80, 0x05}};
  const ItemUid types[] = {kDepositTypeUid, kWithdrawalTypeUid, kCheckTypeUid, kAtmTypeUid, ownNumbered, between};
  const char* const trnTypes[] = {"CREDIT", "DEBIT", "CHECK", "ATM"};
  for (std::uint16_t sortKey = 0; sortKey < 9; ++sortKey) {
    for (const bool ascending : {true, false}) {
      SCOPED_TRACE(std::to_string(sortKey) + (ascending ? " ascending" : " descending"));
      // Each pair of sort key and direction gets its own seed, 0 to 17, so a failing mix can be
      // repeated exactly.
      std::mt19937 random(sortKey * 2 + ascending);
      CKVAccount batch{&data};
      CKVAccount oneByOne{&data};
      for (CKVAccount* a : {&batch, &oneByOne}) {
        a->SetSortKey(sortKey);
        a->SetSortAscending(ascending);
      }
      std::vector<CTransaction*> entered[2];
      // Four amounts, three numbers and forty half-day steps for 300 rows make equal sort keys and
      // competing candidates frequent, which is where order mistakes would show. The values are
      // drawn before the inner loop so both accounts receive the same ones.
      for (int i = 0; i < 300; ++i) {
        const ItemUid type = types[random() % std::size(types)];
        const std::int64_t amount = 100 * static_cast<std::int64_t>(1 + random() % 4);
        const std::uint32_t date = day + static_cast<std::uint32_t>(random() % 40) * 86400 / 2;
        const std::uint32_t number = 1 + random() % 3;
        const std::uint8_t status = static_cast<std::uint8_t>(random() % 7 == 0 ? 1 + random() % 3 : 0);
        const bool taken = random() % 9 == 0;
        for (int side = 0; side < 2; ++side) {
          auto* t = new CTransaction();
          t->SetAmount(amount);
          t->SetDate(date);
          t->SetTypeId(type);
          t->SetCheckNumber(number);
          t->SetPayee(("E" + std::to_string(i)).c_str());
          t->SetStatus(status);
          // Any id that is not zero marks a transaction as taken. Its own id serves here, without
          // needing a second transaction.
          if (taken) t->SetMatchedId(t->GetId());
          ASSERT_EQ((side == 0 ? batch : oneByOne).InsertTransaction(t), 0);
          entered[side].push_back(t);
        }
      }
      std::vector<DownloadedTransactionTexts> statement;
      for (int i = 0; i < 400; ++i) {
        const int kind = static_cast<int>(random() % 4);
        const std::string amount = (kind == 0 ? "" : "-") + std::to_string(1 + random() % 4) + ".00";
        const std::string date = "202612" + std::to_string(10 + random() % 20) + "120000";
        const std::string number = std::to_string(1 + random() % 3);
        // 400 texts share 380 possible FITIDs, so at least 20 are repeats that the statement
        // import has to drop.
        const std::string fitId = "F" + std::to_string(random() % 380);
        statement.emplace_back(date.c_str(), amount.c_str(), trnTypes[kind], number.c_str(), "BANK", nullptr,
                               fitId.c_str());
      }
      CKVTxnList downloads;
      batch.BeginDownload(&downloads);
      ASSERT_EQ(batch.ImportDownloadedStatement(statement), 0);
      // Guards the comparison below: without a fair number of matches, two registers without links
      // would agree and prove little.
      ASSERT_GT(batch.GetMatchedCount(), 20u);
      oneByOne.BeginDownload(nullptr);
      // Walks the downloads in statement order and copies them without their links. Each copy is
      // matched before it is inserted, and its partner is marked at once, so the next copy sees it
      // as taken, as the statement's matcher does.
      for (CTransaction* d : downloads.Live()) {
        auto* copy = new CTransaction();
        copy->SetDate(d->GetDate());
        copy->SetAmount(d->GetAmount());
        copy->SetTypeId(d->GetTypeId());
        copy->SetCheckNumber(d->GetCheckNumber());
        copy->SetPayee(d->GetName());
        copy->SetStatus(d->GetStatus());
        copy->SetOrigin(d->GetOrigin());
        copy->SetFitId(d->GetFitId());
        ASSERT_EQ(oneByOne.MatchDownloaded(copy), 0);
        ASSERT_EQ(oneByOne.InsertTransaction(copy), 0);
      }
      // Rows by their label: the entered transaction's payee or the FITID,
      // each with the label of its partner.
      const auto rows = [](const CKVAccount& a) {
        // The two accounts hold separate objects with ids of their own, so rows are compared by
        // labels that are the same on both sides. A link that leads to no live row becomes an
        // empty label.
        std::map<std::uint64_t, std::string> labels;
        const auto key = [](const ItemUid& id) {
          std::uint64_t k = 0;
          std::memcpy(&k, id.bytes, sizeof k);
          return k;
        };
        for (const CTransaction* t : a.GetRegister().Live())
          labels[key(t->GetId())] = *t->GetFitId() != '\0' ? t->GetFitId() : t->GetName();
        std::vector<std::string> out;
        for (const CTransaction* t : a.GetRegister().Live()) {
          const auto partner = labels.find(key(t->GetMatchedId()));
          out.push_back(labels[key(t->GetId())] + "=" + (partner != labels.end() ? partner->second : ""));
        }
        return out;
      };
      // Comparing the vectors checks order and pairing together, including that a download lands
      // after entered rows with an equal key.
      EXPECT_EQ(rows(batch), rows(oneByOne));
      EXPECT_EQ(batch.GetCurrentBalance(), oneByOne.GetCurrentBalance());
      CheckAccount(batch, "batch");
    }
  }
}

TEST_F(DownloadTest, PayeeLookUpsNameAndLearnDownloadedNames) {
  LookUps().Add("ACME CORP 0042", "Acme");
  LookUps().Add("CORNER SHOP", "");
  const int entries = LookUps().GetCount();
  ASSERT_EQ(Download("-1", "DEBIT", "P1", nullptr, "ACME CORP 0042"), 0);
  EXPECT_STREQ(Last()->GetName(), "Acme");
  EXPECT_EQ(Last()->GetPayeeLookupId(), LookUps().FindByDownloadedName("ACME CORP 0042")->GetUid());
  // The entry exists but names no payee, so the bank's text stays as the name and the list does
  // not grow.
  ASSERT_EQ(Download("-2", "DEBIT", "P2", nullptr, "CORNER SHOP"), 0);
  EXPECT_STREQ(Last()->GetName(), "CORNER SHOP");
  EXPECT_EQ(LookUps().GetCount(), entries) << "the entry is reused";
  // The first import adds the name to the list; the second, a separate call with its own index,
  // must find it there.
  ASSERT_EQ(Download("-3", "DEBIT", "P3", nullptr, "NEW PLACE"), 0);
  ASSERT_EQ(Download("-4", "DEBIT", "P4", nullptr, "NEW PLACE"), 0);
  EXPECT_EQ(LookUps().GetCount(), entries + 1) << "one entry per new name";
  ASSERT_EQ(Download("-5", "CHECK", "P5", "12", "ACME CORP 0042"), 0);
  EXPECT_STREQ(Last()->GetName(), "ACME CORP 0042") << "checks keep the bank's text";
  EXPECT_TRUE(ItemUid::IsZero(Last()->GetPayeeLookupId()));
}

// A look-up list as long as its file can hold learns no more names: the
// download keeps the bank's text, known names are still looked up, and the
// list is saved.
TEST_F(DownloadTest, AFullLookUpListLearnsNoMoreNames) {
  koravel::RegisterStringTable();
  ASSERT_EQ(0, data.Open("\\My Documents\\Data\\"));
  LookUps().Reserve(CKVItemList::kMaxFileItems);
  // Starting at 1 adds one entry fewer than the file can hold, which leaves room for exactly one
  // name to be learned.
  for (std::uint32_t i = 1; i < CKVItemList::kMaxFileItems; ++i)
    ASSERT_NE(nullptr, LookUps().Add(("NAME " + std::to_string(i)).c_str(), ""));
  ASSERT_EQ(Download("-1", "DEBIT", "P1", nullptr, "THE LAST ONE"), 0);
  EXPECT_FALSE(ItemUid::IsZero(Last()->GetPayeeLookupId())) << "the last name the file holds is learned";
  ASSERT_EQ(CKVItemList::kMaxFileItems, LookUps().GetNodeCount());

  // Nothing can be learned, so naming stops after the bank's text has been set and no look-up id
  // is stored. The import itself still succeeds.
  ASSERT_EQ(Download("-2", "DEBIT", "P2", nullptr, "ONE TOO MANY"), 0);
  EXPECT_STREQ(Last()->GetName(), "ONE TOO MANY");
  EXPECT_TRUE(ItemUid::IsZero(Last()->GetPayeeLookupId()));
  EXPECT_EQ(CKVItemList::kMaxFileItems, LookUps().GetNodeCount());
  ASSERT_EQ(Download("-3", "DEBIT", "P3", nullptr, "NAME 7"), 0);
  EXPECT_EQ(Last()->GetPayeeLookupId(), LookUps().FindByDownloadedName("NAME 7")->GetUid());
  EXPECT_EQ(0, data.SaveAll());
}

TEST_F(DownloadTest, AFreshAccountTakesTheLedgerBalance) {
  account.BeginDownload(nullptr);
  EXPECT_TRUE(account.IsFresh());
  // The comma is read as the decimal mark, giving 123456. With no transactions in the account, the
  // whole amount becomes the opening balance.
  ASSERT_EQ(account.SetDownloadedBalance("1234,56"), 0);
  EXPECT_EQ(account.GetClearedBalance(), 123456);
  EXPECT_EQ(account.GetOpeningBalance(), 123456);
  CheckAccount(account, "fresh");

  // Its opening balance is zero as well, but one transaction in the register is enough to make it
  // not fresh. The ledger balance is then ignored, although the call still returns 0.
  CKVAccount used(&data);
  auto* t = new CTransaction();
  t->SetAmount(100);
  ASSERT_EQ(used.InsertTransaction(t), 0);
  used.BeginDownload(nullptr);
  EXPECT_FALSE(used.IsFresh());
  used.SetDownloadedBalance("500.00");
  EXPECT_EQ(used.GetClearedBalance(), 0);
  EXPECT_EQ(used.GetOpeningBalance(), 0);
}

TEST_F(DownloadTest, ImportedTransactionsMoveAsWaitingImports) {
  CTransaction* entered = Entered(900, day, kWithdrawalTypeUid);
  CTransaction* earlier = Entered(900, day - 60, kWithdrawalTypeUid);
  auto source = std::make_unique<CKVAccount>(&data);
  ItemUid foreignAccount = {{1, 2, 3, 4, 5, 6, 7, 8}};
  std::vector<CTransaction*> moved;
  // Two of the three fit the entered 900s and the 150 fits neither, so both entered transactions
  // are used and one import stays unmatched.
  for (std::int64_t amount : {900, 150, 900}) {
    auto* t = new CTransaction();
    t->SetAmount(amount);
    t->SetDate(day + 60);
    t->SetTypeId(kWithdrawalTypeUid);
    t->SetFitId("OLD");
    t->SetCategoryId(foreignAccount);
    t->SetTransferLink(ItemUid{{9, 9, 9, 9, 9, 9, 9, 9}});
    ASSERT_EQ(source->InsertTransaction(t), 0);
    moved.push_back(t);
  }
  const ItemUid oldId = moved[0]->GetId();
  ASSERT_EQ(account.ImportTransactionsFrom(source.get()), 0);
  EXPECT_EQ(source->GetTransactionCount(0), 0);
  source.reset();  // frees none of the moved transactions
  EXPECT_EQ(account.GetTransactionCount(6), 3);
  for (CTransaction* t : moved) {
    EXPECT_EQ(t->GetOrigin(), CTransaction::kWaiting);
    EXPECT_EQ(t->GetStatus(), CTransaction::kCleared);
    EXPECT_STREQ(t->GetFitId(), "");
    EXPECT_TRUE(ItemUid::IsZero(t->GetTransferLink())) << "links of the other data set are dropped";
  }
  EXPECT_FALSE(moved[0]->GetId() == oldId);
  // Imports are matched in the order they are moved: the first 900 takes the earlier transaction
  // and the third takes the other, because the matcher remembers which partners it gave out.
  EXPECT_EQ(earlier->GetMatchedId(), moved[0]->GetId()) << "the first in register order";
  EXPECT_EQ(entered->GetMatchedId(), moved[2]->GetId());
  EXPECT_TRUE(ItemUid::IsZero(moved[1]->GetMatchedId()));
  EXPECT_EQ(account.GetMatchedCount(), 0u) << "imports leave the count";
  EXPECT_EQ(account.ImportTransactionsFrom(nullptr), 1);
  CheckAccount(account, "imported");
}

}  // namespace
