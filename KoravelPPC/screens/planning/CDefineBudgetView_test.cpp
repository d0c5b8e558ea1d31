/*
 * Drives the budget form through its menu commands and compares the combos, the stored setting and
 * the held definition. Each test prepares its data, opens the form from the budget list with Open,
 * and leaves by Done or Cancel. Stored reads the setting afresh, so comparing a copy taken before
 * with one taken after shows what a visit wrote.
 */
#include "screens/planning/CDefineBudgetView.h"

#include <gtest/gtest.h>

#include "testing/BudgetViewsTestData.h"

namespace {

using namespace budget_test;


class DefineBudgetTest : public BudgetViewsTest {
 protected:
  void TearDown() override { host_.KeepPictureOnFailure("DefineBudget"); }
  // Goes the user's way, from the budget list through its Define command, so Done and Cancel have
  // the budget view to return to.
  CDefineBudgetView& Open() {
    OpenBudgets();
    host_.Command(kBudgetDefineCommand);
    EXPECT_EQ(kDefineBudgetView, host_.CurrentView());
    return *CDefineBudgetView::PeekInstance();
  }
  static int Selection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }
  static ViewSettingRecord Stored() {
    ViewSettingRecord record;
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(Settings().GetBudgetSetting(record));
    return record;
  }
};

TEST_F(DefineBudgetTest, ShowsTheStoredChoiceAndOutOfRangeValuesAsTheFirst) {
  struct Case {
    std::int32_t by, period;
    // The rows expected for the stored values: {7, 6} lies just past the six periods and {-1, -3}
    // below zero, and both must show row 0.
    int byShown, periodShown;
  } const cases[] = {{2, 4, 2, 4}, {0, 0, 0, 0}, {7, 6, 0, 0}, {-1, -3, 0, 0}};
  Prepare();
  for (const Case& c : cases) {
    ViewSettingRecord record = Stored();
    record.by = c.by;
    record.period = c.period;
    // The setting has to be stored before Open, as the form reads it only while it is being
    // created.
    Settings().SetBudgetSetting(record);
    CDefineBudgetView& view = Open();
    EXPECT_EQ(c.byShown, Selection(view.ControlAt(CDefineBudgetView::kBy))) << c.by;
    EXPECT_EQ(c.periodShown, Selection(view.ControlAt(CDefineBudgetView::kPeriod))) << c.period;
    EXPECT_EQ(6, SendMessageW(view.ControlAt(CDefineBudgetView::kPeriod), CB_GETCOUNT, 0, 0));
    // Cancel keeps the odd values from being rewritten, and going back home lets the next case
    // start from the same place.
    host_.Command(kFormCancelCommand);
    host_.Back();  // the budget list to home
  }
}

TEST_F(DefineBudgetTest, DoneStoresItsFieldsOnlyAndTheBudgetsFollow) {
  Prepare();
  ViewSettingRecord before = Stored();
  // The form has no controls for the font and the row colour; giving them distinct values shows
  // whether Done overwrites them.
  before.font.pointSize = 12;
  before.rowColor = RGB(1, 2, 3);
  Settings().SetBudgetSetting(before);
  CDefineBudgetView& view = Open();
  KVViewTestHost::Choose(view.ControlAt(CDefineBudgetView::kBy), 0);
  KVViewTestHost::Choose(view.ControlAt(CDefineBudgetView::kPeriod), 5);  // "This Year"
  SendMessageW(view.ControlAt(CDefineBudgetView::kShowEmpty), BM_SETCHECK, BST_CHECKED, 0);
  host_.Command(kFormDoneCommand);
  ASSERT_EQ(kBudgetView, host_.CurrentView());
  const ViewSettingRecord after = Stored();
  EXPECT_EQ(0, after.by);
  EXPECT_EQ(5, after.period);
  EXPECT_EQ(1, after.showEmpty);
  EXPECT_EQ(12, after.font.pointSize);
  EXPECT_EQ(RGB(1, 2, 3), after.rowColor);
  EXPECT_EQ(0, std::memcmp(before.flags, after.flags, sizeof before.flags));
  const BudgetDefinition& definition = *CKVModel::GetInstance().GetBudgetDefinition();
  // The setting keeps the index 5 while the held definition carries the preset number, so saving
  // must have converted one into the other.
  EXPECT_EQ(kPresetThisYear, definition.datePreset);
  // By payee now: Grocer's line.
  EXPECT_GE(LineNamed(*CBudgetView::PeekInstance(), u"Grocer"), 0);
}

// The widths a payee list stored leave the category list room for its
// icon column: every column fits the list.
TEST_F(DefineBudgetTest, ByCategoryAfterByPayeeFitsItsColumnsInTheList) {
  Prepare(0);
  OpenBudgets();
  // The order matters: the payee widths must be stored before the form switches the list to
  // categories, or the list would not open on them.
  host_.Back();  // stores the payee list's widths
  CDefineBudgetView& view = Open();
  KVViewTestHost::Choose(view.ControlAt(CDefineBudgetView::kBy), 1);
  host_.Command(kFormDoneCommand);
  ASSERT_EQ(kBudgetView, host_.CurrentView());
  HWND list = CBudgetView::PeekInstance()->ListWindow();
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  // Stops here on a wrong count, since the sum below is meant to cover the icon column too.
  ASSERT_EQ(4, columns);  // icon, Category, Budget, Actual
  int widths = 0;
  for (int column = 0; column < columns; ++column)
    widths += static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
  RECT client{};
  GetClientRect(list, &client);
  // The sum may equal the client width but not exceed it.
  EXPECT_LE(widths, client.right - client.left);
}

TEST_F(DefineBudgetTest, CancelStoresNothing) {
  Prepare();
  const ViewSettingRecord before = Stored();
  // Copied by value, so a change to the held definition during the visit cannot alter what it is
  // compared with.
  const BudgetDefinition held = *BudgetDefinitionStore::GetBudgetDefinition(CKVModel::GetInstance());
  CDefineBudgetView& view = Open();
  KVViewTestHost::Choose(view.ControlAt(CDefineBudgetView::kBy), 2);
  KVViewTestHost::Choose(view.ControlAt(CDefineBudgetView::kPeriod), 3);
  host_.Command(kFormCancelCommand);
  EXPECT_EQ(kBudgetView, host_.CurrentView());
  const ViewSettingRecord after = Stored();
  EXPECT_EQ(before.by, after.by);
  EXPECT_EQ(before.period, after.period);
  // Cancel must leave both places alone: the stored setting above and the definition in memory
  // here.
  EXPECT_EQ(held.type, CKVModel::GetInstance().GetBudgetDefinition()->type);
}

}  // namespace
