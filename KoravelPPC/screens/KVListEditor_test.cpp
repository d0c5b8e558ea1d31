/*
 * Drives the list editor against a real list control in a host window, with message boxes answered
 * by script. The fixture's callbacks only record the rows they are given, so a test can tell
 * whether an action ran, on which row and how often. Modal records show which message was told,
 * and the editor's row is compared with the list's own selection. The cases go through the
 * selection check, each way of choosing a row after a delete, restoring, notifications, and a list
 * that brings its own check and refill.
 */
#include "screens/KVListEditor.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless_driver.h"
#include "platform/headless_driver_dialogs.h"
#include "platform/headless_driver_shell.h"
#include "resources/ProgramResources.h"
#include "screens/KVViewWindow.h"

namespace {

namespace pt = platform::headless;

constexpr int kListId = 7;
// Texts of the shell's own table stand in for the list's.
constexpr UINT kNoItems = kProductNameStringId;
constexpr UINT kSelectItem = kEnterValidAmountStringId;
constexpr UINT kWrongIndex = kPasswordIncorrectStringId;
constexpr UINT kConfirmDelete = kUnlockPromptStringId;

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Notifications from the list end here and do not reach the editor; tests that need one build it
  // and call OnNotify themselves.
  return DefWindowProcW(window, message, wParam, lParam);
}

class ListEditorTest : public ::testing::Test {
 protected:
  // May run twice in a test once the list and the view are destroyed. Attach resets the row count,
  // so SetRowCount has to come after it, and the modal records are cleared last so that a test
  // counts only its own boxes.
  void Open(int rows, KVListEditor::AfterDelete afterDelete) {
    koravel::RegisterProgramResources();
    ASSERT_NE(nullptr, view_.Create(nullptr, u"ListEditorHost", &HostProc));
    ASSERT_NE(nullptr, list_.Create(nullptr, view_.Window(), kListId, RECT{0, 20, 200, 200}, 0,
                                    KVReportList::kStandardExStyle));
    list_.AddColumn({0, u"Items", 180, LVCFMT_LEFT});
    for (int i = 0; i < rows; ++i) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = const_cast<WCHAR*>(u"item");
      SendMessageW(list_.Window(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    KVListEditor::Texts texts;
    // Each refusal gets a different icon, which is how LastIcon tells them apart.
    texts.noItems = {kNoItems, MB_ICONQUESTION};
    texts.selectItem = {kSelectItem, MB_ICONINFORMATION};
    texts.wrongIndex = {kWrongIndex, MB_ICONEXCLAMATION};
    texts.confirmDelete = kConfirmDelete;
    editor_.Attach(view_.Window(), list_, texts,
                   {[this](int row) { return selected_.push_back(row), true; },
                    [this](int row) { edited_.push_back(row); },
                    [this](int row) { return deleted_.push_back(row), refuse_ != row; }},
                   afterDelete);
    editor_.SetRowCount(rows);
    pt::ClearModalRecords();
  }
  UINT LastIcon() const { return pt::ModalRecords().empty() ? 0 : pt::ModalRecords().back().icon; }
  // An action that tells the user something: the box is closed with OK.
  void Tell(void (KVListEditor::*action)()) {
    // The box is modal and runs inside the call, so its answer must be scripted beforehand.
    pt::ScriptModalAnswer(IDOK);
    (editor_.*action)();
  }
  void Delete(int answer) {
    pt::ScriptModalAnswer(answer);
    editor_.DeleteSelected();
  }

  pt::Session session_;
  KVViewWindow view_;
  KVReportList list_;
  KVListEditor editor_;
  std::vector<int> selected_, edited_, deleted_;
  int refuse_ = -1;
};

// Goes through the refusals in the order the check makes them: no rows, no row selected, then a
// row beyond the count.
TEST_F(ListEditorTest, EditAndDeleteNeedAUsableSelection) {
  Open(0, KVListEditor::AfterDelete::kSelectFollowing);
  Tell(&KVListEditor::EditSelected);
  EXPECT_EQ(static_cast<UINT>(MB_ICONQUESTION), LastIcon());  // the empty list's own message
  list_.Destroy();
  view_.Destroy();
  Open(3, KVListEditor::AfterDelete::kSelectFollowing);
  Tell(&KVListEditor::EditSelected);
  EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), LastIcon());  // "Please select an item"
  EXPECT_EQ(0, editor_.SelectRow(5));
  EXPECT_EQ(-1, editor_.SelectedRow());
  editor_.SelectRow(2);
  // Row 2 was valid among three rows; with a count of 2 it is past the end and must be refused
  // before any confirmation.
  editor_.SetRowCount(2);  // the list became shorter behind the editor's back
  Tell(&KVListEditor::DeleteSelected);
  EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), LastIcon());
  EXPECT_TRUE(edited_.empty());
  EXPECT_TRUE(deleted_.empty());
  EXPECT_EQ(2u, pt::ModalRecords().size());  // since the second Open
}

TEST_F(ListEditorTest, DeleteAsksWithNoTheDefaultAndSelectsTheFollowingRow) {
  Open(3, KVListEditor::AfterDelete::kSelectFollowing);
  editor_.SelectRow(1);
  Delete(IDNO);
  EXPECT_TRUE(deleted_.empty());
  ASSERT_EQ(1u, pt::ModalRecords().size());
  EXPECT_EQ(IDNO, pt::ModalRecords()[0].defaultButton);
  Delete(IDYES);
  EXPECT_EQ(std::vector<int>{1}, deleted_);
  EXPECT_EQ(2, editor_.RowCount());
  EXPECT_EQ(1, editor_.SelectedRow());  // the item that followed
  EXPECT_EQ(1, list_.Selected());
  EXPECT_EQ(2, list_.RowCount());
  editor_.SelectRow(1);
  // Row 1 of two goes, leaving a count of 1, so the following index 1 is pulled back to 0.
  Delete(IDYES);  // the last row: the new last one
  EXPECT_EQ(0, editor_.SelectedRow());
  Delete(IDYES);
  EXPECT_EQ(-1, editor_.SelectedRow());
  EXPECT_EQ(0, list_.RowCount());
}

TEST_F(ListEditorTest, DeleteCanSelectThePrecedingRow) {
  Open(5, KVListEditor::AfterDelete::kSelectPreceding);
  editor_.SelectRow(3);
  Delete(IDYES);
  EXPECT_EQ(2, editor_.SelectedRow());
  EXPECT_EQ(2, list_.Selected());
  // Row 0 has no row before it, so the selection stays at 0. Three rows are then left, and the
  // loop deletes row 0 each time until none remains.
  editor_.SelectRow(0);
  Delete(IDYES);  // the first row: the new first one
  EXPECT_EQ(0, editor_.SelectedRow());
  EXPECT_EQ(0, list_.Selected());
  for (int left = 3; left > 0; --left) Delete(IDYES);
  EXPECT_EQ(-1, editor_.SelectedRow());
  EXPECT_EQ(0, list_.RowCount());
}

TEST_F(ListEditorTest, RememberedRowAfterADeleteAndARefusedDelete) {
  Open(2, KVListEditor::AfterDelete::kRememberFollowing);
  editor_.SelectRow(1);
  // Clears the entry made by SelectRow above, so that an empty vector at the end proves the
  // deletes never called the select callback.
  selected_.clear();
  refuse_ = 1;
  Delete(IDYES);
  EXPECT_EQ(2, editor_.RowCount());  // the list refused: nothing changes
  refuse_ = -1;
  Delete(IDYES);
  EXPECT_EQ(0, editor_.SelectedRow());
  EXPECT_TRUE(selected_.empty());  // remembered only
  Delete(IDYES);
  EXPECT_EQ(0, editor_.SelectedRow());  // an empty list remembers row 0
}

TEST_F(ListEditorTest, RestoreClampsToTheListAndNotificationsRememberTheRow) {
  Open(3, KVListEditor::AfterDelete::kSelectFollowing);
  // Row 7 is past the three rows and becomes the last one, 2.
  editor_.Restore(7);
  EXPECT_EQ(2, editor_.SelectedRow());
  EXPECT_EQ(2, list_.Selected());
  NMITEMACTIVATE activate{};
  activate.hdr.idFrom = kListId;
  activate.hdr.code = LVN_ITEMACTIVATE;
  activate.iItem = 0;
  editor_.OnNotify(activate.hdr);
  EXPECT_EQ(0, editor_.SelectedRow());
  // The id no longer matches the list's, so the editor returns without looking at the row.
  activate.hdr.idFrom = kListId + 1;  // another control's
  activate.iItem = 1;
  editor_.OnNotify(activate.hdr);
  EXPECT_EQ(0, editor_.SelectedRow());
  editor_.EditSelected();
  EXPECT_EQ(std::vector<int>{0}, edited_);
}

// A list with its own rules: its check stands in for the selection check,
// before Edit, Delete and a held row alike, and it reads its rows again
// after a delete.
TEST_F(ListEditorTest, AListsOwnCheckAndRefillReplaceTheKitsDefaults) {
  Open(4, KVListEditor::AfterDelete::kSelectPreceding);
  std::vector<KVListEditor::Action> asked;
  int refills = 0;
  KVListEditor::Texts texts;
  texts.confirmDelete = kConfirmDelete;
  // Attaching again replaces the callbacks and resets row and count, hence the new SetRowCount
  // below. Without a select callback, SelectRow just remembers the row.
  editor_.Attach(view_.Window(), list_, texts,
                 {nullptr, [this](int row) { edited_.push_back(row); },
                  [this](int row) { return deleted_.push_back(row), true; },
                  [&asked](int row, KVListEditor::Action action) -> KVListEditor::Verdict {
                    asked.push_back(action);
                    if (row == 0) return {{kWrongIndex, MB_ICONEXCLAMATION}};  // told
                    if (row == 1) return {{}, false};                          // silently refused
                    return {};
                  },
                  [this, &refills] {
                    ++refills;
                    // Takes off row 0 whichever row was deleted; the items all have the same text,
                    // and only the new count matters here.
                    SendMessageW(list_.Window(), LVM_DELETEITEM, 0, 0);
                    editor_.SetRowCount(list_.RowCount());
                  }},
                 KVListEditor::AfterDelete::kSelectPreceding);
  editor_.SetRowCount(4);
  editor_.SelectRow(0);
  Tell(&KVListEditor::EditSelected);
  EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), LastIcon());
  editor_.SelectRow(1);
  // Emptied so that a box opened by the silent refusal would show up.
  pt::ClearModalRecords();
  editor_.DeleteSelected();
  EXPECT_TRUE(pt::ModalRecords().empty()) << "a silent refusal asks nothing";

  NMRGINFO hold{};
  hold.hdr.idFrom = kListId;
  hold.hdr.code = NM_RECOGNIZEGESTURE;
  hold.dwItemSpec = 1;
  // Scripted before the notification, since the editor asks for the gesture while handling it.
  pt::ScriptGesture(GN_CONTEXTMENU);
  editor_.OnNotify(hold.hdr);
  EXPECT_TRUE(edited_.empty()) << "a held row is checked like Edit";
  hold.dwItemSpec = 3;
  pt::ScriptGesture(GN_CONTEXTMENU);
  editor_.OnNotify(hold.hdr);
  EXPECT_EQ(std::vector<int>{3}, edited_);
  // Edit on row 0, Delete on row 1, then the two held rows 1 and 3, both asked about as Edit.
  EXPECT_EQ((std::vector<KVListEditor::Action>{KVListEditor::Action::kEdit, KVListEditor::Action::kDelete,
                                               KVListEditor::Action::kEdit, KVListEditor::Action::kEdit}),
            asked);

  // Row 3 is still remembered from the hold. Its deletion selects row 2, the one before it and now
  // the last of three.
  Delete(IDYES);
  EXPECT_EQ(std::vector<int>{3}, deleted_);
  EXPECT_EQ(1, refills);
  EXPECT_EQ(3, list_.RowCount()) << "the refill took the row off, not the kit";
  EXPECT_EQ(2, editor_.SelectedRow());
  EXPECT_EQ(2, list_.Selected());
}

}  // namespace
