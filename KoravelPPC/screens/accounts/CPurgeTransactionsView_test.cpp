/*
 * Drives the purge view through a headless host, with scripted answers in place of a user at the
 * message box. The fixture fixes the clock, fills one account with five deposits and opens its
 * register, from where Open reaches the view. The tests then send menu commands and compare the
 * payees left, the balances and the current view. The last test builds its own host for each
 * screen size and looks at pixels instead.
 */
#include "screens/accounts/CPurgeTransactionsView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/DateUtils.h"
#include "platform/test_hooks.h"
#include "testing/KVViewTestHost.h"

namespace {

namespace pt = platform::headless;
using kv_test::KVViewTestHost;

PalmDateTime At(int day, int hour) {
  // The casts are needed because brace initialisation refuses to narrow an int.
  return FieldsToPalmDateTime(
      PalmDateTimeFields{0, 0, static_cast<std::uint16_t>(hour), static_cast<std::uint16_t>(day), 3, 2026});
}

// Checking opens at 10.00; on March 13, 15:00, it holds an uncleared, a
// cleared, a reconciled and a void deposit of earlier days and an
// uncleared one of this morning.
class PurgeTransactionsViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::test::SetTimeZone("UTC");
    // The third field is the weekday, 5 for Friday; the day of the month is the 13 after it.
    platform::test::SetFixedSystemTime(SYSTEMTIME{2026, 3, 5, 13, 15, 0, 0, 0});
    host_.StartOnData({kAccountsSummaryView, kRegisterView});
    checking_ = KVViewTestHost::Account("Checking");
    checking_->SetOpeningBalance(1000);
    // Each amount is twice the one before, so a balance shows which deposits went into it: 1700
    // can only be the opening 1000 plus 100, 200 and 400.
    Add("uncleared", At(2, 9), 100, CTransaction::kUncleared);
    Add("cleared", At(3, 9), 200, CTransaction::kCleared);
    Add("reconciled", At(4, 9), 400, CTransaction::kReconciled);
    Add("void", At(5, 9), 800, CTransaction::kVoid);
    Add("this morning", At(13, 8), 1600, CTransaction::kUncleared);
    checking_->RecalcBalances();
    // The purge view takes its account from the model's current one, so this has to be set before
    // any view for it opens.
    CKVModel::GetInstance().SetCurrentAccountIndex(KVViewTestHost::IndexOf("Checking"));
    host_.Navigate(kOpenAccountEvent);
  }
  // Without this the fixed time would carry over into later tests.
  void TearDown() override { platform::test::SetFixedSystemTime(std::nullopt); }

  void Add(const char* payee, PalmDateTime date, std::int64_t amount, std::uint8_t status) {
    auto* t = new CTransaction();
    t->SetPayee(payee);
    t->SetDate(date);
    t->SetTypeId(kDepositTypeUid);
    t->SetAmount(amount);
    t->SetStatus(status);
    // A failed ASSERT leaves only this function, and it compiles only because the function returns
    // void.
    ASSERT_EQ(0, checking_->AddTransaction(t));
  }
  CPurgeTransactionsView& Open() {
    host_.Navigate(kRegisterPurgeCommand);
    // EXPECT rather than ASSERT, since this function returns a value.
    EXPECT_EQ(kPurgeTransactionsView, host_.CurrentView());
    return *CPurgeTransactionsView::PeekInstance();
  }
  // A set is enough because the five payees differ, so its size is also the number of transactions
  // left.
  std::set<std::string> Left() const {
    std::set<std::string> payees;
    for (const CTransaction* t : checking_->GetRegister().Live()) payees.insert(t->GetName());
    return payees;
  }

  KVViewTestHost host_;
  CKVAccount* checking_ = nullptr;
};

struct PurgeCase {
  const char* name;
  PurgeField choice;
  int day;  // of the picker, for the first choice
  std::set<std::string> left;
  // Both balances are those expected after the purge, in cents.
  std::int64_t opening;
  std::int64_t cleared;
};

class PurgeChoiceTest : public PurgeTransactionsViewTest, public ::testing::WithParamInterface<PurgeCase> {};

TEST_P(PurgeChoiceTest, YesPurgesTheChosenKindAndKeepsTheBalance) {
  const PurgeCase& c = GetParam();
  // Taken before the purge, to show that the purged amounts move into the opening balance and the
  // current one does not change.
  const std::int64_t current = checking_->GetCurrentBalance();
  CPurgeTransactionsView& view = Open();
  EXPECT_EQ(view.GetField(kPurgeBeforeField), GetFocus());
  // BM_SETCHECK does not clear the other radios as a tap would, so the first is unchecked by hand.
  if (c.choice != kPurgeBeforeField) {
    SendMessageW(view.GetField(kPurgeBeforeField), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(view.GetField(c.choice), BM_SETCHECK, BST_CHECKED, 0);
  }
  SYSTEMTIME day{2026, 3, 0, static_cast<WORD>(c.day), 16, 0, 0, 0};
  SendMessageW(view.GetField(kPurgeDateField), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
  pt::ClearModalRecords();
  // The message box runs inside Command, so its answer must be waiting beforehand; clearing the
  // records first lets the count below cover this one question.
  pt::ScriptModalAnswer(IDYES);
  host_.Command(kPurgeConfirmCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  EXPECT_EQ(1, KVViewTestHost::Shown(u"This action will permanently delete all the specified transactions. Are "
                                     u"you sure you want to do this?"));
  EXPECT_EQ(c.left, Left());
  EXPECT_EQ(current, checking_->GetCurrentBalance());
  EXPECT_EQ(c.opening, checking_->GetOpeningBalance());
  EXPECT_EQ(c.cleared, checking_->GetClearedBalance());
}

// The opening balance starts at 1000 and takes in what is purged. Both dated cases remove 100, 200
// and 400, which gives 1700, and with nothing cleared left the cleared balance is the same.
// Cleared takes the reconciled deposit too: 1000 + 200 + 400 = 1600. Reconciled takes only the
// 400, and the 200 still cleared brings 1400 up to 1600.
INSTANTIATE_TEST_SUITE_P(
    Choices, PurgeChoiceTest,
    ::testing::Values(
        // Before today, shown at 16:00: this morning's transaction stays.
        PurgeCase{"BeforeToday", kPurgeBeforeField, 13, {"this morning"}, 1700, 1700},
        // A void one leaves the opening balance as it was.
        PurgeCase{"BeforeTheFifth", kPurgeBeforeField, 5, {"void", "this morning"}, 1700, 1700},
        PurgeCase{"Cleared", kPurgeClearedField, 13, {"uncleared", "void", "this morning"}, 1600, 1600},
        PurgeCase{"Reconciled", kPurgeReconciledField, 13, {"uncleared", "cleared", "void", "this morning"}, 1400,
                  1600}),
    [](const ::testing::TestParamInfo<PurgeCase>& info) { return std::string(info.param.name); });

TEST_F(PurgeTransactionsViewTest, ADayTypedPastWhatTheFilesHoldPurgesAllBeforeTheirLastDay) {
  CPurgeTransactionsView& view = Open();
  KVViewTestHost::TapControl(view.GetField(kPurgeDateField), 2);
  // Types 12, 31 and 9999, with the right arrow moving on to the next part of the date. If so late
  // a day wrapped round to an early one, deposits would be left.
  for (UINT key : {UINT('1'), UINT('2'), UINT(VK_RIGHT), UINT('3'), UINT('1'), UINT(VK_RIGHT), UINT('9'), UINT('9'),
                   UINT('9'), UINT('9')})
    pt::PressKey(key);
  pt::ScriptModalAnswer(IDYES);
  host_.Command(kPurgeConfirmCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  EXPECT_TRUE(Left().empty());
}

TEST_F(PurgeTransactionsViewTest, NoStaysAndCancelGoesBackWithoutAQuestion) {
  Open();
  pt::ClearModalRecords();
  pt::ScriptModalAnswer(IDNO);
  host_.Command(kPurgeConfirmCommand);
  EXPECT_EQ(kPurgeTransactionsView, host_.CurrentView());
  EXPECT_EQ(5u, Left().size());
  host_.Command(kPurgeCancelCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  // The one record is the declined question, so cancelling added none.
  EXPECT_EQ(1u, pt::ModalRecords().size());
  EXPECT_EQ(5u, Left().size());
}

// Each choice's text ends inside its button at every size: no ink in the
// button's last columns, where a text cut at the edge would show.
TEST(PurgeChoices, TextsShowWhole) {
  for (const char* screen : {"240x320@96", "480x640@192", "240x240@96", "480x480@192"}) {
    SCOPED_TRACE(screen);
    KVViewTestHost host(screen);
    host.StartOnData({kAccountsSummaryView, kRegisterView});
    CKVModel::GetInstance().SetCurrentAccountIndex(KVViewTestHost::IndexOf("Checking"));
    host.Navigate(kOpenAccountEvent);
    host.Navigate(kRegisterPurgeCommand);
    ASSERT_NE(nullptr, CPurgeTransactionsView::PeekInstance());
    // 1 on the screens 240 wide and 2 on those 480 wide, so the strip checked is 3 or 6 pixels.
    const int s = GetSystemMetrics(SM_CXSCREEN) / 240;
    for (PurgeField field : {kPurgeBeforeField, kPurgeClearedField, kPurgeReconciledField}) {
      RECT box{};
      GetWindowRect(CPurgeTransactionsView::PeekInstance()->GetField(field), &box);
      int ink = 0;
      for (int x = box.right - 3 * s; x < box.right; ++x)
        for (int y = box.top; y < box.bottom; ++y) {
          const COLORREF c = pt::ScreenPixel(x, y);
          // A pixel counts as ink when its channels add up to less than 384, darker than a middle
          // grey.
          ink += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
        }
      EXPECT_EQ(0, ink) << field;
    }
    host.KeepPictureOnFailure(std::string("purge-") + screen);
  }
}

}  // namespace
