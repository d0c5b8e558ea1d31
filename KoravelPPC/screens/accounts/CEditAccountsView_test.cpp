/*
 * Runs the accounts list on the test data of five accounts, using real list view messages and menu
 * commands, and compares the view's selection with the control, the model and the files on disk.
 * SetUp opens the list from the home screen. Select and Delete are the steps the tests are built
 * from: Delete works on the selected row, so a selection has to come first.
 */
#include "screens/accounts/CEditAccountsView.h"

#include <gtest/gtest.h>

#include "model/DataFolderNames.h"
#include "resources/KoravelIds.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

const std::vector<ViewId> kStandIns = {kAccountsSummaryView, kChooseIconView, kOnlineSetupView};

class EditAccountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.StartOnData(kStandIns);
    host_.Navigate(kHomeEditAccountsCommand);
    ASSERT_EQ(kEditAccountsView, host_.CurrentView());
    view_ = CEditAccountsView::PeekInstance();
    ASSERT_NE(nullptr, view_);
  }
  void TearDown() override { host_.KeepPictureOnFailure("EditAccounts"); }

  void Select(int row) {
    // The list is told it has the focus before the selection changes, as it would be after a tap.
    SendMessageW(view_->GetList(), WM_SETFOCUS, 0, 0);
    LVITEMW item{};
    // The mask names the bits to change and the state gives their new values. The control then
    // notifies its parent, and through that notification the view's editor learns of the
    // selection.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(view_->GetList(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    pt::PumpUntilIdle();
  }
  int ListRows() const { return static_cast<int>(SendMessageW(view_->GetList(), LVM_GETITEMCOUNT, 0, 0)); }
  void Delete(int answer) {
    // The confirmation is modal and runs inside the command, so the answer is queued first.
    pt::ScriptModalAnswer(answer);
    host_.Command(view_->GetWindow(), kEditAccountsDeleteCommand);
  }

  KVViewTestHost host_;
  CEditAccountsView* view_ = nullptr;
};

TEST_F(EditAccountsTest, ListsTheAccountsByNameWithNothingSelected) {
  const std::vector<std::string> names = KVViewTestHost::AccountNames();
  ASSERT_EQ(5u, names.size());
  ASSERT_EQ(5, ListRows());
  for (int i = 0; i < 5; ++i) {
    WCHAR text[64] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    // One less than the buffer, so the zeroed last element still ends the text.
    item.cchTextMax = 63;
    SendMessageW(view_->GetList(), LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    // Widening the name char by char is enough as long as the test accounts have plain ASCII
    // names.
    EXPECT_EQ(std::u16string(names[i].begin(), names[i].end()), std::u16string(text));
  }
  EXPECT_EQ(-1, view_->GetSelectedRow());
  EXPECT_EQ(view_->GetList(), GetFocus());

  // Edit without a selection says so and stays.
  pt::ScriptModalAnswer(IDOK);
  host_.Command(view_->GetWindow(), kEditAccountsEditCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(u"Please select an item"));
  EXPECT_EQ(kEditAccountsView, host_.CurrentView());
}

TEST_F(EditAccountsTest, SelectingMakesTheAccountCurrentAndEditOpensIt) {
  Select(3);
  EXPECT_EQ(3, view_->GetSelectedRow());
  EXPECT_EQ(KVViewTestHost::Data().GetAccount(3), CKVModel::GetInstance().GetCurrentAccount());
  host_.Command(view_->GetWindow(), kEditAccountsEditCommand);
  EXPECT_EQ(kEditAccountView, host_.CurrentView());

  // Back from the form shows the list with the same row selected.
  PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_BACK, 0, 0);
  // Back is posted, not sent, so the view changes only once the queue has been pumped.
  pt::PumpUntilIdle();
  ASSERT_EQ(kEditAccountsView, host_.CurrentView());
  // Fetched again, because the list was left and opened anew in between.
  view_ = CEditAccountsView::PeekInstance();
  ASSERT_NE(nullptr, view_);
  EXPECT_EQ(3, view_->GetSelectedRow());
  // A search from -1 starts at the first row. It shows that the control itself has row 3 selected,
  // not just the editor's record.
  EXPECT_EQ(3, static_cast<int>(SendMessageW(view_->GetList(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                             LVNI_SELECTED)));
}

TEST_F(EditAccountsTest, DeleteRetiresTheFileAndSelectsTheNeighbour) {
  const std::vector<std::string> before = KVViewTestHost::AccountNames();
  // No keeps the account.
  Select(0);
  Delete(IDNO);
  EXPECT_EQ(before, KVViewTestHost::AccountNames());

  // Deleting the first row selects the new first row.
  Delete(IDYES);
  EXPECT_EQ(4, ListRows());
  EXPECT_EQ(0, view_->GetSelectedRow());
  EXPECT_EQ(nullptr, KVViewTestHost::Account(before[0]));
  EXPECT_FALSE(KVViewTestHost::DataFileExists(before[0] + ".kvd"));
  int retired = 0;
  for (const std::string& file : KVViewTestHost::DataFiles())
    if (DataFolderNames::IsRetiredFileName(file.c_str())) {
      ++retired;
      // A retired name is 22 times X, four more characters and the extension, which therefore
      // starts at position 26.
      EXPECT_EQ(std::string(22, 'X'), file.substr(0, 22));
      EXPECT_EQ(".kvd", file.substr(26));
    }
  EXPECT_EQ(1, retired);

  // Deleting the last row selects the new last row.
  Select(3);
  // Four rows are left here, so row 3 is the last; after the deletion rows 0 to 2 remain and the
  // selection moves to 2.
  Delete(IDYES);
  EXPECT_EQ(3, ListRows());
  EXPECT_EQ(2, view_->GetSelectedRow());

  // A retired file is not loaded at the next start.
  std::vector<std::string> left = KVViewTestHost::AccountNames();
  host_.Restart();
  EXPECT_EQ(left, KVViewTestHost::AccountNames());
}

TEST_F(EditAccountsTest, TheLastAccountCannotBeDeleted) {
  // Sends the view the message that comes before a popup opens, with a menu made for the test, and
  // returns the grey bit: zero means that Delete is enabled.
  auto deleteState = [&] {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kEditAccountsDeleteCommand, u"Delete");
    SendMessageW(view_->GetWindow(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    UINT state = GetMenuState(menu, kEditAccountsDeleteCommand, MF_BYCOMMAND);
    DestroyMenu(menu);
    return state & MF_GRAYED;
  };
  EXPECT_EQ(0u, deleteState());
  // Four deletions leave one of the five accounts. Row 0 exists each time, whatever the count.
  for (int i = 0; i < 4; ++i) {
    Select(0);
    Delete(IDYES);
  }
  ASSERT_EQ(1u, KVViewTestHost::AccountNames().size());
  EXPECT_NE(0u, deleteState());
}

TEST_F(EditAccountsTest, NewOpensTheFormForANewAccount) {
  host_.Command(view_->GetWindow(), kEditAccountsNewCommand);
  EXPECT_EQ(kNewAccountView, host_.CurrentView());
}

}  // namespace
