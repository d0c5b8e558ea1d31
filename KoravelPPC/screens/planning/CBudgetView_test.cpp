#include "screens/planning/CBudgetView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "screens/KVReportList.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"
#include "testing/BudgetViewsTestData.h"
#include "testing/KVKitScreens.h"
#include "testing/KVListColumnsCheck.h"

namespace {

using namespace budget_test;

constexpr int kNameInset = 5;  // the view draws a name 5 pixels in from either side

class BudgetColumns : public BudgetViewsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  BudgetColumns() : BudgetViewsTest(GetParam()) {}
  // Every category spent a billion or more last month, Food's sub-category
  // most: the Actuals need more than a narrow list has beside the names
  // and the Budget column.
  void PrepareBillions() {
    Prepare(1);
    CKVCategoryList* categories = nullptr;
    KVViewTestHost::Data().GetCategoryList(&categories);
    ItemUid groceries{};
    categories->FindOrAddByText(&groceries, "Food:Groceries", true);
    PalmDateTime start = 0;
    PalmDateTime end = 0;
    GetReportDateRange(kPresetLastMonth, start, end);
    CKVAccount& checking = *KVViewTestHost::Data().GetAccount(1);
    AddTestTransaction(checking, start + 3 * 86400, -8777967514123, "Grocer", groceries);
    // Years of spending elsewhere, with no budget set.
    for (const char* name : {"Food:Snacks", "Auto", "Auto:Fuel", "Auto:Repairs", "Gifts", "Phone"}) {
      ItemUid category{};
      categories->FindOrAddByText(&category, name, true);
      AddTestTransaction(checking, start + 4 * 86400, -123456789012, "Shop", category);
    }
  }
};

// How many letters of the name show in its cell, after its leading spaces.
int LettersShown(const KVReportList& list, const std::u16string& name, int width) {
  const std::size_t indent = name.find_first_not_of(u' ');
  if (list.TextNeed({name}, 0) <= width) return static_cast<int>(name.size() - indent);
  int letters = 0;
  while (indent + letters < name.size() &&
         list.TextNeed({name.substr(0, indent + letters + 1) + u"..."}, 0) <= width)
    ++letters;
  return letters;
}

// Billions beside short names: every name, a sub-category's after its
// indent too, keeps two letters and "...", the Budget heading reads whole,
// the totals show whole, and a tap on the Budget of a sub-category row
// opens its budget.
TEST_P(BudgetColumns, NamesKeepTwoLettersTheBudgetItsHeadingAndTheTotalsShowWhole) {
  PrepareBillions();
  CBudgetView& view = OpenBudgets();
  HWND window = view.ListWindow();
  const KVReportList& list = *KVReportList::Of(window);
  constexpr int kName = 1;    // after the icon column
  constexpr int kBudget = 2;
  const int groceries = LineNamed(view, u"    Groceries");
  ASSERT_GT(groceries, 0) << "a sub-category row below its category";
  const int nameWidth = list.ColumnWidth(kName) - 2 * kNameInset;
  for (int line = 0; line < view.LineCount(); ++line)
    EXPECT_LE(2, LettersShown(list, view.Line(line)->name, nameWidth)) << platform::Utf16ToUtf8(view.Line(line)->name);
  EXPECT_GE(list.ColumnWidth(kBudget), list.TextNeed({u"Budget"}, KVReportList::CellPadding()));

  RECT previous{};
  for (int amount = 0; amount < 2; ++amount) {
    HWND total = view.TotalLabel(amount);
    ASSERT_NE(nullptr, total);
    RECT box{};
    GetWindowRect(total, &box);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(total, WM_GETFONT, 0, 0));
    EXPECT_LE(KVTextExtent::Width(total, font, kv::WindowText(total)), box.right - box.left)
        << platform::Utf16ToUtf8(kv::WindowText(total));
    if (amount > 0) {
      EXPECT_LE(previous.right, box.left) << "totals overlap";
    }
    previous = box;
  }
  EXPECT_NO_FATAL_FAILURE(kv_test::ExpectColumnsFit(window, "budgets"));
  if (const char* shots = std::getenv("KORAVEL_TEST_SHOTS"))
    pt::WriteScreenPng(std::string(shots) + "/budget-billions-" + GetParam() + ".png");
  host_.KeepPictureOnFailure(std::string("budget-billions-") + GetParam());

  RECT row{};
  row.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessageW(window, LVM_GETITEMRECT, static_cast<WPARAM>(groceries), reinterpret_cast<LPARAM>(&row)));
  const int budgetLeft = list.ColumnWidth(0) + list.ColumnWidth(kName);
  POINT at{row.left + budgetLeft + list.ColumnWidth(kBudget) / 2, (row.top + row.bottom) / 2};
  ClientToScreen(window, &at);
  pt::Tap(at.x, at.y);
  EXPECT_EQ(kBudgetAmountView, host_.CurrentView());
}

INSTANTIATE_TEST_SUITE_P(FourScreens, BudgetColumns, ::testing::ValuesIn(kv_test::kKitScreens));

}  // namespace
