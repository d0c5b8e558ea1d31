/*
 * Drives the split view and its line editor through a test host: data is set up, an item is opened
 * in its editor, and commands, taps and typed text follow. Results are read both from the controls
 * and from the edited item, which shows when a change is really written. The fixture's view_ and
 * the editor pointers hold only while that view is open, so tests fetch them again after
 * navigating. The later tests run once for each screen in kKitScreens.
 */
#include "screens/accounts/CSplitTransactionView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "model/CClassList.h"
#include "screens/KVTextExtent.h"
#include "model/CKVCategoryList.h"
#include "screens/accounts/CSplitTransactionEditView.h"
#include "testing/EditedItemTestSetup.h"
#include "testing/KVKitScreens.h"
#include "testing/KVListColumnsCheck.h"

namespace {

using namespace kv_test;

const std::u16string kInvalidAmount = u"Enter a valid amount.";

// One split line for a test. Amounts count hundredths, so 550 shows as 5.50; a null className
// leaves the line without a class.
struct Line {
  const char* category;  // a category's full name or "[account]"
  std::int64_t amount;
  const char* memo = "";
  const char* className = nullptr;
};

// The common ground of all tests here. host_ must be declared before editor_, which is built from
// it. transaction_ and scheduled_ are plain pointers to the copy that editor_ has open, and only
// the one opened by the test is set.
class SplitViewsTest : public ::testing::Test {
 protected:
  explicit SplitViewsTest(const std::string& screen = "240x320@96") : host_(screen) {}
  void SetUp() override { host_.StartOnData(EditedItemTestSetup::StandIns()); }
  void TearDown() override { host_.KeepPictureOnFailure("SplitViews"); }

  static ItemUid CategoryOf(const char* text) {
    ItemUid id = kNoItemUid;
    KVViewTestHost::Data().ParseCategoryText(text, &id);
    return id;
  }
  static ItemUid ClassOf(const char* name) {
    CClassList* classes = nullptr;
    KVViewTestHost::Data().GetClassList(&classes);
    ItemUid id = kNoItemUid;
    classes->GetOrAddId(&id, name, false);
    return id;
  }
  static CSplitArray Lines(const std::vector<Line>& lines) {
    CSplitArray splits;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      CSplitLine& line = splits[static_cast<int>(i)];
      line.category = CategoryOf(lines[i].category);
      line.amount = lines[i].amount;
      line.memo = lines[i].memo;
      if (lines[i].className != nullptr) line.classId = ClassOf(lines[i].className);
    }
    return splits;
  }

  // The transaction editor's copy, in the Checking account, then its split.
  void OpenOnTransaction(std::int64_t amount, const std::vector<Line>& lines) {
    auto copy = std::make_unique<CTransaction>();
    copy->SetAmount(amount);
    copy->SetSplits(Lines(lines));
    // Ownership of the copy moves into the editor setup; the returned pointer lets the test look
    // at the item afterwards.
    transaction_ = editor_.OpenOnTransaction(std::move(copy), "Checking");
    OpenSplit();
  }
  // A scheduled item of the Savings account while Checking is current.
  void OpenOnScheduledItem(std::int64_t amount, const std::vector<Line>& lines) {
    auto copy = std::make_unique<CScheduledItem>();
    copy->SetAmount(amount);
    copy->SetSplits(Lines(lines));
    // The item's own account differs from the current one on purpose, so a test can tell which of
    // the two a view goes by.
    copy->SetAccountId(KVViewTestHost::Account("Savings")->GetId());
    scheduled_ = editor_.OpenOnScheduledItem(std::move(copy), "Checking");
    OpenSplit();
  }
  void OpenSplit() {
    host_.Navigate(kTxnSplitEvent);
    // A failed ASSERT leaves only this helper, not the test that called it, and view_ then keeps
    // its earlier value.
    ASSERT_EQ(kSplitTransactionView, host_.CurrentView());
    view_ = CSplitTransactionView::PeekInstance();
    ASSERT_NE(nullptr, view_);
  }
  // The line editor of the selected line.
  CSplitTransactionEditView* EditLine(int line) {
    // Edit opens the selected line, so the row is selected first. The result may be null if the
    // editor didn't open, which is why tests check it before use.
    Select(line);
    host_.Command(kSplitEditCommand);
    EXPECT_EQ(kSplitLineView, host_.CurrentView());
    return CSplitTransactionEditView::PeekInstance();
  }
  void Back() {
    host_.Back();
    // Going back makes a new split view, so the pointer is fetched again.
    view_ = CSplitTransactionView::PeekInstance();
  }

  // The view as it is now: Back and the line editor's Done make it afresh.
  static CSplitTransactionView& Current() { return *CSplitTransactionView::PeekInstance(); }
  void Select(int row) { KVViewTestHost::SelectRow(Current().GetList(), row); }
  int Highlighted() const { return KVViewTestHost::HighlightedRow(Current().GetList()); }
  std::u16string Cell(int row, int column) const { return KVViewTestHost::CellText(Current().GetList(), row, column); }
  std::vector<std::u16string> Totals() const {
    return {KVViewTestHost::Text(Current().GetTotalLabel(CSplitTransactionView::kSplitsTotal)),
            KVViewTestHost::Text(Current().GetTotalLabel(CSplitTransactionView::kRemainder)),
            KVViewTestHost::Text(Current().GetTotalLabel(CSplitTransactionView::kTransactionTotal))};
  }
  // Asks the view for a label's colour as the system would when painting, with WM_CTLCOLORSTATIC.
  // The odd colour set beforehand remains if the view sets none, so it can't be mistaken for the
  // negative one.
  COLORREF TextColour(CSplitTransactionView::Total total) const {
    HWND label = Current().GetTotalLabel(total);
    HDC dc = GetDC(label);
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageW(Current().GetWindow(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
    const COLORREF colour = GetTextColor(dc);
    ReleaseDC(label, dc);
    return colour;
  }
  static std::vector<std::u16string> Entries(HWND combo) { return KVViewTestHost::ComboEntries(combo); }
  // Needs the whole text to match and gives -1 if no entry does, which the tests use to show that
  // an account isn't offered.
  static int EntryIndex(HWND combo, const std::u16string& text) {
    const std::vector<std::u16string> entries = Entries(combo);
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == text) return static_cast<int>(i);
    return -1;
  }
  static std::u16string Chosen(HWND combo) {
    const int at = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    // With nothing chosen CB_GETCURSEL is negative and must not be used as an index; the empty
    // text stands for it.
    return at < 0 ? u"" : Entries(combo)[static_cast<std::size_t>(at)];
  }

  KVViewTestHost host_;
  EditedItemTestSetup editor_{host_};
  CTransaction* transaction_ = nullptr;
  CScheduledItem* scheduled_ = nullptr;
  CSplitTransactionView* view_ = nullptr;
};

TEST_F(SplitViewsTest, TenLinesWithTheirTextsAndTheThreeTotals) {
  // 10.00 and 5.50 add up to 15.50, which leaves 4.50 of the 20.00. The second line is a transfer,
  // so its category is an account in brackets.
  OpenOnTransaction(2000, {{"Auto:Fuel", 1000, "tank", "Business"}, {"[Savings]", 550}});
  ASSERT_EQ(10, static_cast<int>(SendMessageW(view_->GetList(), LVM_GETITEMCOUNT, 0, 0)));
  EXPECT_EQ(u"Fuel", Cell(0, 0)) << "a sub-category by its own name";
  EXPECT_EQ(u"Business", Cell(0, 1));
  EXPECT_EQ(u"tank", Cell(0, 2));
  EXPECT_EQ(u"10.00", Cell(0, 3));
  EXPECT_EQ(u"[Savings]", Cell(1, 0));
  EXPECT_EQ(u"5.50", Cell(1, 3));
  EXPECT_EQ(u"", Cell(9, 0));
  // Two unused lines are compared with each other, so the test doesn't depend on how a zero is
  // written.
  EXPECT_EQ(Cell(9, 3), Cell(8, 3)) << "empty lines show a zero amount";
  EXPECT_EQ((std::vector<std::u16string>{u"15.50", u"4.50", u"20.00"}), Totals());
  EXPECT_EQ(0, view_->GetSelectedLine());
  EXPECT_EQ(0, Highlighted());
  EXPECT_EQ(view_->GetList(), GetFocus());
  // The remainder is positive here, so it must not have the negative colour.
  EXPECT_NE(KVTotalLabel::kNegativeColour, TextColour(CSplitTransactionView::kRemainder));
}

// The back key leaves the line editor for the split view whatever control
// has the focus, the line as it was.
TEST_F(SplitViewsTest, TheBackKeyLeavesTheLineEditorFromEveryControl) {
  OpenOnTransaction(2000, {{"Auto:Fuel", 1000, "tank"}, {"[Savings]", 550}});
  host_.ExpectBackFromEveryControl([&] { EditLine(1); }, kSplitTransactionView);
  EXPECT_EQ(u"5.50", Cell(1, 3));
}

TEST_F(SplitViewsTest, AdjustClearAndDoneWriteIntoTheEditedTransaction) {
  // The lines exceed the total: 15.00 + 10.00 = 25.00 against 20.00 leaves -5.00, and only the
  // remainder turns to the negative colour.
  OpenOnTransaction(2000, {{"Auto:Fuel", 1500}, {"[Savings]", 1000, "rent"}});
  EXPECT_EQ((std::vector<std::u16string>{u"25.00", u"-5.00", u"20.00"}), Totals());
  EXPECT_EQ(KVTotalLabel::kNegativeColour, TextColour(CSplitTransactionView::kRemainder));
  EXPECT_NE(KVTotalLabel::kNegativeColour, TextColour(CSplitTransactionView::kSplitsTotal));

  host_.Command(kSplitAdjustCommand);
  EXPECT_EQ((std::vector<std::u16string>{u"25.00", u"0", u"25.00"}), Totals());
  // Read before Done is sent, so it proves that Adjust itself writes the new total into the
  // transaction.
  EXPECT_EQ(2500, transaction_->GetAmount());
  EXPECT_NE(KVTotalLabel::kNegativeColour, TextColour(CSplitTransactionView::kRemainder));

  host_.Command(kSplitClearCommand);
  // Clear also writes at once, and it empties the total as well as the lines.
  EXPECT_EQ(0, transaction_->GetAmount());
  EXPECT_EQ(0, transaction_->GetSplitAmount(1));
  EXPECT_STREQ("", transaction_->GetSplitMemo(1));
  EXPECT_EQ(u"", Cell(1, 0));

  host_.Command(kSplitDoneCommand);
  EXPECT_EQ(kNewTransactionView, host_.CurrentView());
}

TEST_F(SplitViewsTest, AdjustRefusesANegativeSumAndKeepsTheTotal) {
  // -15.00 + 5.00 gives -10.00, and the remainder is 20.00 - (-10.00) = 30.00. A sum below zero
  // can't become the total, so Adjust has to refuse.
  OpenOnTransaction(2000, {{"Auto:Fuel", -1500}, {"Auto", 500}});
  EXPECT_EQ(KVTotalLabel::kNegativeColour, TextColour(CSplitTransactionView::kSplitsTotal));
  // The answer is prepared before the command, because the message is modal and the command
  // doesn't return until it is closed.
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kSplitAdjustCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(kInvalidAmount));
  EXPECT_EQ(2000, transaction_->GetAmount());
  // The refusal leaves the displayed totals alone too, not only the stored amount.
  EXPECT_EQ((std::vector<std::u16string>{u"-10.00", u"30.00", u"20.00"}), Totals());
}

TEST_F(SplitViewsTest, TheLineEditorWritesItsLineAndBackSelectsIt) {
  OpenOnTransaction(2000, {{"Auto:Fuel", 1000}});
  CSplitTransactionEditView* editor = EditLine(3);
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(3, editor->GetLine());
  HWND category = editor->GetField(CSplitTransactionEditView::kCategory);
  EXPECT_EQ(category, GetFocus());
  EXPECT_EQ(u"", Chosen(category));
  EXPECT_EQ(u"", Chosen(editor->GetField(CSplitTransactionEditView::kClass)));
  EXPECT_EQ(u"", KVViewTestHost::Text(editor->GetField(CSplitTransactionEditView::kMemo)));

  KVViewTestHost::Choose(category, EntryIndex(category, u"[Savings]"));
  // Chosen by position; the cell read further down shows that this entry is Personal.
  KVViewTestHost::Choose(editor->GetField(CSplitTransactionEditView::kClass), 1);
  KVViewTestHost::SetText(editor->GetField(CSplitTransactionEditView::kMemo), u"to savings");
  KVViewTestHost::SetText(editor->GetField(CSplitTransactionEditView::kAmount), u"12.50");
  host_.Command(kAddEditDoneCommand);
  ASSERT_EQ(kSplitTransactionView, host_.CurrentView());
  view_ = CSplitTransactionView::PeekInstance();
  EXPECT_EQ(3, view_->GetSelectedLine());
  EXPECT_EQ(3, Highlighted());
  EXPECT_EQ(u"[Savings]", Cell(3, 0));
  EXPECT_EQ(u"Personal", Cell(3, 1));
  EXPECT_EQ(u"to savings", Cell(3, 2));
  EXPECT_EQ(u"12.50", Cell(3, 3));
  EXPECT_EQ(KVViewTestHost::Account("Savings")->GetId(), transaction_->GetSplitCategoryId(3));
  EXPECT_EQ(1000, transaction_->GetSplitAmount(0)) << "the other lines stay";
  EXPECT_EQ(2000, transaction_->GetAmount()) << "the line editor leaves the total";
  // 10.00 + 12.50 = 22.50, which is 2.50 more than the unchanged total of 20.00.
  EXPECT_EQ((std::vector<std::u16string>{u"22.50", u"-2.50", u"20.00"}), Totals());
}

TEST_F(SplitViewsTest, TheLineEditorRefusesAMemoTheFilesCannotHold) {
  OpenOnTransaction(2000, {{"Auto:Fuel", 1000}});
  CSplitTransactionEditView* editor = EditLine(1);
  ASSERT_NE(nullptr, editor);
  HWND memo = editor->GetField(CSplitTransactionEditView::kMemo);
  KVViewTestHost::TapControl(memo);
  // These characters have no place in the narrow text a memo is stored as, so Save must refuse
  // them and not store substitutes.
  pt::TypeText(u"\u65e5\u672c");
  // Clears what was recorded earlier, so the count of one below belongs to this Done alone.
  pt::ClearModalRecords();
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kAddEditDoneCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(LoadedText(kTextOutsideCodePageStringId)));
  ASSERT_EQ(kSplitLineView, host_.CurrentView());
  EXPECT_EQ(memo, GetFocus());
  // After the refusal the typed text is still there to correct, and the item's memo is still
  // empty.
  EXPECT_EQ(u"\u65e5\u672c", KVViewTestHost::Text(memo));
  EXPECT_STREQ("", transaction_->GetSplitMemo(1));
}

TEST_F(SplitViewsTest, ADoubleTapOnALineOpensItsEditor) {
  OpenOnTransaction(2000, {{"Auto", 100}, {"Auto:Fuel", 300}, {"[Savings]", 200}});
  RECT row{};
  // LVM_GETITEMRECT reads the wanted part from the rectangle's left field before overwriting it,
  // so it must be set before the call.
  row.left = LVIR_BOUNDS;
  SendMessageW(view_->GetList(), LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
  POINT at{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
  // The row's rectangle is in the list's client coordinates, while a tap needs screen coordinates.
  ClientToScreen(view_->GetList(), &at);
  pt::Tap(at.x, at.y);
  // Two taps on the same spot make the double tap that activates the row; the messages must then
  // be worked off before the new view can be checked.
  pt::Tap(at.x, at.y);
  pt::PumpUntilIdle();
  ASSERT_EQ(kSplitLineView, host_.CurrentView());
  CSplitTransactionEditView* editor = CSplitTransactionEditView::PeekInstance();
  EXPECT_EQ(2, editor->GetLine());
  EXPECT_EQ(u"[Savings]", Chosen(editor->GetField(CSplitTransactionEditView::kCategory)));
  Back();
  EXPECT_EQ(2, view_->GetSelectedLine());
}

TEST_F(SplitViewsTest, TheLineEditorOpensOnTheLinesExactEntries) {
  // A top-level category, an account and a sub-category, one for each way an entry's text is
  // formed.
  OpenOnTransaction(2000, {{"Auto", 100, "m", "Personal"}, {"[Savings]", 200}, {"Auto:Fuel", 300}});
  struct Case {
    int line;
    const char16_t* entry;
  } const cases[] = {{0, u"Auto"}, {1, u"[Savings]"}, {2, u"Auto:Fuel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CSplitTransactionEditView* editor = EditLine(c.line);
    ASSERT_NE(nullptr, editor);
    HWND category = editor->GetField(CSplitTransactionEditView::kCategory);
    EXPECT_EQ(c.entry, Chosen(category));
    const std::vector<std::u16string> entries = Entries(category);
    // The position of the parent is needed to look at the entry right after it.
    const int autoAt = EntryIndex(category, u"Auto");
    ASSERT_GE(autoAt, 0);
    EXPECT_EQ(u"Auto:", entries[static_cast<std::size_t>(autoAt) + 1].substr(0, 5)) << "its sub-categories follow it";
    EXPECT_EQ(-1, EntryIndex(category, u"[Checking]")) << "the item's own account is not offered";
    std::vector<std::u16string> accounts;
    // Builds the expected account entries in the order of the account list, without Checking, the
    // account the transaction belongs to.
    for (const std::string& name : KVViewTestHost::AccountNames())
      if (name != "Checking") accounts.push_back(u"[" + std::u16string(name.begin(), name.end()) + u"]");
    ASSERT_GE(accounts.size(), 1u);
    // Compares just the tail of the combo, as long as the expected list, so accounts that are
    // missing, out of order or followed by something else make it fail.
    EXPECT_EQ(accounts, std::vector<std::u16string>(entries.end() - static_cast<long>(accounts.size()), entries.end()))
        << "every other account after the categories";
    // Each pass has to leave the editor again, as the next EditLine selects its row in the split
    // view.
    host_.Command(kAddEditCancelCommand);
    view_ = CSplitTransactionView::PeekInstance();
  }
  CSplitTransactionEditView* editor = EditLine(0);
  EXPECT_EQ(u"Personal", Chosen(editor->GetField(CSplitTransactionEditView::kClass)));
  EXPECT_EQ(u"m", KVViewTestHost::Text(editor->GetField(CSplitTransactionEditView::kMemo)));
  EXPECT_EQ(u"1.00", KVViewTestHost::Text(editor->GetField(CSplitTransactionEditView::kAmount)));
}

TEST_F(SplitViewsTest, TheLineEditorRefusesAnAmountThatIsNoneAndCancelChangesNothing) {
  OpenOnTransaction(2000, {{"Auto:Fuel", 1000, "kept"}});
  CSplitTransactionEditView* editor = EditLine(0);
  HWND amount = editor->GetField(CSplitTransactionEditView::kAmount);
  HWND memo = editor->GetField(CSplitTransactionEditView::kMemo);
  // An empty text, a lone sign, letters and a third decimal. Each must bring up the message once,
  // keep the editor open and put the focus on the amount, hence four messages in all.
  for (const char16_t* text : {u"", u"-", u"abc", u"1.234"}) {
    KVViewTestHost::PutText(amount, text);  // the keys take no third decimal
    pt::ScriptModalAnswer(IDOK);
    host_.Command(kAddEditDoneCommand);
    EXPECT_EQ(kSplitLineView, host_.CurrentView()) << static_cast<int>(text[0]);
    EXPECT_EQ(amount, GetFocus());
  }
  EXPECT_EQ(4, KVViewTestHost::Shown(kInvalidAmount));
  EXPECT_EQ(1000, transaction_->GetSplitAmount(0));

  EXPECT_EQ(CSplitTransactionEditView::kMemoLimit, static_cast<int>(SendMessageW(memo, EM_GETLIMITTEXT, 0, 0)));
  // Memo and amount are both changed before Cancel, so either one reaching the item would show.
  KVViewTestHost::SetText(memo, u"changed");
  KVViewTestHost::SetText(amount, u"-7.25");
  host_.Command(kAddEditCancelCommand);
  ASSERT_EQ(kSplitTransactionView, host_.CurrentView());
  view_ = CSplitTransactionView::PeekInstance();  // made afresh
  EXPECT_STREQ("kept", transaction_->GetSplitMemo(0));
  EXPECT_EQ(1000, transaction_->GetSplitAmount(0));

  editor = EditLine(0);
  // The same amount is then entered with Done, which proves that -7.25 itself is acceptable and
  // that only Cancel kept it out before.
  KVViewTestHost::SetText(editor->GetField(CSplitTransactionEditView::kAmount), u"-7.25");
  host_.Command(kAddEditDoneCommand);
  EXPECT_EQ(-725, transaction_->GetSplitAmount(0)) << "a line may lower the total";
}

TEST_F(SplitViewsTest, OnAScheduledItemTheViewsWorkOnItsLinesAndOfferEveryOtherAccount) {
  // 30.00 less the one line of 10.00 leaves 20.00.
  OpenOnScheduledItem(3000, {{"Auto", 1000}});
  EXPECT_EQ((std::vector<std::u16string>{u"10.00", u"20.00", u"30.00"}), Totals());
  CSplitTransactionEditView* editor = EditLine(1);
  ASSERT_NE(nullptr, editor);
  HWND category = editor->GetField(CSplitTransactionEditView::kCategory);
  // Savings is left out and Checking is offered although Checking is the current account: the list
  // goes by the item's account.
  EXPECT_EQ(-1, EntryIndex(category, u"[Savings]")) << "the scheduled item's own account";
  KVViewTestHost::Choose(category, EntryIndex(category, u"[Checking]"));
  KVViewTestHost::SetText(editor->GetField(CSplitTransactionEditView::kAmount), u"4");
  host_.Command(kAddEditDoneCommand);
  view_ = CSplitTransactionView::PeekInstance();
  ASSERT_NE(nullptr, view_);
  EXPECT_EQ(KVViewTestHost::Account("Checking")->GetId(), scheduled_->GetSplitCategoryId(1));
  host_.Command(kSplitAdjustCommand);
  // The text "4" was read as 4.00, so the adjusted total is 10.00 + 4.00 = 14.00.
  EXPECT_EQ(1400, scheduled_->GetAmount());
  host_.Command(kSplitDoneCommand);
  EXPECT_EQ(kNewScheduledTransactionView, host_.CurrentView());
}

TEST_F(SplitViewsTest, ColumnWidthsChangedByTheUserAreUsedAgainAlsoAfterARestart) {
  OpenOnTransaction(2000, {});
  // Captures by reference, so the lambda measures the list of whichever view OpenSplit last stored
  // in view_.
  auto width = [&](int column) {
    return static_cast<int>(SendMessageW(view_->GetList(), LVM_GETCOLUMNWIDTH, column, 0));
  };
  RECT client{};
  GetClientRect(view_->GetList(), &client);
  // The four columns fill the list exactly, without a gap or sideways scrolling.
  EXPECT_EQ(client.right, width(0) + width(1) + width(2) + width(3));
  EXPECT_EQ(width(1), width(2)) << "texts without a kept width share alike";
  // The kept widths are the preference, fitted with the others to the list.
  SendMessageW(view_->GetList(), LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(91, 0));
  // Done closes the view, which saves the widths; opening it again has to bring them back.
  host_.Command(kSplitDoneCommand);
  OpenSplit();
  EXPECT_GT(width(0), width(1));

  SendMessageW(view_->GetList(), LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(30, 0));
  host_.Command(kSplitDoneCommand);
  // After the restart the item has to be opened again too, so the widths can only come from the
  // stored settings.
  host_.Restart();
  OpenOnTransaction(100, {});
  EXPECT_GT(width(0), width(1));
  // Memo kept narrower than a readable word keeps that much; the whole
  // Amount heading leaves Class no more.
  EXPECT_LE(width(2), width(1));
  // Only what the person set is kept.
  std::int32_t kept[4] = {};
  // Reads the stored values themselves, not the fitted widths. Columns 0 and 2 hold the 91 and 30
  // set above, and a 0 stands for a column whose width was never set.
  ASSERT_TRUE(CKVModel::GetInstance().GetSettings()->GetColumnWidths(u"splitTransColumnWidth", kept, 4));
  EXPECT_EQ(91, kept[0]);
  EXPECT_EQ(0, kept[1]);
  EXPECT_EQ(30, kept[2]);
  EXPECT_EQ(0, kept[3]);
}

// Repeats the tests below on each screen by passing the parameter to the fixture as its screen.
class SplitViewsOnEveryScreen : public SplitViewsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  SplitViewsOnEveryScreen() : SplitViewsTest(GetParam()) {}
};

// A new line's amount holds "0": a tap into it, and the amount typed
// replaces the zero.
TEST_P(SplitViewsOnEveryScreen, ATapIntoANewLinesZeroAndTheTypedAmountReplacesIt) {
  OpenOnTransaction(0, {});
  CSplitTransactionEditView* editor = EditLine(2);
  ASSERT_NE(nullptr, editor);
  HWND amount = editor->GetField(CSplitTransactionEditView::kAmount);
  ASSERT_EQ(u"0", KVViewTestHost::Text(amount));
  // The field must be visible for the tap to land on it; on a small screen this shows that the
  // form fits or scrolls.
  ASSERT_TRUE(KVViewTestHost::InSight(amount));
  KVViewTestHost::TapControl(amount);
  ASSERT_EQ(amount, GetFocus());
  pt::TypeText(u"45.20");
  // If the tap left the old zero in place, the typed text would come out joined to it.
  EXPECT_EQ(u"45.20", KVViewTestHost::Text(amount));
  host_.Command(kAddEditDoneCommand);
  ASSERT_EQ(kSplitTransactionView, host_.CurrentView());
  view_ = CSplitTransactionView::PeekInstance();
  EXPECT_EQ(u"45.20", Cell(2, 3));
  EXPECT_EQ(4520, transaction_->GetSplitAmount(2));
}

// Lines of billions against a total of one: each total shows whole
// beside its caption, also after the second line is edited.
TEST_P(SplitViewsOnEveryScreen, TotalsOfBillionsShowWholeBesideTheirCaptions) {
  // The lines are 49999999999.99 and its negative, so they cancel out: the sum is 0 and the whole
  // 1.00 remains.
  OpenOnTransaction(100, {{"Auto:Fuel", 4'999'999'999'999}, {"Auto", -4'999'999'999'999}});
  auto expectWhole = [&] {
    // Goes through Current() each time, so the same check works on the new view that appears after
    // the line is edited.
    for (const CSplitTransactionView::Total total :
         {CSplitTransactionView::kSplitsTotal, CSplitTransactionView::kRemainder, CSplitTransactionView::kTransactionTotal}) {
      HWND value = Current().GetTotalLabel(total);
      HWND caption = Current().GetTotalCaption(total);
      const RECT valueBox = KVViewTestHost::InClient(value);
      const RECT captionBox = KVViewTestHost::InClient(caption);
      // Each text is measured in the font its own control uses, as value and caption needn't share
      // one.
      HFONT font = reinterpret_cast<HFONT>(SendMessageW(value, WM_GETFONT, 0, 0));
      EXPECT_LE(KVTextExtent::Width(value, font, KVViewTestHost::Text(value)), valueBox.right - valueBox.left)
          << platform::Utf16ToUtf8(KVViewTestHost::Text(value));
      font = reinterpret_cast<HFONT>(SendMessageW(caption, WM_GETFONT, 0, 0));
      EXPECT_LE(KVTextExtent::Width(caption, font, KVViewTestHost::Text(caption)), captionBox.right - captionBox.left)
          << platform::Utf16ToUtf8(KVViewTestHost::Text(caption));
      // The caption must end where the value begins or before it, so a wide value can't gain its
      // room by covering the caption.
      EXPECT_LE(captionBox.right, valueBox.left);
    }
  };
  EXPECT_EQ((std::vector<std::u16string>{u"0", u"1.00", u"1.00"}), Totals());
  expectWhole();
  CSplitTransactionEditView* editor = EditLine(1);
  ASSERT_NE(nullptr, editor);
  KVViewTestHost::SetText(editor->GetField(CSplitTransactionEditView::kAmount), u"-99999999999.99");
  host_.Command(kAddEditDoneCommand);
  ASSERT_EQ(kSplitTransactionView, host_.CurrentView());
  // 49999999999.99 - 99999999999.99 = -50000000000.00, and 1.00 less that is 50000000001.00. Now
  // two of the three values are wide at once.
  EXPECT_EQ((std::vector<std::u16string>{u"-50000000000.00", u"50000000001.00", u"1.00"}), Totals());
  expectWhole();
  // Pictures are written only if the environment variable names a folder; the screen's name keeps
  // the files apart.
  if (const char* shots = std::getenv("KORAVEL_TEST_SHOTS"))
    pt::WriteScreenPng(std::string(shots) + "/split-totals-" + GetParam() + ".png");
  host_.KeepPictureOnFailure(std::string("split-totals-") + GetParam());
}

// A line typed into the empty list: its amount shows whole, the empty
// text columns give way for it.
TEST_P(SplitViewsOnEveryScreen, AnAmountTypedIntoTheEmptyListShowsWhole) {
  // No line is used at first, so there is no amount to fit the column to until the editor writes
  // one.
  OpenOnTransaction(0, {});
  CSplitTransactionEditView* editor = EditLine(0);
  ASSERT_NE(nullptr, editor);
  KVViewTestHost::SetText(editor->GetField(CSplitTransactionEditView::kAmount), u"1234567890.12");
  host_.Command(kAddEditDoneCommand);
  ASSERT_EQ(kSplitTransactionView, host_.CurrentView());
  // The stored text must be whole before its width means anything, hence an ASSERT and not an
  // EXPECT.
  ASSERT_EQ(u"1234567890.12", Cell(0, 3));
  HWND list = Current().GetList();
  const KVReportList* kit = KVReportList::Of(list);
  ASSERT_NE(nullptr, kit);
  // The column must hold the text plus the cell's padding; a width for the bare text would still
  // cut it off.
  EXPECT_GE(static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 3, 0)),
            kit->TextNeed({u"1234567890.12"}, KVReportList::CellPadding()));
  // A fatal failure inside the helper would only end the helper; the macro makes it count against
  // this test as well.
  EXPECT_NO_FATAL_FAILURE(kv_test::ExpectColumnsFit(list, "split"));
  if (const char* shots = std::getenv("KORAVEL_TEST_SHOTS"))
    pt::WriteScreenPng(std::string(shots) + "/split-typed-" + GetParam() + ".png");
  host_.KeepPictureOnFailure(std::string("split-typed-") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(FourScreens, SplitViewsOnEveryScreen, ::testing::ValuesIn(kKitScreens));

}  // namespace
