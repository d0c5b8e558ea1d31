/*
 * Drives the transaction editor as a user would, in each of its modes, on a test host with a data
 * set loaded. A fixture puts one stored transaction and one scheduled series into that data, walks
 * from the home view to the editor by the events its callers send, then types, chooses and gives
 * menu commands. The tests compare what the form shows with what the accounts and the scheduled
 * list hold afterwards, since the editor works on a copy until Done or Record. Some tests run on
 * several screen sizes and read pixels to check the title.
 */
#include "screens/accounts/CEditTransactionsView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/CClassList.h"
#include "model/CCurrencyList.h"
#include "model/CKVPayeeItem.h"
#include "model/CKVPayeeList.h"
#include "model/CKVReportItem.h"
#include "model/CScheduledItem.h"
#include "model/CScheduledList.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "screens/KVText.h"
#include "screens/accounts/CEditMemoView.h"
#include "screens/accounts/TransactionEditorModes.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

// Positions in the data set's account list, used both for GetAccount and as the argument that
// opens a register. Savings is the second account wherever a test needs a transfer or a changed
// account.
constexpr int kChecking = 1;
constexpr int kSavings = 3;

// One navigation on the way to the editor. A route is a list of these played in order from the
// home view, its last step being the one that opens the editor.
struct Step {
  NavEvent event;
  LPARAM argument;
};

// How each mode's caller reaches the editor from the home view.
const std::vector<Step> kRoutes[kEditModeCount] = {
    {{kOpenAccountEvent, kChecking}, {kRegisterDetailsCommand, 0}},
    {{kOpenAccountEvent, kChecking}, {kRegisterNewCommand, 0}},
    {{kOpenAccountEvent, kChecking}, {kEditTransactionEvent, 0}},
    {{kHomeUpcomingCommand, 0}, {kListEditCommand, 0}},
    {{kHomeEditScheduledCommand, 0}, {kListNewCommand, 0}},
    {{kHomeEditScheduledCommand, 0}, {kListEditCommand, 0}},
    {{kHomeReportsCommand, 0}, {kReportDetailsEvent, 0}, {kEditTransactionEvent, 0}},
    {{kOpenAccountEvent, kChecking}, {kRegisterReviewEvent, 0}, {kReviewEditCommand, 0}},
    {{kHomeBudgetsCommand, 0}, {kBudgetDetailsEvent, 0}, {kEditTransactionEvent, 0}},
};

// Every test starts with the same two items: Grocer, a check of 12.50 in Checking dated today, and
// Rent, a withdrawal of 500.00 due tomorrow. Counts of 1 and 2 in the tests below are therefore
// Grocer alone, and Grocer plus what the test stored.
class EditTransactionsTest : public ::testing::Test {
 protected:
  explicit EditTransactionsTest(const std::string& screen = "240x320@96") : host_(screen) {}
  void SetUp() override {
    // The host has to load its data first: the current account, Grocer and the series are all set
    // up in that data.
    host_.StartOnData({kAccountsSummaryView, kRegisterView, kScheduledTransactionsView, kUpcomingTransactionsView,
                       kReportView, kReportDetailsView, kBudgetView, kBudgetDetailsView, kReviewDownloadedView,
                       kEditCategoriesView, kEditClassesView, kEditPayeesView, kSplitTransactionView,
                       kConvertCurrencyView, kPeriodicityView});
    CKVModel::GetInstance().SetCurrentAccountIndex(kChecking);
    grocer_ = Add(kCheckTypeUid, 1250, "Grocer", CTransaction::kUncleared);
    AddSeries();
  }
  void TearDown() override { host_.KeepPictureOnFailure("EditTransactions"); }

  static CKVAccount* Account(int index) { return KVViewTestHost::Data().GetAccount(index); }
  // Amounts are whole hundredths, so 1250 is 12.50. The account's list takes the new transaction;
  // the returned pointer is for looking at it later, and the tests don't delete it.
  static CTransaction* Add(const ItemUid& type, std::int64_t amount, const char* payee, std::uint8_t status) {
    auto* t = new CTransaction();
    t->SetDate(GetToday(1));
    t->SetTypeId(type);
    t->SetAmount(amount);
    t->SetPayee(payee);
    t->SetStatus(status);
    Account(kChecking)->AddTransaction(t);
    return t;
  }
  static void AddSeries() {
    CScheduledList* list = nullptr;
    KVViewTestHost::Data().GetScheduledList(&list);
    auto* item = new CScheduledItem();
    item->SetPayee("Rent");
    item->SetAmount(50000);
    item->SetTypeId(kWithdrawalTypeUid);
    item->SetFrequency(5);
    // Dates count seconds, so 86400 more is the next day. That puts the series ahead of today,
    // where the upcoming list's route finds it to edit.
    item->SetNextDate(GetToday(1) + 86400);
    item->SetRemainingCount(CScheduledItem::kNoLimit);
    item->SetAccountId(Account(kChecking)->GetId());
    list->Add(item);
  }
  // The report and budget details leave their row in the model.
  void ShowRowOfGrocer() {
    // The row takes Grocer's amount at the time of the call, so it must be built after any change
    // a test makes to that amount. The model owns the row once it is moved in.
    auto row = std::make_unique<CKVReportItem>(CKVReportItem::kListRow, ReportOptions{});
    row->SetName("Grocer");
    row->AddShare(grocer_->GetAmount(), grocer_, Account(kChecking));
    CKVModel::GetInstance().SetCurrentReport(std::move(row));
  }
  // Goes back to the home view first, since the routes start there; a call while an editor is open
  // therefore leaves that editor before opening the next. The held modes find their transaction
  // through the report row, which has to be in the model before the route is walked. A wrong
  // landing view is only an EXPECT, so callers that go on to use the result check it for null.
  CEditTransactionsView* Open(int mode) {
    while (host_.CurrentView() != kAccountsSummaryView) host_.Back();
    if (IsHeldEditMode(mode)) ShowRowOfGrocer();
    for (const Step& step : kRoutes[mode]) host_.Navigate(step.event, step.argument);
    EXPECT_EQ(kTransactionEditorModes[mode].view, host_.CurrentView()) << "mode " << mode;
    return CEditTransactionsView::PeekInstance();
  }
  // Asks the current editor for the handle at each call rather than keeping it, because the
  // editor's window goes while a sub-view is open and a kept handle would then be stale. It uses
  // the instance unchecked, so an editor must be open.
  HWND Field(TransactionField field) const { return CEditTransactionsView::PeekInstance()->GetField(field); }
  std::u16string FieldText(TransactionField field) const { return KVViewTestHost::Text(Field(field)); }
  int Chosen(TransactionField field) const {
    return static_cast<int>(SendMessageW(Field(field), CB_GETCURSEL, 0, 0));
  }
  void Menu(UINT command) { host_.Command(command); }
  // Searching from -1 covers the whole list from its first entry. The match is of the whole text
  // without regard to case, and no match gives CB_ERR, which is -1.
  static int Find(HWND combo, const std::u16string& text) {
    return static_cast<int>(
        SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
  }
  // The found index is passed on as it is, so the text must be in the list; a missing entry would
  // ask for the choice of -1.
  void ChooseText(TransactionField field, const std::u16string& text) {
    KVViewTestHost::Choose(Field(field), Find(Field(field), text));
  }

  KVViewTestHost host_;
  // The stored transaction itself, not the editor's copy. Reading it while the editor is open, or
  // after Cancel, shows whether an edit has leaked into the account.
  CTransaction* grocer_ = nullptr;
};

TEST_F(EditTransactionsTest, EachModeHasItsFieldsAndFirstFocus) {
  struct Expected {
    bool accountEnabled;
    bool status;
    bool checkNumber;
    int firstFocus;
  };
  // One row for each mode, in mode order. Where the account selector is enabled, modes 1 to 5, the
  // focus starts at position 1; where it is disabled, modes 6 to 8, at position 0. The first row
  // is not compared field by field, as the details have no fields and leave the focus on the
  // window itself.
  const Expected expected[kEditModeCount] = {
      {false, false, false, -1}, {true, true, true, 1},  {true, true, true, 1},
      {true, true, true, 1},     {true, false, false, 1}, {true, false, false, 1},
      {false, true, true, 0},    {false, true, true, 0},  {false, true, true, 0},
  };
  for (int mode = 0; mode < kEditModeCount; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    CEditTransactionsView* view = Open(mode);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(mode, view->GetMode());
    ASSERT_TRUE(CKVModel::GetInstance().GetEdit().IsFor(mode));
    if (mode != kEditDetails) {
      EXPECT_EQ(expected[mode].accountEnabled, IsWindowEnabled(Field(kTxnAccountField)) != FALSE);
      EXPECT_EQ(expected[mode].status, Field(kTxnStatusField) != nullptr);
      EXPECT_EQ(expected[mode].checkNumber, Field(kTxnCheckNumberField) != nullptr);
      EXPECT_EQ(expected[mode].firstFocus, view->GetFocusIndex());
    } else {
      EXPECT_EQ(host_.Window(), GetFocus());
    }
    // Modes 6 and 8 edit in the account holding the transaction.
    if (mode == kEditReport || mode == kEditBudget) {
      EXPECT_EQ(Account(kChecking), CKVModel::GetInstance().GetEditorAccount());
      EXPECT_EQ(u"Grocer", FieldText(kTxnPayeeField));
    }
    // The details have Done alone.
    Menu(mode == kEditDetails ? kTxnDoneCommand : mode == kEditUpcoming ? kTxnRecordCancelCommand : kTxnCancelCommand);
    // Whichever command ends the editor, the model must have given up its copy, or the next mode
    // in the loop would start with an edit still open.
    EXPECT_FALSE(CKVModel::GetInstance().GetEdit().IsOpen());
  }
}

// The back key cancels the editor wherever the focus is, a payee typed
// included: it lands where the editor was opened from. One mode of each
// kind of caller.
TEST_F(EditTransactionsTest, TheBackKeyCancelsFromEveryControl) {
  for (int mode : {kEditDetails, kEditRegister, kEditUpcoming, kEditScheduled, kEditReport, kEditReview}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    while (host_.CurrentView() != kAccountsSummaryView) host_.Back();
    if (IsHeldEditMode(mode)) ShowRowOfGrocer();
    // Stops one step short of the editor, so that the view reached is the one Back has to return
    // to. For the review mode that means two of its three steps.
    for (std::size_t step = 0; step + 1 < kRoutes[mode].size(); ++step)
      host_.Navigate(kRoutes[mode][step].event, kRoutes[mode][step].argument);
    const ViewId caller = host_.CurrentView();
    bool typed = false;
    host_.ExpectBackFromEveryControl(
        [&] {
          // Runs again for each control tried. It does nothing unless the last Back landed on the
          // caller, so a wrong landing isn't hidden by walking the route afresh.
          if (host_.CurrentView() != caller || Open(mode) == nullptr) return;
          HWND payee = mode == kEditDetails ? nullptr : Field(kTxnPayeeField);
          // The exchange returns the old value, so text is typed in the first opening only and the
          // later ones start from an untouched form. In the details the payee is null, and nothing
          // is typed at all.
          if (payee != nullptr && !std::exchange(typed, true)) {
            SetFocus(payee);
            pt::TypeText(u"Typed");
          }
        },
        caller);
    EXPECT_FALSE(CKVModel::GetInstance().GetEdit().IsOpen());
  }
  // Grocer is what several of these modes edit, so an unchanged name shows that the typed payee
  // was dropped with the copy.
  EXPECT_STREQ("Grocer", grocer_->GetName());
}

// The details have no field to move to: Up and Down scroll them.
TEST_F(EditTransactionsTest, TheDetailsScrollWithUpAndDown) {
  ASSERT_NE(nullptr, Open(kEditDetails));
  SCROLLINFO range{};
  range.cbSize = sizeof range;
  range.fMask = SIF_RANGE;
  ASSERT_TRUE(GetScrollInfo(host_.Window(), SB_VERT, &range));
  // Without a range the position could not move, and the key checks below would say nothing about
  // the keys.
  ASSERT_GT(range.nMax, 0) << "taller than the screen";
  pt::PressKey(VK_DOWN);
  EXPECT_EQ(1, GetScrollPos(host_.Window(), SB_VERT));
  pt::PressKey(VK_UP);
  EXPECT_EQ(0, GetScrollPos(host_.Window(), SB_VERT));
}

// No account selector sits beside the details' title: it is drawn whole,
// its letters reaching further than the selector's place leaves a title.
TEST_F(EditTransactionsTest, TheDetailsTitleIsDrawnWhole) {
  ASSERT_NE(nullptr, Open(kEditDetails));
  // The title is read back from the screen, so painting has to be finished before the pixels are
  // fetched.
  pt::PumpUntilIdle();
  RECT client{};
  GetClientRect(host_.Window(), &client);
  HDC dc = GetDC(host_.Window());
  int leftmost = client.right;
  int rightmost = -1;
  // Rows 0 to 18 stay above the line under the title, which lies at row 20 at this resolution.
  // Each pixel that isn't white counts as ink, and the outermost two columns give the title's
  // extent. On a screen 240 wide the ink has to span more than 144 + 5 = 149 pixels.
  for (int y = 0; y < 19; ++y)
    for (int x = client.left; x < client.right; ++x)
      if (GetPixel(dc, x, y) != RGB(255, 255, 255)) leftmost = std::min(leftmost, x), rightmost = std::max(rightmost, x);
  ReleaseDC(host_.Window(), dc);
  // A title cut for the selector ends by six tenths of the width, its last
  // letter's few pixels of overhang aside.
  EXPECT_GT(rightmost, leftmost + (client.right - client.left) * 6 / 10 + 5) << leftmost << " " << rightmost;
}

class EditTransactionsScreenTest : public EditTransactionsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // GetParam is static in GoogleTest, so it can be called here although the parameter base is
  // constructed after the fixture it feeds. The parameter is the screen's size and resolution, as
  // in 480x640@192.
  EditTransactionsScreenTest() : EditTransactionsTest(GetParam()) {}
};

// A title cut for the account selector ends before the selector, in the
// bold it is drawn in, and shows more than its first word.
TEST_P(EditTransactionsScreenTest, ATitleCutForTheSelectorEndsBeforeIt) {
  for (int mode : {kEditUpcoming, kEditNewScheduled, kEditScheduled}) {
    SCOPED_TRACE(mode);
    ASSERT_NE(nullptr, Open(mode));
    pt::PumpUntilIdle();
    const RECT selector = KVViewTestHost::InClient(Field(kTxnAccountField));
    HDC dc = GetDC(host_.Window());
    // Above the line under the title.
    const int separator = std::string(GetParam()).rfind("@192") != std::string::npos ? 32 : 20;
    // Only columns left of the selector are scanned, so a title running beneath it shows as ink in
    // the last column scanned. With a selector starting at 144, the last ink must lie between
    // columns 73 and 142: the upper bound keeps a blank column before the selector, the lower one
    // rules out a title cut down too far.
    int rightmost = -1;
    for (int y = 0; y < separator; ++y)
      for (int x = 0; x < selector.left; ++x)
        if (GetPixel(dc, x, y) != RGB(255, 255, 255)) rightmost = std::max(rightmost, x);
    ReleaseDC(host_.Window(), dc);
    // The title's ink up to the selector's edge leaves no letter under it.
    EXPECT_LT(rightmost, selector.left - 1) << "the title runs under the selector";
    EXPECT_GT(rightmost, selector.left / 2);
  }
  host_.KeepPictureOnFailure(std::string("editor-title-") + GetParam());
  // With the variable set, the picture is written whether or not the test passed, under a name
  // that holds the screen so that the runs don't overwrite each other.
  if (const char* shots = std::getenv("KORAVEL_TEST_SHOTS"))
    pt::WriteScreenPng(std::string(shots) + "/editor-title-" + GetParam() + ".png");
}

// The line under the title runs above the first caption, the rows between
// them blank beside the account selector.
TEST_P(EditTransactionsScreenTest, TheTitleLineRunsAboveTheFirstCaption) {
  const int separator = std::string(GetParam()).rfind("@192") != std::string::npos ? 32 : 20;
  ASSERT_NE(nullptr, Open(kEditRegister));
  pt::PumpUntilIdle();
  RECT client{};
  GetClientRect(host_.Window(), &client);
  const int left = (client.right - client.left) * 6 / 10;  // where the selector begins
  HDC dc = GetDC(host_.Window());
  // Counts the inked pixels of one row as far as the selector's left edge. The line must fill that
  // stretch completely, 144 pixels on a screen 240 wide, and the three rows below it must have
  // none.
  auto inked = [&](int y) {
    int count = 0;
    for (int x = client.left; x < left; ++x) count += GetPixel(dc, x, y) != RGB(255, 255, 255);
    return count;
  };
  EXPECT_EQ(left - client.left, inked(separator));
  for (int y = separator + 1; y <= separator + 3; ++y) EXPECT_EQ(0, inked(y)) << "row " << y;
  ReleaseDC(host_.Window(), dc);
}

// An open list goes to the next entry a typed letter begins and to its ends
// with Home and End; its editor entry, passed over or chosen, leaves the
// entry chosen before it, which Done stores.
TEST_P(EditTransactionsScreenTest, AListGoesToATypedLetterAndKeepsItsChoiceOverItsEditorEntry) {
  ASSERT_NE(nullptr, Open(kEditNew));
  struct Case {
    TransactionField field;
    std::vector<UINT> letters;
    std::u16string chosen;
    ViewId editor;
  };
  // All cases use the same open form, so the order matters: the second category replaces Groceries
  // and is the one Done stores, and the class comes after the category because Down only moves
  // forward. Each letter steps to the next entry beginning with it, so T pressed three times stops
  // at the third.
  const Case cases[] = {{kTxnCategoryField, {'G', 'G'}, u"Groceries", kEditCategoriesView},
                        {kTxnCategoryField, {'T', 'T', 'T'}, u"Travel:Air Transportation", kEditCategoriesView},
                        {kTxnClassField, {'P'}, u"Personal", kEditClassesView}};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.chosen));
    // The limit of 12 presses makes a field that can't be reached fail at the ASSERT below instead
    // of looping for ever.
    for (int step = 0; step < 12 && GetFocus() != Field(c.field); ++step)
      KVViewTestHost::Key(VK_DOWN);
    HWND combo = Field(c.field);
    ASSERT_EQ(combo, GetFocus());
    ASSERT_TRUE(KVViewTestHost::InSight(combo));
    KVViewTestHost::TapControl(combo);
    for (UINT letter : c.letters) KVViewTestHost::Key(letter);
    KVViewTestHost::Key(VK_RETURN);
    EXPECT_EQ(c.chosen, FieldText(c.field));

    KVViewTestHost::TapControl(combo);
    // The editor entry is last in the list, so End lands on it. The back key then closes the open
    // list alone and must leave both the form and the earlier choice as they were.
    for (UINT key : {VK_END, VK_HOME, VK_END}) KVViewTestHost::Key(key);
    pt::PressBack();
    EXPECT_EQ(kNewTransactionView, host_.CurrentView());
    EXPECT_EQ(c.chosen, FieldText(c.field)) << "passed over";

    KVViewTestHost::TapControl(combo);
    // This time the editor entry is confirmed, which opens the category or class editor. The form
    // is left and shown again on the way, so the earlier choice has to survive that trip too.
    KVViewTestHost::Key(VK_END);
    KVViewTestHost::Key(VK_RETURN);
    EXPECT_EQ(c.editor, host_.CurrentView());
    host_.Back();
    ASSERT_EQ(kNewTransactionView, host_.CurrentView());
    EXPECT_EQ(c.chosen, FieldText(c.field)) << "back from the editor";
  }
  KVViewTestHost::SetText(Field(kTxnAmountField), u"5.00");
  Menu(kTxnDoneCommand);
  ASSERT_EQ(kRegisterView, host_.CurrentView());
  const CTransaction* stored = nullptr;
  // The new transaction is recognised by its amount, 5.00 being 500; Grocer's 1250 can't be
  // mistaken for it.
  for (int row = 0; row < Account(kChecking)->GetTransactionCount(0); ++row)
    if (Account(kChecking)->GetTransaction(0, row)->GetAmount() == 500) stored = Account(kChecking)->GetTransaction(0, row);
  ASSERT_NE(nullptr, stored);
  ItemUid travel{};
  // Mind the differing results: ParseCategoryText gives 0 when it succeeds, while GetNameById
  // gives 1 when it finds the class.
  ASSERT_EQ(0, KVViewTestHost::Data().ParseCategoryText("Travel:Air Transportation", &travel));
  EXPECT_TRUE(stored->GetCategoryId() == travel);
  char className[64] = {};
  CClassList* classes = nullptr;
  KVViewTestHost::Data().GetClassList(&classes);
  ASSERT_EQ(1, classes->GetNameById(stored->GetClassId(), className));
  EXPECT_STREQ("Personal", className);
}

// A transaction's class shows when it is opened, in the form and in the details.
TEST_F(EditTransactionsTest, TheTransactionsClassIsShown) {
  CClassList* classes = nullptr;
  KVViewTestHost::Data().GetClassList(&classes);
  ItemUid personal{};
  ASSERT_EQ(1, classes->FindIdByName("Personal", &personal));
  // Set on the stored transaction before the editor opens, because the form is loaded from a copy
  // made for the edit.
  grocer_->SetClassId(personal);
  Open(kEditRegister);
  EXPECT_EQ(u"Personal", FieldText(kTxnClassField));
  Open(kEditDetails);
  // Rows of the details count from 0, so this is the sixth value from the top. A row added or
  // moved above the class changes this number.
  constexpr int kClassRow = 5;
  EXPECT_EQ(u"Personal", KVViewTestHost::Text(CEditTransactionsView::PeekInstance()->GetDetailsValue(kClassRow)));
}

INSTANTIATE_TEST_SUITE_P(Screens, EditTransactionsScreenTest,
                         ::testing::Values("240x320@96", "480x640@192", "240x240@96", "480x480@192"));

// Shown and hidden again, the input panel leaves every field where it was.
TEST_F(EditTransactionsTest, AfterTheInputPanelTheFieldsAreBackInPlace) {
  ASSERT_NE(nullptr, Open(kEditRegister));
  // Taken before the panel is shown, as the places to return to. Comparing the whole list also
  // catches a control that was added or lost.
  const std::vector<std::string> placed = KVViewTestHost::ChildPlaces(host_.Window());
  KVViewTestHost::TapInputPanelButton();
  ASSERT_TRUE(CKVUIHelper::IsInputPanelShown());
  KVViewTestHost::TapInputPanelButton();
  ASSERT_FALSE(CKVUIHelper::IsInputPanelShown());
  EXPECT_EQ(placed, KVViewTestHost::ChildPlaces(host_.Window()));
}

TEST_F(EditTransactionsTest, FocusMovesWithoutWrappingAndSkipsTheHiddenCheckNumber) {
  CEditTransactionsView* view = Open(kEditRegister);
  ASSERT_NE(nullptr, view);
  view->SetFocusIndex(9);  // the State list, the last
  // Position 9 is the end of the order, and Tab there must stay and not go round to the account
  // selector.
  host_.Key(VK_TAB);
  EXPECT_EQ(9, view->GetFocusIndex());
  view->SetFocusIndex(3);  // the type list, in sight again
  ChooseText(kTxnTypeField, u"Withdrawal");
  EXPECT_FALSE(IsWindowVisible(Field(kTxnCheckNumberField)));
  // From the type list Tab would next reach the check number; with that field hidden for a
  // withdrawal, the focus has to land on the amount.
  host_.Key(VK_TAB);
  EXPECT_EQ(Field(kTxnAmountField), GetFocus());
  Menu(kTxnCancelCommand);
  // In the report's mode the selector is never reached.
  view = Open(kEditReport);
  view->SetFocusIndex(0);
  host_.Key(VK_TAB, true);
  EXPECT_EQ(0, view->GetFocusIndex());
}

TEST_F(EditTransactionsTest, TheMemoTripKeepsTypedValuesTheAccountChoiceAndTheFocus) {
  // Opened on Checking and switched to Savings before the memo trip, so the account chosen in the
  // form, and not the one the register shows, has to come back and decide where Done stores.
  CEditTransactionsView* view = Open(kEditNew);
  KVViewTestHost::SetText(Field(kTxnPayeeField), u"Baker");
  KVViewTestHost::SetText(Field(kTxnAmountField), u"7.25");
  ChooseText(kTxnAccountField, u"Savings");
  view->SetFocusIndex(5);
  // The memo field's up-down control reports to the form with the field's handle, and the form
  // answers by reading its fields into the copy and opening the memo view.
  SendMessageW(host_.Window(), WM_APP_SPIN_NOTIFY, 0, reinterpret_cast<LPARAM>(Field(kTxnMemoField)));
  pt::PumpUntilIdle();
  ASSERT_EQ(kEditMemoView, host_.CurrentView());
  CEditMemoView* memo = CEditMemoView::PeekInstance();
  KVViewTestHost::SetText(memo->GetEdit(), u"first\r\nsecond");
  Menu(kAddEditDoneCommand);
  ASSERT_EQ(kNewTransactionView, host_.CurrentView());
  EXPECT_EQ(u"Baker", FieldText(kTxnPayeeField));
  EXPECT_EQ(u"7.25", FieldText(kTxnAmountField));
  EXPECT_EQ(Find(Field(kTxnAccountField), u"Savings"), Chosen(kTxnAccountField));
  EXPECT_EQ(5, CEditTransactionsView::PeekInstance()->GetFocusIndex());
  WCHAR line[64] = {};
  SendMessageW(Field(kTxnMemoField), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
  EXPECT_EQ(u"first", std::u16string(line));

  Menu(kTxnDoneCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  // Looked up in Savings: had the account choice been lost on the trip, the transaction would be
  // in Checking instead.
  CTransaction* added = Account(kSavings)->GetTransaction(0, 0);
  ASSERT_NE(nullptr, added);
  EXPECT_STREQ("Baker", added->GetName());
  EXPECT_EQ(725, added->GetAmount());
  EXPECT_STREQ("first\r\nsecond", added->GetMemo());
  EXPECT_FALSE(CKVModel::GetInstance().GetEdit().IsOpen());
}

TEST_F(EditTransactionsTest, CancelAfterTheMemoLeavesTheStoredTransactionAsItWas) {
  Open(kEditRegister);
  SendMessageW(host_.Window(), WM_APP_SPIN_NOTIFY, 0, reinterpret_cast<LPARAM>(Field(kTxnMemoField)));
  pt::PumpUntilIdle();
  ASSERT_EQ(kEditMemoView, host_.CurrentView());
  KVViewTestHost::SetText(CEditMemoView::PeekInstance()->GetEdit(), u"changed");
  // The memo view's Done writes to the copy in the model only. The Cancel that follows throws that
  // copy away, so Grocer's own memo must not have changed.
  Menu(kAddEditDoneCommand);
  Menu(kTxnCancelCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  EXPECT_STREQ("", grocer_->GetMemo());
  EXPECT_FALSE(CKVModel::GetInstance().GetEdit().IsOpen());
}

TEST_F(EditTransactionsTest, TheMemoTakesAtMost160Characters) {
  Open(kEditNew);
  SendMessageW(host_.Window(), WM_APP_SPIN_NOTIFY, 0, reinterpret_cast<LPARAM>(Field(kTxnMemoField)));
  pt::PumpUntilIdle();
  CEditMemoView* memo = CEditMemoView::PeekInstance();
  ASSERT_NE(nullptr, memo);
  SetFocus(memo->GetEdit());
  // Typed key by key, because an edit control's text limit holds for what is typed and not for
  // text set by a program. Of the 161 characters the last must be refused.
  pt::TypeText(std::u16string(161, u'm'));
  pt::PumpUntilIdle();
  EXPECT_EQ(160u, KVViewTestHost::Text(memo->GetEdit()).size());
  Menu(kAddEditDoneCommand);
  EXPECT_EQ(std::string(160, 'm'), CKVModel::GetInstance().GetEditTransaction()->GetMemo());
}

TEST_F(EditTransactionsTest, DoneRefusesWhatCannotBeStored) {
  struct Case {
    const char* name;
    std::u16string amount;
    std::u16string category;
    std::u16string account;
    std::u16string message;
  };
  // The form stays open between the cases and an empty category leaves the list alone. The two
  // amount cases thus still carry the category [Checking] from the first, and expect the amount's
  // message to win over the one about the same account.
  const Case cases[] = {
      {"transfer to itself", u"5.00", u"[Checking]", u"", LoadedText(kSameAccountTextId)},
      {"negative amount", u"-12.50", u"", u"", LoadedText(kEnterValidAmountStringId)},
      {"no amount", u"", u"", u"", LoadedText(kEnterValidAmountStringId)},
  };
  Open(kEditNew);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pt::ClearModalRecords();
    KVViewTestHost::SetText(Field(kTxnAmountField), c.amount);
    if (!c.category.empty()) ChooseText(kTxnCategoryField, c.category);
    // The answer has to be lined up before the command, since the message box comes up while the
    // command is being handled.
    pt::ScriptModalAnswer(IDOK);
    Menu(kTxnDoneCommand);
    EXPECT_EQ(1, KVViewTestHost::Shown(c.message));
    EXPECT_EQ(kNewTransactionView, host_.CurrentView());
    EXPECT_EQ(1, Account(kChecking)->GetTransactionCount(0));
  }
  // The same category is a transfer once another account is chosen.
  KVViewTestHost::SetText(Field(kTxnAmountField), u"5.00");
  ChooseText(kTxnCategoryField, u"[Checking]");
  ChooseText(kTxnAccountField, u"Savings");
  Menu(kTxnDoneCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  EXPECT_EQ(2, Account(kChecking)->GetTransactionCount(0)) << "the transfer's other side";
}

TEST_F(EditTransactionsTest, DoneRefusesATransferIntoAFullAccount) {
  CKVTxnList& savings = Account(kSavings)->GetRegister();
  std::vector<CTransaction*> filler;
  // Fills Savings up to the limit by its own count, whatever it held at the start. The added items
  // are remembered for the clean-up.
  while (savings.GetNodeCount() < CKVItemList::kMaxFileItems) {
    filler.push_back(new CTransaction());
    savings.AppendLoaded(filler.back());
  }
  Open(kEditNew);
  pt::ClearModalRecords();
  KVViewTestHost::SetText(Field(kTxnAmountField), u"5.00");
  ChooseText(kTxnCategoryField, u"[Savings]");
  pt::ScriptModalAnswer(IDOK);
  Menu(kTxnDoneCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(LoadedText(kAccountFullTextId)));
  EXPECT_EQ(kNewTransactionView, host_.CurrentView());
  EXPECT_EQ(1, Account(kChecking)->GetTransactionCount(0));
  EXPECT_EQ(CKVItemList::kMaxFileItems, savings.GetNodeCount());
  // Remove only unlinks an item, so each is deleted here. The checks above are EXPECTs, which lets
  // this clean-up run even when one of them fails.
  for (CTransaction* t : filler) {
    savings.Remove(t);
    delete t;
  }
}

// A transfer whose amount the other account's currency makes more than its
// file holds is refused as no valid amount, and the editor stays.
TEST_F(EditTransactionsTest, DoneRefusesATransferTooLargeForTheOtherCurrency) {
  CCurrencyList* currencies = nullptr;
  KVViewTestHost::Data().GetCurrencyList(&currencies);
  const std::uint8_t home = currencies->GetHomeCurrencyId();
  // Takes whichever of the first two currencies isn't the home one, so that the transfer really is
  // converted.
  CCurrencyItem* other = currencies->GetCurrencyAt(0)->GetId() == home ? currencies->GetCurrencyAt(1)
                                                                        : currencies->GetCurrencyAt(0);
  other->SetRate(0.5);
  Account(kSavings)->SetCurrencyId(other->GetId());
  const int savings = Account(kSavings)->GetTransactionCount(0);
  Open(kEditNew);
  pt::ClearModalRecords();
  // This is 5,000,000,000,000,000,000 hundredths, which a signed 64-bit amount still holds, its
  // limit being about 9.22 times ten to the 18th. At a rate of 0.5 the other side would be twice
  // that, and no longer fits.
  KVViewTestHost::SetText(Field(kTxnAmountField), u"50000000000000000.00");
  ChooseText(kTxnCategoryField, u"[Savings]");
  pt::ScriptModalAnswer(IDOK);
  Menu(kTxnDoneCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(LoadedText(kEnterValidAmountStringId)));
  EXPECT_EQ(kNewTransactionView, host_.CurrentView());
  EXPECT_EQ(1, Account(kChecking)->GetTransactionCount(0));
  // Neither account may have gained a transaction: a refusal that came after one side was stored
  // would show here.
  EXPECT_EQ(savings, Account(kSavings)->GetTransactionCount(0));
}

TEST_F(EditTransactionsTest, AChangedReconciledTransactionIsStoredOnlyAfterYes) {
  grocer_->SetStatus(CTransaction::kReconciled);
  Open(kEditRegister);
  KVViewTestHost::SetText(Field(kTxnAmountField), u"13.00");
  pt::ScriptModalAnswer(IDNO);
  Menu(kTxnDoneCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(LoadedText(kTxnReconciledQuestionId)));
  EXPECT_EQ(kEditTransactionView, host_.CurrentView());
  EXPECT_EQ(1250, grocer_->GetAmount());
  // The form keeps the typed 13.00 after No, so the second Done needs only the other answer to
  // store 1300.
  pt::ScriptModalAnswer(IDYES);
  Menu(kTxnDoneCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  EXPECT_EQ(1300, grocer_->GetAmount());
}

TEST_F(EditTransactionsTest, AKnownPayeeFillsTheFormUnlessAnAmountWasTyped) {
  CKVPayeeList* payees = nullptr;
  KVViewTestHost::Data().GetPayeeList(&payees);
  auto* landlord = new CKVPayeeItem();
  landlord->SetName("Landlord");
  payees->AddSorted(landlord);
  auto* rent = new CTransaction();
  rent->SetPayee("Landlord");
  rent->SetAmount(80000);
  rent->SetTypeId(kWithdrawalTypeUid);
  rent->SetMemo("flat");
  KVViewTestHost::Data().MemorizePayee(rent);
  // Gone before the editor opens, so the values filled in below have to come from what was
  // memorised and not from this transaction.
  delete rent;

  Open(kEditNew);
  // An amount of 12.50 counts as typed and stays, while 0.50 gives way to the memorised 800.00.
  // The unfilled case must come first: once the form is filled, the type is Withdrawal and the
  // check that it isn't would fail.
  for (const auto& [typed, filled] : {std::pair{u"12.50", false}, std::pair{u"0.50", true}}) {
    SCOPED_TRACE(kv::Narrow(typed));
    KVViewTestHost::SetText(Field(kTxnAmountField), typed);
    SetFocus(Field(kTxnPayeeField));
    KVViewTestHost::SetText(Field(kTxnPayeeField), u"landlord");
    // Leaving the payee field is what starts the lookup. The name is typed in small letters, so it
    // has to be found whatever its case.
    SetFocus(Field(kTxnAmountField));
    pt::PumpUntilIdle();
    EXPECT_EQ(filled ? u"800.00" : typed, FieldText(kTxnAmountField));
    EXPECT_EQ(filled, Find(Field(kTxnTypeField), u"Withdrawal") == Chosen(kTxnTypeField));
  }
}

TEST_F(EditTransactionsTest, DownInsertsANewPayeeNameOnce) {
  Open(kEditNew);
  HWND list = Field(kTxnPayeeListField);
  const int before = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
  SetFocus(Field(kTxnPayeeField));
  KVViewTestHost::SetText(Field(kTxnPayeeField), u"Florist");
  host_.Key(VK_DOWN);
  SetFocus(Field(kTxnPayeeField));
  // The second Down finds Florist in the list already, so the count may grow by one only. The name
  // is expected at the top, index 0.
  host_.Key(VK_DOWN);
  EXPECT_EQ(before + 1, static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0)));
  EXPECT_EQ(0, Find(list, u"Florist"));
}

TEST_F(EditTransactionsTest, RecordPostsTheOccurrenceFromTheUpcomingList) {
  Open(kEditUpcoming);
  KVViewTestHost::SetText(Field(kTxnAmountField), u"600.00");
  Menu(kTxnRecordCommand);
  EXPECT_EQ(kUpcomingTransactionsView, host_.CurrentView());
  EXPECT_EQ(2, Account(kChecking)->GetTransactionCount(0));
  CScheduledList* list = nullptr;
  KVViewTestHost::Data().GetScheduledList(&list);
  // The changed 600.00 belongs to the occurrence posted to Checking; the series must still hold
  // 50000 for those that follow.
  EXPECT_EQ(50000, list->GetScheduledAt(0)->GetAmount()) << "the series keeps its own values";
}

TEST_F(EditTransactionsTest, ANewScheduledTransactionNeedsItsAccount) {
  Open(kEditNewScheduled);
  KVViewTestHost::SetText(Field(kTxnPayeeField), u"Gym");
  KVViewTestHost::SetText(Field(kTxnAmountField), u"30.00");
  pt::ScriptModalAnswer(IDOK);
  Menu(kTxnDoneCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(LoadedText(kTxnNeedAccountTextId)));
  EXPECT_EQ(kNewScheduledTransactionView, host_.CurrentView());
  // The refused Done leaves the payee and amount in the form, so choosing the account is all that
  // is missing. The new series then stands second, after Rent.
  ChooseText(kTxnAccountField, u"Checking");
  Menu(kTxnDoneCommand);
  EXPECT_EQ(kScheduledTransactionsView, host_.CurrentView());
  CScheduledList* list = nullptr;
  KVViewTestHost::Data().GetScheduledList(&list);
  ASSERT_EQ(2, list->GetCount(false));
  EXPECT_EQ(3000, list->GetScheduledAt(1)->GetAmount());
}

}  // namespace
