/*
 * Checks the reconcile list from its opening to Done, Cancel and the back key, and its layout on
 * several screen sizes. The tests reach the view as a user does, from the register through the
 * setup step, with a statement of known balances. They then tap rows or send menu commands and
 * compare the difference shown with the marks, statuses and statement date in the model. The
 * layout tests measure texts with the controls' own fonts instead of fixed pixel widths. Message
 * boxes are answered from a script filled in before the command that raises them.
 */
#include "screens/accounts/CReconcileView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "platform/test_hooks.h"
#include "screens/KVTextExtent.h"
#include "screens/accounts/CReconcileSetupView.h"
#include "screens/KVReportList.h"
#include "testing/KVKitScreens.h"
#include "testing/KVViewTestHost.h"

namespace {

namespace pt = platform::headless;
using kv_test::KVViewTestHost;

PalmDateTime Day(int month, int day) {
  return FieldsToPalmDateTime(PalmDateTimeFields{0, 0, 12, static_cast<std::uint16_t>(day),
                                                 static_cast<std::uint16_t>(month), 2026});
}

// Through the setup with the statement 100.00 / 150.00 (or the ending
// given), closing February 1.
CReconcileView& OpenReconcile(KVViewTestHost& host, const std::u16string& ending = u"150.00") {
  // Needs the register as the current view. All three fields are overwritten, so a proposal left
  // by an earlier visit has no influence on the statement opened here.
  host.Navigate(kRegisterReconcileCommand);
  EXPECT_EQ(kReconcileSetupView, host.CurrentView());
  CReconcileSetupView& setup = *CReconcileSetupView::PeekInstance();
  KVViewTestHost::SetText(setup.GetField(kBeginningBalanceField), u"100.00");
  KVViewTestHost::SetText(setup.GetField(kEndingBalanceField), ending);
  SYSTEMTIME closing{};
  PalmDateTimeToSystemTime(Day(2, 1), closing);
  // Sets the picker directly to noon on February 1, so the January rows fall before the closing
  // date and the check of February 5 after it.
  SendMessageW(setup.GetField(kClosingDateField), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&closing));
  host.Command(kReconcileSetupContinueCommand);
  EXPECT_EQ(kReconcileView, host.CurrentView());
  return *CReconcileView::PeekInstance();
}

// Checking opens at 100.00 with an uncleared deposit of 50.00, a cleared
// withdrawal of 20.00, a reconciled and a void one, and a check after the
// statement's closing date of February 1.
class ReconcileViewTest : public ::testing::Test {
 protected:
  // The screen is given as width, height and DPI, so that a derived fixture can run the same
  // account on other sizes.
  explicit ReconcileViewTest(const std::string& screen = "240x320@96") : host_(screen) {}
  void SetUp() override {
    platform::test::SetTimeZone("UTC");
    host_.StartOnData({kAccountsSummaryView, kRegisterView});
    checking_ = KVViewTestHost::Account("Checking");
    // Of the five transactions, only the uncleared deposit and the cleared withdrawal should be
    // listed. The other three are each kept out for a different reason: reconciled, void and dated
    // too late.
    checking_->SetOpeningBalance(10000);
    deposit_ = Add(Day(1, 10), kDepositTypeUid, 5000, "Refund", CTransaction::kUncleared);
    withdrawal_ = Add(Day(1, 12), kWithdrawalTypeUid, 2000, "Grocer", CTransaction::kCleared);
    Add(Day(1, 3), kDepositTypeUid, 500, "Old", CTransaction::kReconciled);
    Add(Day(1, 4), kWithdrawalTypeUid, 900, "Void", CTransaction::kVoid);
    later_ = Add(Day(2, 5), kCheckTypeUid, 3000, "Landlord", CTransaction::kUncleared);
    checking_->RecalcBalances();
    CKVModel::GetInstance().SetCurrentAccountIndex(KVViewTestHost::IndexOf("Checking"));
    host_.Navigate(kOpenAccountEvent);
    ASSERT_EQ(kRegisterView, host_.CurrentView());
  }

  // The account takes over the new transaction, which the fixture does not delete; the pointer
  // returned is used to look at its marks and status later.
  CTransaction* Add(PalmDateTime date, const ItemUid& type, std::int64_t amount, const char* payee,
                    std::uint8_t status) {
    auto* t = new CTransaction();
    t->SetDate(date);
    t->SetTypeId(type);
    t->SetAmount(amount);
    t->SetPayee(payee);
    t->SetStatus(status);
    if (type == kCheckTypeUid) t->SetCheckNumber(1001);
    EXPECT_EQ(0, checking_->AddTransaction(t));
    return t;
  }

  CReconcileView& Open() { return OpenReconcile(host_); }
  static std::u16string Shown(const CReconcileView& view) { return KVViewTestHost::Text(view.GetDifferenceText()); }
  // Sends the parent the message a static control sends before it paints, then reads the text
  // colour the view has set in that device context.
  static COLORREF DifferenceColour(const CReconcileView& view) {
    HDC dc = GetDC(view.GetDifferenceText());
    SendMessageW(view.GetWindow(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(view.GetDifferenceText()));
    const COLORREF colour = GetTextColor(dc);
    ReleaseDC(view.GetDifferenceText(), dc);
    return colour;
  }
  // A stylus tap on a row at `x` pixels from the list's left edge.
  static void TapRow(const CReconcileView& view, int row, int x) {
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    SendMessageW(view.GetList(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
    POINT point{bounds.left + x, (bounds.top + bounds.bottom) / 2};
    ClientToScreen(view.GetList(), &point);
    pt::Tap(point.x, point.y);
  }

  KVViewTestHost host_;
  CKVAccount* checking_ = nullptr;
  CTransaction* deposit_ = nullptr;
  CTransaction* withdrawal_ = nullptr;
  CTransaction* later_ = nullptr;
};

TEST_F(ReconcileViewTest, ListsTheOpenRowsBeforeTheClosingDateWithTheDifferenceInRed) {
  CReconcileView& view = Open();
  ASSERT_EQ(2, view.GetRowCount()) << "neither reconciled, void nor later rows";
  EXPECT_EQ(u"10/1", KVViewTestHost::CellText(view.GetList(), 0, 1)) << "the day first";
  EXPECT_EQ(u"12/1", KVViewTestHost::CellText(view.GetList(), 1, 1));
  // 100.00 at the beginning less 150.00 at the end, with nothing ticked yet.
  EXPECT_EQ(u"-50.00", Shown(view));
  EXPECT_EQ(RGB(255, 0, 0), DifferenceColour(view));
  EXPECT_EQ(view.GetList(), GetFocus());
}

// The back key leaves for the register whatever control has the focus,
// reconciling nothing.
TEST_F(ReconcileViewTest, TheBackKeyGoesBackToTheRegisterFromEveryControl) {
  host_.ExpectBackFromEveryControl([&] { Open(); }, kRegisterView);
  EXPECT_EQ(CTransaction::kUncleared, deposit_->GetStatus());
}

TEST_F(ReconcileViewTest, ATapOnTheTickTogglesItAndOneOnThePayeeOnlySelects) {
  CReconcileView& view = Open();
  // The row further down is tapped first, since row 0 is selected on opening and a tap there would
  // not prove that the selection moves.
  TapRow(view, 1, 60);
  EXPECT_EQ(1, view.GetSelected());
  EXPECT_FALSE(withdrawal_->GetReconcileMark());
  TapRow(view, 0, 5);
  EXPECT_EQ(0, view.GetSelected());
  EXPECT_TRUE(deposit_->GetReconcileMark());
  // The ticked deposit closes the gap: 100.00 plus 50.00 less 150.00 is zero, and the colour turns
  // from red to black.
  EXPECT_EQ(u"0", Shown(view));
  EXPECT_EQ(RGB(0, 0, 0), DifferenceColour(view));
  TapRow(view, 0, 5);
  EXPECT_FALSE(deposit_->GetReconcileMark());
  EXPECT_EQ(u"-50.00", Shown(view));
}

TEST_F(ReconcileViewTest, AllAndNoneTickEveryListedRowOnly) {
  // Ticked before the view opens, the later check would move the difference by 30.00 if rows
  // outside the list were counted.
  later_->SetReconcileMark(true);
  CReconcileView& view = Open();
  EXPECT_EQ(u"-50.00", Shown(view)) << "the later check's tick does not count";
  host_.Command(kReconcileAllCommand);
  EXPECT_TRUE(deposit_->GetReconcileMark());
  EXPECT_TRUE(withdrawal_->GetReconcileMark());
  // Both rows ticked give 100.00 plus 50.00 less 20.00, which is 130.00 against a statement of
  // 150.00.
  EXPECT_EQ(u"-20.00", Shown(view));
  host_.Command(kReconcileNoneCommand);
  EXPECT_FALSE(deposit_->GetReconcileMark() || withdrawal_->GetReconcileMark());
  EXPECT_TRUE(later_->GetReconcileMark()) << "not listed, kept";
  EXPECT_EQ(u"-50.00", Shown(view));
}

TEST_F(ReconcileViewTest, DoneAtZeroCongratulatesAndReconcilesTheTickedRows) {
  CReconcileView& view = Open();
  // Ticking only the deposit brings the difference to zero and leaves the withdrawal to show that
  // an unticked row keeps its status.
  TapRow(view, 0, 5);
  pt::ClearModalRecords();
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kReconcileDoneCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  EXPECT_EQ(1, KVViewTestHost::Shown(u"Congratulations, your account has been reconciled."));
  EXPECT_TRUE(deposit_->IsReconciled());
  EXPECT_EQ(CTransaction::kCleared, withdrawal_->GetStatus());
  // Finishing clears the statement date, so no statement is in progress any more, and the ending
  // balance of 150.00 becomes the last statement balance.
  EXPECT_EQ(0u, checking_->GetStatementDate());
  EXPECT_EQ(15000, checking_->GetLastStatementBalance());
}

TEST_F(ReconcileViewTest, DoneOffTheStatementAsksAboutAnAdjustment) {
  // Each case gives the answer, the view expected afterwards, the number of adjustments and
  // whether the statement was closed. Only Cancel keeps the view and the statement.
  const struct {
    int answer;
    ViewId after;
    int adjustments;
    bool finished;
  } cases[] = {{IDYES, kRegisterView, 1, true}, {IDNO, kRegisterView, 0, true}, {IDCANCEL, kReconcileView, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Open();
    pt::ClearModalRecords();
    pt::ScriptModalAnswer(c.answer);
    host_.Command(kReconcileDoneCommand);
    EXPECT_EQ(c.after, host_.CurrentView());
    EXPECT_EQ(1, KVViewTestHost::Shown(u"Your account is off by -50.00. Do you want to create an adjustment to "
                                       u"resolve the descrepancy?"));
    int adjustments = 0;
    for (const CTransaction* t : checking_->GetRegister().Live()) {
      if (std::string(t->GetName()) != "Reconcile Adjustment") continue;
      ++adjustments;
      EXPECT_TRUE(t->IsReconciled());
      // The difference of -50.00 is made up by an adjustment of the opposite sign, so 5000 cents
      // come in.
      EXPECT_EQ(5000, t->GetSignedAmount()) << "a deposit";
    }
    EXPECT_EQ(c.adjustments, adjustments);
    EXPECT_EQ(c.finished, checking_->GetStatementDate() == 0);
    // The deposit was not ticked, so finishing with or without an adjustment must leave it open.
    EXPECT_FALSE(deposit_->IsReconciled());
    for (CTransaction* t : checking_->GetRegister().Live())
      if (std::string(t->GetName()) == "Reconcile Adjustment") checking_->DeleteTransaction(t, false);
    // The cases share one account. Going back to the register and clearing the statement date lets
    // the next case open the reconcile from the same starting point.
    if (host_.CurrentView() == kReconcileView) host_.Command(kReconcileCancelCommand);
    checking_->SetStatementDate(0);
  }
}

// An adjustment past what the account's file holds is refused with a
// message; the reconcile stays open and nothing is added.
TEST_F(ReconcileViewTest, AnAdjustmentPastTheLargestIsRefusedAndSaid) {
  // The difference comes to 7205759403792803699 cents, which still fits a signed 64-bit integer,
  // so the refusal is about what the account can store and not about an overflow in the
  // subtraction.
  OpenReconcile(host_, u"-72057594037927936.99");
  pt::ClearModalRecords();
  // Two answers are needed: Yes to the question about the adjustment, then OK to the message that
  // refuses it.
  pt::ScriptModalAnswer(IDYES);
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kReconcileDoneCommand);
  EXPECT_EQ(kReconcileView, host_.CurrentView());
  EXPECT_EQ(1, KVViewTestHost::Shown(u"Enter a valid amount."));
  for (const CTransaction* t : checking_->GetRegister().Live())
    EXPECT_NE(std::string(t->GetName()), "Reconcile Adjustment");
  // A statement date other than 0 shows that the reconcile is still in progress after the refusal.
  EXPECT_NE(0u, checking_->GetStatementDate());
  host_.Command(kReconcileCancelCommand);
}

TEST_F(ReconcileViewTest, CancelKeepsTicksAndStatementForTheNextVisit) {
  CReconcileView& view = Open();
  // Ticking the withdrawal takes the difference from -50.00 to -70.00, the figure expected again
  // after the second visit.
  TapRow(view, 1, 5);
  host_.Command(kReconcileCancelCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  EXPECT_TRUE(withdrawal_->GetReconcileMark());
  host_.Navigate(kRegisterReconcileCommand);
  CReconcileSetupView& setup = *CReconcileSetupView::PeekInstance();
  EXPECT_EQ(u"150.00", KVViewTestHost::Text(setup.GetField(kEndingBalanceField))) << "the statement in progress";
  // Continue is sent with the fields untouched, so the statement proposed from the earlier visit
  // is the one that reaches the list.
  host_.Command(kReconcileSetupContinueCommand);
  EXPECT_EQ(u"-70.00", Shown(*CReconcileView::PeekInstance()));
}

TEST_F(ReconcileViewTest, WithoutDecimalsTheDifferenceIsWhole) {
  // Must come before Open, because the view reads the setting once while it is created.
  CKVModel::GetInstance().GetSettings()->SetShowDecimal(false);
  EXPECT_EQ(u"-50", Shown(Open()));
}

class ReconcileOnEveryScreen : public ReconcileViewTest, public ::testing::WithParamInterface<const char*> {
 protected:
  ReconcileOnEveryScreen() : ReconcileViewTest(GetParam()) {}
};

// A statement of billions: the difference shows whole beside its label,
// also after a tick on the second row, and the headings read whole.
TEST_P(ReconcileOnEveryScreen, ABillionsDifferenceShowsWholeBesideItsLabel) {
  // 100.00 less 87779675241.23 gives the first difference expected below, eleven digits before the
  // point.
  CReconcileView& view = OpenReconcile(host_, u"87779675241.23");
  // Checks in turn that the value's text fits its box, that the label's text still fits after
  // giving up room, that the two boxes do not overlap and that the value ends inside the window.
  auto expectWhole = [&](const char16_t* difference) {
    EXPECT_EQ(difference, Shown(view));
    HWND value = view.GetDifferenceText();
    HWND label = view.GetDifferenceLabel();
    RECT valueBox = KVViewTestHost::InClient(value);
    RECT labelBox = KVViewTestHost::InClient(label);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(value, WM_GETFONT, 0, 0));
    EXPECT_LE(KVTextExtent::Width(value, font, Shown(view)), valueBox.right - valueBox.left);
    font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    EXPECT_LE(KVTextExtent::Width(label, font, KVViewTestHost::Text(label)), labelBox.right - labelBox.left);
    EXPECT_LE(labelBox.right, valueBox.left);
    RECT client{};
    GetClientRect(view.GetWindow(), &client);
    EXPECT_LE(valueBox.right, client.right);
  };
  expectWhole(u"-87779675141.23");
  // The tap changes the text after the first layout, so this also covers the placing of a value
  // that was updated later.
  TapRow(view, 1, 5);
  expectWhole(u"-87779675161.23");  // the withdrawal of 20.00
  const KVReportList& list = *KVReportList::Of(view.GetList());
  // Starts at 1 because the tick column has an image in place of a heading text.
  for (int column = 1; column < list.ColumnCount(); ++column) {
    const std::u16string heading = KVViewTestHost::HeadingText(view.GetList(), column);
    EXPECT_GE(list.ColumnWidth(column), list.TextNeed({heading}, KVReportList::CellPadding())) << column;
  }
  // Pictures are written for every screen only when the environment variable names a directory;
  // otherwise one is kept just for a failure.
  if (const char* shots = std::getenv("KORAVEL_TEST_SHOTS"))
    pt::WriteScreenPng(std::string(shots) + "/reconcile-billions-" + GetParam() + ".png");
  host_.KeepPictureOnFailure(std::string("reconcile-billions-") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(FourScreens, ReconcileOnEveryScreen, ::testing::ValuesIn(kv_test::kKitScreens));

// The Amount column is as wide as its widest text needs, at every size;
// the other columns share the rest.
TEST(ReconcileColumns, AnAmountTakesTheWidthItNeedsFirst) {
  // Covers portrait and square screens at both densities. Each turn starts a host of its own, so
  // no account data or layout carries over.
  for (const char* screen : {"240x320@96", "480x640@192", "240x240@96", "480x480@192"}) {
    SCOPED_TRACE(screen);
    platform::test::SetTimeZone("UTC");
    KVViewTestHost host(screen);
    host.StartOnData({kAccountsSummaryView, kRegisterView});
    CKVAccount* checking = KVViewTestHost::Account("Checking");
    auto* t = new CTransaction();
    t->SetDate(Day(1, 10));
    t->SetTypeId(kWithdrawalTypeUid);
    // A withdrawal of 120000 cents shows as -1200.00, the widest text in the Amount column, as it
    // is the only row.
    t->SetAmount(120000);
    t->SetPayee("Landlord");
    ASSERT_EQ(0, checking->AddTransaction(t));
    checking->RecalcBalances();
    CKVModel::GetInstance().SetCurrentAccountIndex(KVViewTestHost::IndexOf("Checking"));
    host.Navigate(kOpenAccountEvent);
    CReconcileView& view = OpenReconcile(host);
    HWND list = view.GetList();
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
    const int amount = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 4, 0));
    // The text's width plus an inset of 5 on each side is the least that shows the amount uncut.
    // The remaining columns are only required not to vanish.
    EXPECT_GE(amount, KVTextExtent::Width(list, font, u"-1200.00") + 2 * 5);
    for (int column = 1; column < 4; ++column) EXPECT_GT(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0), 0);
    host.KeepPictureOnFailure(std::string("reconcile-amount-") + screen);
  }
}

}  // namespace
