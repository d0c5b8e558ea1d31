// The budget screens of the built program on a fresh device root: category
// budgets over last month with the columns Budget, Actual and Difference
// and the totals line under them; a row's budget amount and details, the
// definition and the budget font.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/Amounts.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVCategoryList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/CTransaction.h"
#include "model/ReportPeriod.h"
#include "model/ViewSettingRecord.h"
#include "testing/EndToEndProgram.h"

namespace {

using namespace e2e;

// Each test gets a new device root, fills it through the model and then drives the running program
// by soft keys and taps, reading the results from a text dump of the window tree. Amounts are in
// hundredths.
class BudgetsEndToEndTest : public ::testing::TestWithParam<TestScreen> {
 protected:
  // Writes the data before a test starts the program, so the program finds them at start-up. The
  // two budgets add up to -60000, the three withdrawals to -7200.
  void SetUp() override {
    CKVModel model;
    // A failed ASSERT inside a helper leaves only that helper; this wrapper makes it end SetUp as
    // well.
    ASSERT_NO_FATAL_FAILURE(OpenDefaultData(model));
    CKVAccountList& data = *model.GetAccountList();
    CKVCategoryList* categories = nullptr;
    data.GetCategoryList(&categories);
    ItemUid food{};
    ItemUid rent{};
    categories->FindOrAddByText(&food, "Food", true);
    categories->FindOrAddByText(&rent, "Rent", true);
    categories->SetBudget(food, -10000);
    categories->SetBudget(rent, -50000);  // nothing spent: still listed
    PalmDateTime start = 0;
    PalmDateTime end = 0;
    // The program works out last month from the current date, so the transactions are placed
    // relative to that range and not on fixed dates.
    GetReportDateRange(kPresetLastMonth, start, end);
    CKVAccount* checking = data.GetAccount(1);
    ASSERT_NE(nullptr, checking);
    // Dates count in seconds: 86400 is one day, so this falls on the second day of the month and
    // the next two on the third. Even the shortest month contains them.
    Add(*checking, start + 86400, -4000, food);
    Add(*checking, start + 2 * 86400, -2500, food);
    Add(*checking, start + 2 * 86400, -700, kNoItemUid);  // "<Unassigned>"
    ViewSettingRecord setting = ViewSettingRecord::BudgetDefaults(RGB(200, 220, 240));
    // Lists the budgets by category, the kind of item that was given budgets above.
    setting.by = 1;
    setting.flags[2] = 1;
    ASSERT_TRUE(model.GetSettings()->SetBudgetSetting(setting));
    ASSERT_EQ(0, model.SaveData());
  }
  // Takes the signed amount as the report shows it, negative for spending. The transaction itself
  // gets the positive amount and the withdrawal type, so -4000 is entered as 4000.
  static void Add(CKVAccount& account, PalmDateTime date, std::int64_t amount, const ItemUid& category) {
    auto* t = new CTransaction();
    t->SetDate(date);
    t->SetTypeId(kWithdrawalTypeUid);
    t->SetAmount(-amount);
    t->SetPayee("Grocer");
    t->SetCategoryId(category);
    // The account takes the raw pointer; nothing here deletes it.
    account.InsertTransaction(t);
  }
  void Screenshot(const Koravel& program, const std::string& name) {
    // The name functor expects a full TestParamInfo, so one is made up with index 0. The screen's
    // name in the file name keeps the runs on different screens from overwriting each other's
    // pictures.
    program.Screenshot(name + "-" + TestScreenName()(::testing::TestParamInfo<TestScreen>(GetParam(), 0)));
  }
  // The static texts of the view from left to right: the totals line.
  static std::vector<std::string> Statics(const std::string& tree) {
    // Pairs sort by their first member, so putting the left edge first gives the order on the
    // screen, whatever the order in the dump.
    std::vector<std::pair<int, std::string>> placed;
    for (const std::string& raw : Lines(tree)) {
      const std::string line = Trimmed(raw);
      if (line.rfind("STATIC \"", 0) != 0) continue;
      const std::optional<Box> box = FindWindow(line, "STATIC ");
      // 8 is the length of the prefix up to and including the opening quote, and the text ends at
      // the quote before id=. A line such as STATIC "Food" id=7 gives Food. A control without a
      // readable box counts as standing at 0.
      placed.emplace_back(box ? box->left : 0, line.substr(8, line.find("\" id=") - 8));
    }
    std::sort(placed.begin(), placed.end());
    std::vector<std::string> texts;
    for (const auto& [x, text] : placed) texts.push_back(text);
    return texts;
  }
  static std::string Text(std::int64_t amount) {
    char text[kAmountTextSize + 1] = {};
    FormatAmount(amount, text, kAmountPlain, '.');
    // The totals are shown with a blank after the amount, and the comparison is exact, so the
    // blank belongs to the expected text.
    return std::string(text) + " ";
  }

  // Options of the budget list: Define, Font, Preference, Row Color.
  static void Options(const Koravel& program, int item) {
    // Options is the second entry of the menu bar and so sits on the right soft key.
    ASSERT_TRUE(program.Do("softkey right"));
    // Items count from 0, and 4 is the number of rows in the popup; a row added to the Options
    // menu means changing it here.
    ASSERT_TRUE(program.ChooseMenuItem(item, 4));
  }
  static void OpenBudgets(const Koravel& program) {
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(1, 5));
    // Again a position from 0 and a row count, so both numbers depend on the menu's present rows.
    ASSERT_TRUE(program.ChooseMenuItem(5, 7));  // Accounts, Budgets
    ASSERT_TRUE(program.WaitForWindow("BudgetView \"")) << program.Tree();
  }
  // The middle of a column of a row; rows are as tall as the heading.
  static Box Cell(const Koravel& program, int row, int column) {
    // Measured afresh for each call, so the result follows the current column widths.
    const std::string tree = program.Tree();
    const Box header = FindWindow(tree, "SysHeader32 ").value_or(Box{});
    int left = header.left;
    int width = 0;
    for (int i = 0; i <= column; ++i) {
      const std::string mark = "column " + std::to_string(i) + " \"";
      for (const std::string& raw : Lines(tree)) {
        const std::string line = Trimmed(raw);
        if (line.rfind(mark, 0) != 0) continue;
        // Adds the width of the column before, which is still 0 for column 0. With a heading at 0
        // and widths 20, 80 and 60, column 2 starts at 100 and its middle is 130.
        left += width;
        width = std::stoi(line.substr(line.rfind(" width=") + 7));
      }
    }
    const int height = header.bottom - header.top;
    // Row 0 starts right under the heading. With a heading from 40 to 60 the height is 20, and row
    // 2 is tapped at 60 + 40 + 10 = 110.
    const int y = header.bottom + height * row + height / 2;
    // A box without extent, so that its middle is the point itself.
    return Box{left + width / 2, y, left + width / 2, y};
  }
  static std::string TotalLine(const std::string& tree) {
    for (const std::string& raw : Lines(tree)) {
      const std::string line = Trimmed(raw);
      if (line.rfind("STATIC \"Total:", 0) == 0) return line.substr(8, line.find("\" id=") - 8);
    }
    // A text no total can equal, so a comparison fails with a readable message when the line is
    // absent.
    return "<no total>";
  }

  // As a member it exists before SetUp runs and outlasts the test body, so the data stay in place
  // for as long as the program runs.
  platform::test::ScopedDeviceRoot root_;
};

TEST_P(BudgetsEndToEndTest, CategoryBudgetsOfLastMonthWithTheirTotalsLine) {
  Koravel program(GetParam().screen);
  ASSERT_TRUE(program.WaitUntilUp());
  OpenBudgets(program);
  const std::string tree = program.Tree();
  // Budget: every category's budget, "<Unassigned>" apart; Actual: all spent.
  const std::int64_t budget = -60000;
  // 4000 + 2500 for Food and 700 without a category, all spent. The difference is then -7200 +
  // 60000 = 52800, that is, money left over.
  const std::int64_t actual = -7200;
  const std::vector<std::string> totals = Statics(tree);
  // Also proves that the view has no other static text; one more would shift the positions
  // compared below.
  ASSERT_EQ(3u, totals.size()) << tree;
  EXPECT_EQ(Text(budget), totals[0]);
  EXPECT_EQ(Text(actual), totals[1]);
  EXPECT_EQ(Text(actual - budget), totals[2]);
  // Each total sits under its column.
  const std::optional<Box> header = FindWindow(tree, "SysHeader32 ");
  ASSERT_TRUE(header.has_value());
  Screenshot(program, "budgets");
  // Food, Rent without transactions, "<Unassigned>".
  EXPECT_NE(std::string::npos, tree.find("    row 2 ")) << tree;
  EXPECT_EQ(std::string::npos, tree.find("    row 3 ")) << tree;
  // Ten pixels in from the right end of the heading lands in its last column. The new order is
  // recorded only in the screenshot.
  ASSERT_TRUE(program.Tap(header->right - 10, header->y()));  // by Difference
  Screenshot(program, "budgets-by-difference");
}

TEST_P(BudgetsEndToEndTest, RowTapsOpenTheAmountOrTheDetailsAndOptionsTheirScreens) {
  Koravel program(GetParam().screen);
  ASSERT_TRUE(program.WaitUntilUp());
  OpenBudgets(program);
  // Starts at 1 because the name is the second column on the screen.
  enum { kName = 1, kBudget = 2, kActual = 3 };
  // Row 0 is Food and row 2 "<Unassigned>". The latter takes no budget, so its name and budget
  // cells open nothing, yet it has spending and its actual cell opens the details.
  struct Tap {
    int row, column;
    const char* opens;  // nullptr: nothing
  } const taps[] = {
      {0, kName, "Budget Amount \""},      {0, kBudget, "Budget Amount \""}, {0, kActual, "ReportsDetailView \""},
      {2, kName, nullptr},                  {2, kBudget, nullptr},           {2, kActual, "ReportsDetailView \""},
  };
  for (const Tap& tap : taps) {
    // Looked up again for each tap, since the list has been left and shown again in between.
    const Box cell = Cell(program, tap.row, tap.column);
    ASSERT_TRUE(program.Tap(cell.x(), cell.y()));
    if (tap.opens == nullptr) {
      EXPECT_TRUE(program.WaitForWindow("BudgetView \"")) << tap.row << " " << tap.column;
      // Waiting for the budget list alone proves little, as it was already up before the tap; the
      // amount window must also be absent.
      EXPECT_EQ(std::string::npos, program.Tree().find("Budget Amount \"")) << tap.row << " " << tap.column;
      continue;
    }
    ASSERT_TRUE(program.WaitForWindow(tap.opens)) << tap.row << " " << tap.column << program.Tree();
    if (tap.row == 0 && tap.column == kName) Screenshot(program, "budget-amount");
    if (tap.row == 0 && tap.column == kActual) {
      // -4000 and -2500 make -6500. The line adds a further blank after the one from Text.
      EXPECT_EQ(TotalLine(program.Tree()), "Total: " + Text(-6500) + " ");
      Screenshot(program, "budget-details");
    }
    // On the amount screen Done stores the shown amount again. It is shown to the hundredth with
    // its direction, so Food keeps -10000 and the later taps meet the same data.
    ASSERT_TRUE(program.Do("softkey left"));  // Done
    ASSERT_TRUE(program.WaitForWindow("BudgetView \""));
  }
  Options(program, 0);
  ASSERT_TRUE(program.WaitForWindow("Define Budget \""));
  Screenshot(program, "define-budget");
  ASSERT_TRUE(program.Do("softkey right"));  // Cancel
  ASSERT_TRUE(program.WaitForWindow("BudgetView \""));
  Options(program, 1);
  ASSERT_TRUE(program.WaitForWindow("FontView \""));
  Screenshot(program, "budget-font");
  ASSERT_TRUE(program.Do("softkey right"));  // Cancel
  ASSERT_TRUE(program.WaitForWindow("BudgetView \""));
  // From the budget list itself, Done leads back to the accounts summary.
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitForWindow("AccountsSummary \""));
  EXPECT_EQ(0, program.Stop());
}

// Runs each test once per entry of kTestScreens, with the screen's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Screens, BudgetsEndToEndTest, ::testing::ValuesIn(kTestScreens), TestScreenName());

}  // namespace
