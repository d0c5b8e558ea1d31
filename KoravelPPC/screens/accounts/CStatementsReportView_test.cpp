#include "screens/accounts/CStatementsReportView.h"

#include <gtest/gtest.h>

#include <numeric>

#include <algorithm>
#include <initializer_list>

#include <memory>

#include "model/CKVPreferences.h"
#include "model/CTransaction.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVViewCommands.h"
#include "screens/ReviewPosition.h"
#include "screens/accounts/CFindResultsView.h"
#include "screens/online/CKVOnlineProgressDlg.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

// These are replaced for the whole fixture. A test that leaves for another view adds it with
// StandInFor before the step that goes there.
const std::vector<ViewId> kStandIns = {kAccountsSummaryView, kChooseIconView, kOnlineSetupView};

// Open uses this index both as the current account and as the event's argument, so that account_
// and the register on screen are the same account.
constexpr int kChecking = 1;

class RegisterViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data has to be loaded before account_ is looked up in it. The pointer belongs to that
    // data and has to be looked up again after a restart.
    host_.StartOnData(kStandIns);
    account_ = KVViewTestHost::Data().GetAccount(kChecking);
    ASSERT_NE(nullptr, account_);
    account_->SetOpeningBalance(10000);
  }
  // The sign of the amount chooses the type, and only the magnitude is stored: -2500 becomes a
  // withdrawal of 2500, 1000 a deposit of 1000. The new transaction is handed to the account, and
  // the tests never delete it.
  CTransaction* Add(std::int64_t amount, const char* payee, std::uint8_t status,
                    std::uint8_t origin = CTransaction::kEntered, const char* fitId = "") {
    auto* t = new CTransaction();
    // One day, 86400 seconds, lies between calls: the first transaction gets 3900000000, the
    // second 3900086400. Order of adding is therefore date order, which lets tests name rows by
    // the order of their Add calls.
    t->SetDate(3'900'000'000u + 86400u * static_cast<std::uint32_t>(added_++));
    t->SetTypeId(amount < 0 ? kWithdrawalTypeUid : kDepositTypeUid);
    t->SetAmount(amount < 0 ? -amount : amount);
    t->SetPayee(payee);
    t->SetStatus(status);
    t->SetOrigin(origin);
    t->SetFitId(fitId);
    account_->InsertTransaction(t);
    return t;
  }
  // Transactions meant to be in the list at opening have to be added first. The check inside is an
  // EXPECT, since a gtest ASSERT cannot be used in a function that returns a value; callers
  // therefore test the pointer for null themselves.
  CStatementsReportView* Open() {
    CKVModel::GetInstance().SetCurrentAccountIndex(kChecking);
    host_.Navigate(kOpenAccountEvent, kChecking);
    EXPECT_EQ(kRegisterView, host_.CurrentView());
    return CStatementsReportView::PeekInstance();
  }
  // The profile shows the register's columns of these setters, no others.
  static void ShowOnly(std::initializer_list<bool (CKVPreferences::*)(bool)> shown) {
    // Columns not named are switched off explicitly, so the result does not depend on what the
    // profile showed before.
    CKVPreferences* settings = KVSettingsRecords::Current();
    ASSERT_NE(nullptr, settings);
    for (auto column : {&CKVPreferences::SetClearColumn, &CKVPreferences::SetIconColumn,
                        &CKVPreferences::SetDateColumn, &CKVPreferences::SetAccTypeColumn,
                        &CKVPreferences::SetPayeeColumn, &CKVPreferences::SetCategoryColumn,
                        &CKVPreferences::SetClassColumn, &CKVPreferences::SetMemoColumn,
                        &CKVPreferences::SetAmountColumn, &CKVPreferences::SetBalanceColumn})
      (settings->*column)(std::find(shown.begin(), shown.end(), column) != shown.end());
  }
  // A stylus tap on the status box of a row, or `fromLeft` pixels into it.
  void TapStatus(CStatementsReportView& view, int row, int fromLeft = 4) {
    // LVM_GETITEMRECT reads from the left member which part of the item is wanted, so it has to be
    // set before the message is sent; the call then overwrites it with the real edge.
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    SendMessageW(view.GetList(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    // The rectangle is in the list's client coordinates, while the tap takes screen coordinates,
    // hence the conversion. The vertical middle keeps the tap clear of the neighbouring rows.
    POINT point{bounds.left + fromLeft, (bounds.top + bounds.bottom) / 2};
    ClientToScreen(view.GetList(), &point);
    pt::Tap(point.x, point.y);
  }
  // A tap on a row's texts, right of its status box.
  void TapRow(CStatementsReportView& view, int row) {
    // Column 0 is the status box, so its width plus 20 pixels lands in the next columns and does
    // not toggle the status.
    TapStatus(view, row, view.Pane().ListControl().ColumnWidth(0) + 20);
  }

  KVViewTestHost host_;
  CKVAccount* account_ = nullptr;
  int added_ = 0;
};

// Four amounts with four different statuses tell the sums apart: 2500 reconciled, 700 cleared, 300
// uncleared and 900 void, which counts in no balance. The full balance is 10000 - 3500 = 6500 and
// the cleared one 10000 - 3200 = 6800.
TEST_F(RegisterViewTest, FooterAndBalanceKindFollowTheFilter) {
  Add(-2500, "Rent", CTransaction::kReconciled);
  Add(-700, "Shop", CTransaction::kCleared);
  Add(-300, "Cafe", CTransaction::kUncleared);
  Add(-900, "Gone", CTransaction::kVoid);
  account_->RecalcBalances();
  CStatementsReportView* view = Open();
  ASSERT_NE(nullptr, view);
  struct Step {
    // The getter is kept instead of a window handle, so one table can act on either drop-down.
    HWND (CStatementsReportView::*combo)() const;
    int item;
    std::int64_t footer;
    int kind;
    bool kindsEnabled;
    int rows;
  };
  // The steps build on each other. The first leaves the kind at cleared, so the second also proves
  // that a filter sets it back to 0 and disables the choice. Uncleared leaves out the opening
  // balance and shows two rows, because the void one is listed there too but adds nothing to the
  // -300.
  const Step steps[] = {
      {&CStatementsReportView::GetBalanceCombo, 1, 10000 - 3200, 1, true, 4},  // Cleared:
      {&CStatementsReportView::GetFilterCombo, 1, 10000 - 2500, 0, false, 1},  // Reconciled
      {&CStatementsReportView::GetFilterCombo, 4, -300, 0, false, 2},          // Uncleared
      {&CStatementsReportView::GetFilterCombo, 0, 10000 - 3500, 0, true, 4},   // All
  };
  for (const Step& step : steps) {
    KVViewTestHost::Choose((view->*step.combo)(), step.item);
    EXPECT_EQ(step.footer, view->GetFooterBalance()) << step.item;
    EXPECT_EQ(step.kind, view->GetBalanceKind()) << step.item;
    EXPECT_EQ(step.kind, SendMessageW(view->GetBalanceCombo(), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(step.kindsEnabled, IsWindowEnabled(view->GetBalanceCombo()) != FALSE) << step.item;
    EXPECT_EQ(step.rows, view->Pane().RowCount()) << step.item;
  }
  // The last step chose All, so the stored filter must be back at 0 and not at one of the filters
  // tried before.
  EXPECT_EQ(0u, KVSettingsRecords::Current()->GetTransactionFilter());
}

TEST_F(RegisterViewTest, AStatusTapKeepsTheClearedBalanceAndLeavesTheUnclearedFilterAtOnce) {
  Add(-700, "Shop", CTransaction::kUncleared);
  Add(-300, "Cafe", CTransaction::kUncleared);
  account_->RecalcBalances();
  CStatementsReportView* view = Open();
  ASSERT_NE(nullptr, view);
  // With the cleared balance chosen the footer starts from 10000, as nothing is cleared yet. The
  // tap on Shop then has to take it to 9300 at once.
  KVViewTestHost::Choose(view->GetBalanceCombo(), 1);
  TapStatus(*view, 0);
  EXPECT_TRUE(view->Pane().Rows().IsCleared(0));
  EXPECT_EQ(10000 - 700, account_->GetClearedBalance()) << "the stored cleared balance follows";
  EXPECT_EQ(10000 - 700, view->GetFooterBalance());

  KVViewTestHost::Choose(view->GetFilterCombo(), 4);  // Uncleared: Cafe only
  ASSERT_EQ(1, view->Pane().RowCount());
  // Row 0 is now Cafe, because the filter has already taken the cleared Shop out.
  TapStatus(*view, 0);
  EXPECT_EQ(0, view->Pane().RowCount()) << "the cleared row left the list";
  // No selection is -1, so adding 1 gives 0. The selection must not go on pointing at the row that
  // has left.
  EXPECT_EQ(0, view->Pane().Selected() + 1);
  EXPECT_EQ(0, view->GetFooterBalance());
}

// A waiting transaction with a bank id counts as a download and one with an empty id as an import,
// which gives two and one here.
TEST_F(RegisterViewTest, UnacceptedDownloadsAndImportsAreOfferedOnce) {
  Add(1000, "Bank one", CTransaction::kUncleared, CTransaction::kWaiting, "F1");
  Add(2000, "Bank two", CTransaction::kUncleared, CTransaction::kWaiting, "F2");
  Add(3000, "Desk", CTransaction::kUncleared, CTransaction::kWaiting, "");
  account_->SetReviewPrompt(5, true);
  account_->SetReviewPrompt(6, true);
  // Opening the register raises both boxes before Open returns, so both answers must be waiting by
  // then. No keeps the register on screen, as Open expects.
  pt::ScriptModalAnswer(IDNO);
  pt::ScriptModalAnswer(IDNO);
  ASSERT_NE(nullptr, Open());
  std::vector<pt::ModalRecord> boxes = pt::ModalRecords();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(u"There are 2 unaccepted txns for this account.  Would you like to review them now?", boxes[0].text);
  EXPECT_EQ(u"There are 1 imported transactions for this account.  Would you like to review them now?",
            boxes[1].text);
  EXPECT_EQ(static_cast<UINT>(MB_ICONQUESTION), boxes[0].icon);

  // The records add up over the test, so a count that stays at 2 means the second opening asked
  // nothing.
  host_.Navigate(kOpenAccountEvent, kChecking);  // opened again
  EXPECT_EQ(2u, pt::ModalRecords().size());
}

TEST_F(RegisterViewTest, GoOnlineForAnAccountNotSetUpSaysSoWithoutAProgressWindow) {
  CStatementsReportView* view = Open();
  ASSERT_NE(nullptr, view);
  pt::ScriptModalAnswer(IDOK);
  EXPECT_EQ(0, view->GoOnline());
  std::vector<pt::ModalRecord> boxes = pt::ModalRecords();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(u"This account is not setup for online access.", boxes[0].text);
  EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), boxes[0].icon);
  // The account is checked before any online work starts: the result is 0, one box is shown and no
  // progress window exists.
  EXPECT_EQ(nullptr, pt::FindWindowByClass(kOnlineProgressClassName));
}

// Widths are kept by column slot as the person's preference: the register's
// and the find results' hidden slots keep what the other wrote, and the
// list fits the preference to its width.
TEST_F(RegisterViewTest, ColumnWidthsAreKeptBySlotForTheRegisterAndTheFindResults) {
  // Four columns are shown, so display column 1 is the payee, which is slot 4 of the stored
  // widths. Slot 1 holds 31 for a hidden column, a value that neither view may lose.
  CKVPreferences* settings = KVSettingsRecords::Current();
  ASSERT_NE(nullptr, settings);
  ShowOnly({&CKVPreferences::SetClearColumn, &CKVPreferences::SetPayeeColumn, &CKVPreferences::SetAmountColumn,
            &CKVPreferences::SetBalanceColumn});
  const std::u16string name = CKVPreferences::RegisterColumnWidthsName(u"Checking");
  // Amount at least as wide as its widest amount, which it never gets below.
  const RegisterWidths stored{20, 31, 0, 0, 60, 0, 0, 0, 72, 80};
  // Stored before the register opens, so that the view starts from these widths.
  ASSERT_TRUE(settings->SetColumnWidths(name.c_str(), stored.data(), stored.size()));
  Add(-700, "Grocer", CTransaction::kUncleared);

  CStatementsReportView* view = Open();
  ASSERT_NE(nullptr, view);
  KVReportList& list = view->Pane().ListControl();
  ASSERT_EQ(4, list.ColumnCount());  // status, payee, amount, balance
  EXPECT_EQ(RegisterColumns::ImageWidth(96), list.ColumnWidth(0));
  const std::vector<std::int32_t> shown = list.ColumnWidths();
  // The stored widths of the shown columns add up to 20 + 60 + 72 + 80 = 232, whereas the widths
  // on screen must fill exactly the room the list has.
  EXPECT_EQ(list.AvailableWidth(), std::accumulate(shown.begin(), shown.end(), 0));
  // The person's own change, payee from 60 to 75. The register is then left, so that the find
  // results have to take the 75 from what was kept.
  list.SetColumnWidth(1, 75);
  host_.Command(view->GetWindow(), kRegisterCloseCommand);
  ASSERT_EQ(kAccountsSummaryView, host_.CurrentView());

  account_->SetFindText("groc");
  CFindResultsView* found = CFindResultsView::GetInstance();
  ASSERT_NE(nullptr, found->Create(GetModuleHandleW(nullptr)));
  EXPECT_EQ(1, found->Pane().RowCount());
  EXPECT_EQ(3, found->Pane().ListControl().ColumnCount()) << "no Balance in the find results";
  // The preferred width is compared, not the one on screen, because fitting three columns to the
  // list may show the payee wider or narrower than 75.
  EXPECT_EQ(75, found->Pane().ListControl().PreferredWidths()[1]);
  found->Pane().ListControl().SetColumnWidth(1, 90);
  // The view is deleted before the preferences are read, so the check covers what outlives it.
  CFindResultsView::DeleteInstance();

  RegisterWidths widths{};
  ASSERT_TRUE(settings->GetColumnWidths(name.c_str(), widths.data(), widths.size()));
  // Only slot 4 differs from the start, 60 to 75 to 90. Slot 1 was hidden in both views, and slot
  // 9, the balance, was hidden in the find results, yet both keep their values.
  EXPECT_EQ((RegisterWidths{20, 31, 0, 0, 90, 0, 0, 0, 72, 80}), widths);
}

// An Amount kept wide leaves what its amounts do not need to a payee that
// would read cut.
TEST_F(RegisterViewTest, AnAmountKeptWideLeavesItsSpareRoomToALongPayee) {
  ShowOnly({&CKVPreferences::SetClearColumn, &CKVPreferences::SetPayeeColumn, &CKVPreferences::SetAmountColumn});
  const std::u16string name = CKVPreferences::RegisterColumnWidthsName(u"Checking");
  // The payee gets 30, too little for the longer name, and the amount 200, far more than
  // 7.00-sized figures call for, so there is room to hand over.
  const RegisterWidths stored{20, 0, 0, 0, 30, 0, 0, 0, 200, 0};
  ASSERT_TRUE(KVSettingsRecords::Current()->SetColumnWidths(name.c_str(), stored.data(), stored.size()));
  Add(-700, "Shop", CTransaction::kUncleared);
  Add(1200, "Harbor Federal Bank", CTransaction::kUncleared);

  CStatementsReportView* view = Open();
  ASSERT_NE(nullptr, view);
  const KVReportList& list = view->Pane().ListControl();
  // Display positions depend on which columns are shown, so they are looked up by slot: slots 0, 4
  // and 8 become columns 0, 1 and 2 here.
  const int payee = view->Pane().Columns().DisplayColumnOf(kPayeeSlot);
  const int amount = view->Pane().Columns().DisplayColumnOf(kAmountSlot);
  ASSERT_EQ(3u, list.FittedColumns().size());
  const KVColumnSpec& payeeSpec = list.FittedColumns()[static_cast<std::size_t>(payee)];
  // Makes sure the long name really needs more than the column's minimum; otherwise the width
  // check below would prove nothing.
  EXPECT_GT(payeeSpec.text.widest, payeeSpec.text.minimum);
  constexpr int kMargins = 10;
  EXPECT_EQ(list.TextNeed({u"Harbor Federal Bank"}, kMargins), payeeSpec.text.widest) << "measured in the list's font";
  EXPECT_EQ(payeeSpec.text.widest, list.ColumnWidth(payee)) << "the payee reads whole";
  // The amount gives up only its spare room and still shows its widest figure whole.
  EXPECT_GE(list.ColumnWidth(amount), list.FittedColumns()[static_cast<std::size_t>(amount)].Widest());
}

// The search ignores case: "groc" finds both Grocer and GROCERY, and Cafe stays out. The Cleared
// filter then leaves one of the two.
TEST_F(RegisterViewTest, FindResultsSearchAgainUnderANewFilterAndKeepIt) {
  Add(-700, "Grocer", CTransaction::kCleared);
  Add(-300, "GROCERY", CTransaction::kUncleared);
  Add(-100, "Cafe", CTransaction::kUncleared);
  account_->SetFindText("groc");
  // The find results are created directly, without Open, so the current account has to be set
  // here.
  CKVModel::GetInstance().SetCurrentAccountIndex(kChecking);
  CFindResultsView* found = CFindResultsView::GetInstance();
  ASSERT_NE(nullptr, found->Create(GetModuleHandleW(nullptr)));
  EXPECT_EQ(2, found->Pane().RowCount());
  KVViewTestHost::Choose(found->GetFilterCombo(), 3);  // Cleared
  ASSERT_EQ(1, found->Pane().RowCount());
  EXPECT_EQ(u"Grocer", found->Pane().Rows().Text(0, kPayeeSlot));
  EXPECT_EQ(3u, KVSettingsRecords::Current()->GetTransactionFilter());
  // The instance is a singleton and would otherwise still be there for the next test.
  CFindResultsView::DeleteInstance();
}

// The review view's stand-in takes the position over, as the view will.
struct ReviewStandIn {
  static inline int index = -1;
  static inline int kind = -1;
  static HWND Create(HINSTANCE instance, ViewId id, LPARAM argument) {
    std::unique_ptr<ReviewPosition> position(reinterpret_cast<ReviewPosition*>(argument));
    index = position ? position->position : -2;
    kind = position ? static_cast<int>(position->filter) : -2;
    return StandIn::Create(instance, id, 0);
  }
};

TEST_F(RegisterViewTest, ADownloadedRowOpensItsReviewAndTheFooterTheBalanceAdjustment) {
  Add(-700, "Shop", CTransaction::kUncleared);
  Add(1000, "Bank one", CTransaction::kUncleared, CTransaction::kWaiting, "F1");
  Add(2000, "Bank two", CTransaction::kUncleared, CTransaction::kWaiting, "F2");
  // With this prompt off, opening the register asks nothing about the two waiting downloads, and
  // no answer has to be queued.
  account_->SetReviewPrompt(5, false);
  host_.StandInFor({kAdjustEndingBalanceView});
  // The table outlives the test, so the real operations are copied before they are replaced and
  // put back further down.
  const KVViewOps review = *KVViewTable::Find(kReviewDownloadedView);
  KVViewTable::Register(kReviewDownloadedView,
                        KVViewOps{&ReviewStandIn::Create, &StandIn::Delete, nullptr, nullptr, nullptr});
  CStatementsReportView* view = Open();
  ASSERT_NE(nullptr, view);
  // Rows are Shop 0, Bank one 1 and Bank two 2. The position handed over counts downloads only, so
  // row 2 becomes index 1.
  TapRow(*view, 2);
  EXPECT_EQ(kReviewDownloadedView, host_.CurrentView());
  EXPECT_EQ(1, ReviewStandIn::index) << "the second of the downloads";
  EXPECT_EQ(5, ReviewStandIn::kind);
  KVViewTable::Register(kReviewDownloadedView, review);  // for the tests after this one

  kv::Back();
  pt::PumpUntilIdle();
  ASSERT_EQ(kRegisterView, host_.CurrentView());
  view = CStatementsReportView::PeekInstance();
  ASSERT_NE(nullptr, view);
  // The stylus on the footer amount shows it pressed until it is lifted.
  RECT label{};
  GetWindowRect(view->GetFooterLabel(), &label);
  const POINT point{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
  // One pixel inside the corner shows the label's background and not its text.
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), pt::ScreenPixel(label.left + 1, label.top + 1));
  pt::PointerDown(point.x, point.y);
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), pt::ScreenPixel(label.left + 1, label.top + 1));
  // Pressing only changes the colour; the view for the adjustment opens when the stylus is lifted.
  pt::PointerUp(point.x, point.y);
  EXPECT_EQ(kAdjustEndingBalanceView, host_.CurrentView());
}

// The back key leaves the register for home whatever control has the focus.
TEST_F(RegisterViewTest, TheBackKeyGoesHomeFromEveryControl) {
  Add(-700, "Shop", CTransaction::kUncleared);
  Add(1200, "Refund", CTransaction::kUncleared);
  host_.ExpectBackFromEveryControl([&] { Open(); }, kAccountsSummaryView);
}

// The widths kept while another view is shown never cut an amount added
// meanwhile: Amount widens to it and Payee gives up the difference.
TEST_F(RegisterViewTest, KeptWidthsMakeRoomForAWiderAmountAddedMeanwhile) {
  ShowOnly({&CKVPreferences::SetClearColumn, &CKVPreferences::SetIconColumn, &CKVPreferences::SetPayeeColumn,
            &CKVPreferences::SetAmountColumn});
  Add(-700, "Shop", CTransaction::kUncleared);
  host_.StandInFor({kBudgetView});
  CStatementsReportView* view = Open();
  ASSERT_NE(nullptr, view);
  const int payee = view->Pane().Columns().DisplayColumnOf(kPayeeSlot);
  const int amount = view->Pane().Columns().DisplayColumnOf(kAmountSlot);
  ASSERT_TRUE(payee >= 0 && amount >= 0);
  // Both widths are noted before leaving, since the check at the end compares their sums.
  const int payeeBefore = view->Pane().ListControl().ColumnWidth(payee);
  const int amountBefore = view->Pane().ListControl().ColumnWidth(amount);
  host_.TapButton(3, kRegisterButtonCount);  // the piggy bank
  ASSERT_EQ(kBudgetView, host_.CurrentView());
  // Added while the budget view is in front, so the kept widths were fitted without this much
  // longer amount.
  Add(250000000, "Employer", CTransaction::kUncleared);

  host_.Back();
  view = CStatementsReportView::PeekInstance();
  ASSERT_NE(nullptr, view);
  const int amountAfter = view->Pane().ListControl().ColumnWidth(amount);
  EXPECT_GT(amountAfter, amountBefore);
  // The sum must not change: if Amount grows by 30, Payee has to shrink by 30.
  EXPECT_EQ(payeeBefore + amountBefore, view->Pane().ListControl().ColumnWidth(payee) + amountAfter);
}

// The register's own bar of eight: Down from the balance kind shows its
// first button, the arrows and Enter press another, a tap presses one, and
// the focused button comes back with the view.
TEST_F(RegisterViewTest, ItsButtonBarTakesKeysAndTapsAndKeepsItsFocusedButton) {
  Add(-700, "Shop", CTransaction::kUncleared);
  host_.StandInFor({kBudgetView, kUpcomingTransactionsView});
  CStatementsReportView* view = Open();
  ASSERT_NE(nullptr, view);
  StandIn::created.clear();
  SetFocus(view->GetBalanceCombo());
  host_.Key(VK_DOWN);
  // The bar's buttons do not take the Windows focus themselves. The view's window has it, and the
  // bar keeps the index of the focused button.
  ASSERT_EQ(view->GetWindow(), GetFocus());
  EXPECT_EQ(0, view->Bar().Focus());
  for (int i = 0; i < 3; ++i) host_.Key(VK_RIGHT);
  EXPECT_EQ(3, view->Bar().Focus());
  host_.Key(VK_RETURN);  // the piggy bank
  EXPECT_EQ(std::vector<ViewId>{kBudgetView}, StandIn::created);

  host_.Back();
  view = CStatementsReportView::PeekInstance();
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(view->GetWindow(), GetFocus());
  EXPECT_EQ(3, view->Bar().Focus());
  StandIn::created.clear();
  host_.TapButton(4, kRegisterButtonCount);  // the calendar
  EXPECT_EQ(std::vector<ViewId>{kUpcomingTransactionsView}, StandIn::created);
}

TEST_F(RegisterViewTest, TheRowColourIsKeptAcrossARestart) {
  CStatementsReportView* view = Open();
  ASSERT_NE(nullptr, view);
  // Both the colour and the OK are queued first, because the command opens the colour dialog and
  // returns only after it has closed.
  pt::ScriptChosenColour(RGB(10, 200, 30));
  pt::ScriptModalAnswer(IDOK);
  host_.Command(view->GetWindow(), kRegisterRowColorCommand);
  EXPECT_EQ(RGB(10, 200, 30), account_->GetRegisterColor());
  host_.Restart();
  // The restart loads the data again, so the earlier pointer must not be used any more, and the
  // colour read here is the one that was saved.
  account_ = KVViewTestHost::Data().GetAccount(kChecking);
  EXPECT_EQ(RGB(10, 200, 30), account_->GetRegisterColor());
}

}  // namespace
