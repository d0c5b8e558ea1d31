/*
 * Checks the report computation from registers to published rows: totals, members, budgets, sign
 * filter, grouping into Other and the split of the walk over threads. A table of cases drives the
 * parameterised tests, which compare whole reports as text; the single tests after it change the
 * data or the settings first and look at chosen rows. Settings go in before Compute, and row
 * pointers hold until the same report is computed again or destroyed. Two tests use amounts near
 * the largest, where a sum held too early would show. Amounts are in hundredths, so 125300 is
 * 1,253.00.
 */
#include "CKVReportList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Amounts.h"
#include "BudgetDefinition.h"
#include "CKVCategoryItem.h"
#include "CKVCategoryList.h"
#include "ReportPeriod.h"
#include "ReportDefinition.h"
#include "testing/ReportTestData.h"

namespace {

using namespace report_test;

enum Mode { kReport, kBudget };

// A line of rows reads name, second name, total, member count and 1 for a total row, parted by
// bars. So "Total Auto||-8300|3|1;" has no second name, sums -6000 and -2300 and holds three
// members.
struct ComputeCase {
  const char* label;
  std::uint8_t type;
  Mode mode;
  // Budget cases may set group and signFilter too: SetBudgetMode clears both, so such a case must
  // give the rows of an unfiltered one.
  std::uint8_t group;
  std::uint8_t signFilter;
  std::uint8_t showEmpty;
  // The report total, not the sum of the lines in rows, as total rows repeat their group. Under a
  // sign filter it is the sum of the other kept rows, as in CategoryExpenses: -6000 - 2300 - 12000
  // - 200 - 50000 - 700 = -71200.
  std::int64_t total;
  const char* rows;
};

// With a total of 125300 the grouping threshold is half a percent, 626.5, cut to 626. Gifts (200)
// and the rows of 0 go to Other, while Old (700) stays; Other counts one member, since the empty
// rows bring none. ClassGrouped has no row below 626, hence no Other. Where empty rows are
// dropped, Auto stays with a total of 0 as long as the next kept row, such as Fuel, is its own
// sub-category.
const ComputeCase kCases[] = {
    {"CategoryAll", 1, kReport, 0, 0, 1, 125300,
     "Auto|Auto|0|0|0;\n"
     "    Fuel|Auto:Fuel|-6000|1|0;\n"
     "    Repairs|Auto:Repairs|-2300|2|0;\n"
     "Total Auto||-8300|3|1;\n"
     "Food|Food|-12000|3|0;\n"
     "Gifts|Gifts|-200|1|0;\n"
     "Misc|Misc|0|0|0;\n"
     "Rent|Rent|0|0|0;\n"
     "Salary|Salary|200000|1|0;\n"
     "Tax|Tax|-50000|1|0;\n"
     "<Unassigned>||-3500|2|0;\n"
     "Old||-700|1|0;\n"
     "[Checking]||10000|1|0;\n"
     "[Savings]||-10000|1|0;\n"},
    {"CategoryAllNoEmpty", 1, kReport, 0, 0, 0, 125300,
     "Auto|Auto|0|0|0;\n"
     "    Fuel|Auto:Fuel|-6000|1|0;\n"
     "    Repairs|Auto:Repairs|-2300|2|0;\n"
     "Total Auto||-8300|3|1;\n"
     "Food|Food|-12000|3|0;\n"
     "Gifts|Gifts|-200|1|0;\n"
     "Salary|Salary|200000|1|0;\n"
     "Tax|Tax|-50000|1|0;\n"
     "<Unassigned>||-3500|2|0;\n"
     "Old||-700|1|0;\n"
     "[Checking]||10000|1|0;\n"
     "[Savings]||-10000|1|0;\n"},
    // The split's income line is left out, so its rest (+2,000.00) lands on
    // "<Unassigned>", which the filter then drops; transfers are left out.
    {"CategoryExpenses", 1, kReport, 0, 2, 1, -71200,
     "Auto|Auto|0|0|0;\n"
     "    Fuel|Auto:Fuel|-6000|1|0;\n"
     "    Repairs|Auto:Repairs|-2300|2|0;\n"
     "Total Auto||-8300|3|1;\n"
     "Food|Food|-12000|3|0;\n"
     "Gifts|Gifts|-200|1|0;\n"
     "Misc|Misc|0|0|0;\n"
     "Rent|Rent|0|0|0;\n"
     "Salary|Salary|0|0|0;\n"
     "Tax|Tax|-50000|1|0;\n"
     "Old||-700|1|0;\n"},
    {"CategoryExpensesNoEmpty", 1, kReport, 0, 2, 0, -71200,
     "Auto|Auto|0|0|0;\n"
     "    Fuel|Auto:Fuel|-6000|1|0;\n"
     "    Repairs|Auto:Repairs|-2300|2|0;\n"
     "Total Auto||-8300|3|1;\n"
     "Food|Food|-12000|3|0;\n"
     "Gifts|Gifts|-200|1|0;\n"
     "Tax|Tax|-50000|1|0;\n"
     "Old||-700|1|0;\n"},
    {"CategoryIncomes", 1, kReport, 0, 1, 1, 200000,
     "Auto|Auto|0|0|0;\n"
     "    Fuel|Auto:Fuel|0|0|0;\n"
     "    Repairs|Auto:Repairs|0|0|0;\n"
     "Total Auto||0|0|1;\n"
     "Food|Food|0|0|0;\n"
     "Gifts|Gifts|0|0|0;\n"
     "Misc|Misc|0|0|0;\n"
     "Rent|Rent|0|0|0;\n"
     "Salary|Salary|200000|1|0;\n"
     "Tax|Tax|0|0|0;\n"},
    {"CategoryIncomesNoEmpty", 1, kReport, 0, 1, 0, 200000, "Salary|Salary|200000|1|0;\n"},
    {"CategoryGrouped", 1, kReport, 1, 0, 1, 125300,
     "    Fuel|Auto:Fuel|-6000|1|0;\n"
     "    Repairs|Auto:Repairs|-2300|2|0;\n"
     "Food|Food|-12000|3|0;\n"
     "Salary|Salary|200000|1|0;\n"
     "Tax|Tax|-50000|1|0;\n"
     "<Unassigned>||-3500|2|0;\n"
     "Old||-700|1|0;\n"
     "[Checking]||10000|1|0;\n"
     "[Savings]||-10000|1|0;\n"
     "Other||-200|1|0;\n"},
    {"CategoryGroupedExpenses", 1, kReport, 1, 2, 1, -71200,
     "    Fuel|Auto:Fuel|-6000|1|0;\n"
     "    Repairs|Auto:Repairs|-2300|2|0;\n"
     "Food|Food|-12000|3|0;\n"
     "Tax|Tax|-50000|1|0;\n"
     "Old||-700|1|0;\n"
     "Other||-200|1|0;\n"},
    {"CategoryBudget", 1, kBudget, 0, 0, 1, 125300,
     "Auto|Auto|0|0|0;\n"
     "    Fuel|Auto:Fuel|-6000|1|0;\n"
     "    Repairs|Auto:Repairs|-2300|2|0;\n"
     "Food|Food|-12000|3|0;\n"
     "Gifts|Gifts|-200|1|0;\n"
     "Misc|Misc|0|0|0;\n"
     "Rent|Rent|0|0|0;\n"
     "Salary|Salary|200000|1|0;\n"
     "Tax|Tax|-50000|1|0;\n"
     "<Unassigned>||-3500|2|0;\n"
     "Old||-700|1|0;\n"
     "[Checking]||10000|1|0;\n"
     "[Savings]||-10000|1|0;\n"},
    // Rent has no transactions but a budget.
    {"CategoryBudgetNoEmpty", 1, kBudget, 1, 2, 0, 125300,
     "Auto|Auto|0|0|0;\n"
     "    Fuel|Auto:Fuel|-6000|1|0;\n"
     "    Repairs|Auto:Repairs|-2300|2|0;\n"
     "Food|Food|-12000|3|0;\n"
     "Gifts|Gifts|-200|1|0;\n"
     "Rent|Rent|0|0|0;\n"
     "Salary|Salary|200000|1|0;\n"
     "Tax|Tax|-50000|1|0;\n"
     "<Unassigned>||-3500|2|0;\n"
     "Old||-700|1|0;\n"
     "[Checking]||10000|1|0;\n"
     "[Savings]||-10000|1|0;\n"},
    // "acme" counts with Acme; transactions without payee text make a row
    // with an empty name; no "<Unassigned>" row.
    {"PayeeAll", 0, kReport, 0, 0, 1, 125300,
     "||-3200|2|0;\n"
     "Acme||-300|3|0;\n"
     "Employer||150000|1|0;\n"
     "Grocer||-7200|3|0;\n"
     "Market||-8000|1|0;\n"
     "Shell||-6000|1|0;\n"},
    {"PayeeExpenses", 0, kReport, 0, 2, 1, -24700,
     "||-3200|2|0;\n"
     "Acme||-300|1|0;\n"
     "Employer||0|0|0;\n"
     "Grocer||-7200|3|0;\n"
     "Market||-8000|1|0;\n"
     "Shell||-6000|1|0;\n"},
    {"PayeeIncomes", 0, kReport, 0, 1, 1, 150000,
     "Acme||0|0|0;\n"
     "Employer||150000|1|0;\n"
     "Grocer||0|0|0;\n"},
    {"PayeeIncomesNoEmpty", 0, kReport, 0, 1, 0, 150000, "Employer||150000|1|0;\n"},
    {"PayeeBudgetNoEmpty", 0, kBudget, 0, 0, 0, 125300,
     "||-3200|2|0;\n"
     "Acme||-300|3|0;\n"
     "Employer||150000|1|0;\n"
     "Grocer||-7200|3|0;\n"
     "Market||-8000|1|0;\n"
     "Shell||-6000|1|0;\n"},
    // The class list holds Personal before business; rows go by name. A
    // split line without class counts as unassigned.
    {"ClassAll", 2, kReport, 0, 0, 1, 125300,
     "||-700|1|0;\n"
     "business||194000|2|0;\n"
     "Personal||-9500|4|0;\n"
     "<Unassigned>||-58500|7|0;\n"},
    {"ClassExpenses", 2, kReport, 0, 2, 1, -16200,
     "||-700|1|0;\n"
     "business||-6000|1|0;\n"
     "Personal||-9500|4|0;\n"},
    {"ClassGrouped", 2, kReport, 1, 0, 1, 125300,
     "||-700|1|0;\n"
     "business||194000|2|0;\n"
     "Personal||-9500|4|0;\n"
     "<Unassigned>||-58500|7|0;\n"},
    {"ClassBudget", 2, kBudget, 0, 0, 0, 125300,
     "||-700|1|0;\n"
     "business||194000|2|0;\n"
     "Personal||-9500|4|0;\n"
     "<Unassigned>||-58500|7|0;\n"},
};

// Gives each case fresh data and a clock stopped at 20 March 2026, as dates worked out from a
// preset may depend on the current day.
class ComputeTest : public ::testing::TestWithParam<ComputeCase> {
 protected:
  ComputeTest() : clock(Utc(2026, 3, 20)) {}

  // The order of calls counts. SetFilterOptions switches to report mode, and SetBudgetMode to
  // budget mode with grouping and filter cleared, so SetBudgetMode has to come last. SetDefinition
  // sets the sign filter too, but not the grouping, which SetFilterOptions adds.
  void Configure(CKVReportList& report, const ComputeCase& c) {
    if (c.mode == kReport) {
      report.SetDefinition(MarchDefinition(c.type, c.signFilter, c.showEmpty));
      report.SetFilterOptions(c.group, c.signFilter);
    } else {
      report.SetFilterOptions(c.group, c.signFilter);
      report.SetTypeAndPeriod(BudgetDefinition{c.type, 5, c.showEmpty});
      report.SetBudgetMode();
    }
  }

  platform::test::ScopedDeviceRoot root;
  FixedClock clock;
  ReportData fixture;
};

TEST_P(ComputeTest, RowsAndTotal) {
  const ComputeCase& c = GetParam();
  CKVReportList report(&fixture.data);
  Configure(report, c);
  ASSERT_EQ(report.Compute(), 0);
  EXPECT_EQ(Rows(report), c.rows);
  EXPECT_EQ(report.GetTotal(), c.total);
}

// Every row recomputed from its members gives the total the report gave it.
TEST_P(ComputeTest, RecomputedTotalsAgreeWithTheReport) {
  CKVReportList report(&fixture.data);
  Configure(report, GetParam());
  report.Compute();
  for (int i = 0; CKVReportItem* row = report.GetRow(i); ++i) {
    const std::int64_t total = row->GetTotal();
    std::unique_ptr<CKVReportItem> copy(row->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTotal(), total) << row->GetName();
    row->RecomputeTotal();
    EXPECT_EQ(row->GetTotal(), total) << row->GetName();
  }
}

// Every row's members, in order, and the totals.
std::string RowsWithMembers(CKVReportList& report) {
  std::string text = Rows(report) + "total " + std::to_string(report.GetTotal()) + " budget " +
                     std::to_string(report.GetBudgetTotal()) + "\n";
  // Lists account and amount member by member. Totals add up the same in whatever order, so a part
  // placed out of turn shows here and not in Rows. For rows whose members were not gathered in the
  // computation, GetMembers lays them out now.
  for (int i = 0; CKVReportItem* row = report.GetRow(i); ++i) {
    text += row->GetName();
    for (const CKVReportItem::Member& member : row->GetMembers())
      text += " " + std::string(member.account->GetName()) + ":" + std::to_string(member.transaction->GetAmount());
    text += "\n";
  }
  return text;
}

// A walk split into parts, some of them ending within a register, gives
// the rows, members (in walk order) and totals of a walk in one part.
TEST_P(ComputeTest, AWalkInPartsGivesTheRowsOfAWalkInOne) {
  CKVReportList whole(&fixture.data);
  // The huge minimum makes transactions / minimum come to 0, which SplitWalk raises to one part.
  whole.SetWalkThreads(1, std::numeric_limits<std::size_t>::max());
  Configure(whole, GetParam());
  ASSERT_EQ(whole.Compute(), 0);
  for (const std::size_t threads : {1, 2, 4}) {
    CKVReportList split(&fixture.data);
    // With a minimum of one transaction the number of parts is bound by twice the threads plus
    // this one: at most 4, 6 and 10 parts for 1, 2 and 4 threads.
    split.SetWalkThreads(threads, 1);
    Configure(split, GetParam());
    ASSERT_EQ(split.Compute(), 0);
    EXPECT_EQ(RowsWithMembers(split), RowsWithMembers(whole)) << threads << " threads";
  }
}

// The labels become part of the test names, so they must be unique and made of letters, digits or
// underscores; GoogleTest refuses a comma or a space.
INSTANTIATE_TEST_SUITE_P(Reports, ComputeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

class ReportTest : public ::testing::Test {
 protected:
  ReportTest() : clock(Utc(2026, 3, 20)) {}

  // Configures without computing, so that a test can still choose an account, budget mode or
  // threads. Empty rows are shown, which keeps the row indexes steady: in a category report row 3
  // is Total Auto and row 4 is Food.
  std::unique_ptr<CKVReportList> Report(std::uint8_t type, std::uint8_t signFilter = 0, std::uint8_t group = 0) {
    auto report = std::make_unique<CKVReportList>(&fixture.data);
    report->SetDefinition(MarchDefinition(type, signFilter, 1));
    report->SetFilterOptions(group, signFilter);
    return report;
  }

  platform::test::ScopedDeviceRoot root;
  FixedClock clock;
  ReportData fixture;
};

TEST_F(ReportTest, BudgetTotalSumsTheListBudgetsWithoutTheNoneBudget) {
  auto report = Report(1);
  report->SetBudgetMode();
  report->Compute();
  EXPECT_EQ(report->GetBudgetTotal(), 110000);
  // Budget mode makes no total rows, so Food is row 3 here and row 4 in a report.
  EXPECT_EQ(report->GetRowBudget(*report->GetRow(3), false), 20000);  // Food
  auto byClass = Report(2);
  byClass->SetBudgetMode();
  byClass->Compute();
  EXPECT_EQ(byClass->GetBudgetTotal(), 4000);
}

// Deleted items stay as tombstones; the transactions that still name one
// show it by its name, with its budget, which the budget total keeps.
TEST_F(ReportTest, ADeletedItemThatTransactionsNameKeepsItsNameAndBudget) {
  // Each case deletes from a different list and computes a report of that type, so earlier
  // deletions do not touch later expectations. For categories 110000 is the same total as before
  // the deletion: it still holds Food's 20000, which Compute adds back through DeletedItemBudgets.
  struct {
    std::uint8_t type;
    CKVNamedList& list;
    const char* name;
    std::int64_t budget;
    std::int64_t budgetTotal;
  } const cases[] = {
      {0, fixture.Payees(), "Acme", 5000, 5000},
      {1, fixture.Categories(), "Food", 20000, 110000},
      {2, fixture.Classes(), "Personal", 4000, 4000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, c.list.Delete(c.list.FindByName(c.name), true));
    auto report = Report(c.type);
    report->SetBudgetMode();
    report->Compute();
    const CKVReportItem* row = nullptr;
    for (int i = 0; const CKVReportItem* each = report->GetRow(i); ++i)
      if (std::string(each->GetName()) == c.name) row = each;
    ASSERT_NE(nullptr, row) << Rows(*report);
    EXPECT_NE(0, row->GetTotal());
    EXPECT_EQ(c.budget, report->GetRowBudget(*row, false));
    EXPECT_EQ(c.budgetTotal, report->GetBudgetTotal());
  }
}

TEST_F(ReportTest, RowBudgetsScaleToThePreset) {
  auto report = Report(1);
  report->Compute();
  // The reference stays good through the test because Compute does not run again; SetTypeAndPeriod
  // changes the settings and leaves the rows.
  const CKVReportItem& food = *report->GetRow(4);
  ASSERT_STREQ(food.GetName(), "Food");
  struct {
    std::uint8_t preset;
    std::int64_t budget;
  } const cases[] = {{0, 20000}, {2, 20000}, {3, 60000}, {5, 20000}, {6, 60000}, {4, 240000}, {7, 240000}, {8, 20000}};
  // Presets 3 and 6 take the monthly 20000 three times (60000), 4 and 7 twelve times (240000); the
  // others leave it. Without scale the preset has no say.
  for (const auto& c : cases) {
    report->SetTypeAndPeriod(BudgetDefinition{1, c.preset, 1});
    EXPECT_EQ(report->GetRowBudget(food, true), c.budget) << int(c.preset);
    EXPECT_EQ(report->GetRowBudget(food, false), 20000);
  }
  // "<Unassigned>" has the budget of transactions without category.
  EXPECT_EQ(report->GetRowBudget(*report->GetRow(10), false), 3000);
  CKVCategoryList* categories = nullptr;
  fixture.data.GetCategoryList(&categories);
  // This edit has to move CKVItem's edit count: Budgets() compares it with the count at its last
  // reading and would otherwise answer 20000 from its cache.
  categories->SetBudget(food.GetRowId(), 45000);
  EXPECT_EQ(report->GetRowBudget(food, false), 45000) << "a budget edited after the computation";
}

TEST_F(ReportTest, DisplayNamesGiveSubCategoriesTheirParent) {
  auto byCategory = Report(1);
  byCategory->SetBudgetMode();
  byCategory->Compute();
  auto byPayee = Report(0);
  byPayee->SetBudgetMode();
  byPayee->Compute();
  std::vector<std::string> categories;
  for (int i = 0; i < byCategory->GetCount(false); ++i)
    categories.push_back(GetReportRowDisplayName(*byCategory->GetRow(i)));
  // The row's own name is Fuel with four spaces before it; the display name has the parent and a
  // colon instead.
  EXPECT_NE(std::find(categories.begin(), categories.end(), "Auto:Fuel"), categories.end());
  EXPECT_NE(std::find(categories.begin(), categories.end(), "Food"), categories.end());
  EXPECT_NE(std::find(categories.begin(), categories.end(), "<Unassigned>"), categories.end());
  EXPECT_STREQ(GetReportRowDisplayName(*byPayee->GetRow(0)), byPayee->GetRow(0)->GetName());
}

TEST_F(ReportTest, OneSelectedAccountKeepsItsTransfersUnderASignFilter) {
  auto report = Report(1, 2);
  // Set before Compute, which reads it for the walk and for the options. With one account a
  // transfer is money leaving that account, so the [Savings] row remains; over all accounts the
  // CategoryExpenses case has no transfer rows.
  report->SetSelectedAccount(fixture.checking);
  ASSERT_EQ(report->Compute(), 0);
  const std::string rows = Rows(*report);
  EXPECT_NE(rows.find("[Savings]||-10000|1|0;"), std::string::npos) << rows;
  EXPECT_EQ(rows.find("Gifts|Gifts|-200"), std::string::npos) << rows;  // a Savings transaction
}

TEST_F(ReportTest, NoAccountAnswersMinusOneWithTheListRows) {
  CKVAccountList empty;
  CKVCategoryList* categories = nullptr;
  empty.GetCategoryList(&categories);
  categories->Add(new CKVCategoryItem("Food"));
  CKVReportList report(&empty);
  report.SetDefinition(MarchDefinition(1, 0, 1));
  // With no accounts the walk has no parts, but the row-making step handed to the workers still
  // runs, so Food and the unassigned row appear with totals of 0.
  EXPECT_EQ(report.Compute(), -1);
  EXPECT_EQ(Rows(report), "Food|Food|0|0|0;\n<Unassigned>||0|0|0;\n");
}

// Transfers to several accounts and deleted categories, entered in turn,
// each get exactly one row, after "<Unassigned>".
TEST_F(ReportTest, KeysWithoutListItemsGetOneRowEach) {
  CKVAccount* accounts[] = {fixture.savings, fixture.euro};
  // i % 3 deals the twelve transactions out in turn to Savings, Euro and the deleted category,
  // four of -100 to each. So Old goes from -700 to -1100 with 5 members, and [Savings] from -10000
  // to -10400; a row made anew at each change of key would show up as repeated lines.
  for (int i = 0; i < 12; ++i) {
    const ItemUid key = i % 3 == 2 ? kOld : accounts[i % 3]->GetId();
    fixture.Add(fixture.checking, Day(2026, 3, 3 + i), -100, "", key, kNoItemUid);
  }
  auto report = Report(1);
  report->Compute();
  const std::string rows = Rows(*report);
  const std::string tail = rows.substr(rows.find("<Unassigned>"));
  EXPECT_EQ(tail,
            "<Unassigned>||-3500|2|0;\n"
            "Old||-1100|5|0;\n"
            "[Checking]||10000|1|0;\n"
            "[Euro]||-400|4|0;\n"
            "[Savings]||-10400|5|0;\n");
}

// Lists written elsewhere may not be in the engine's order.
TEST_F(ReportTest, PayeeRowsGoByNameWhateverTheListOrder) {
  auto* zed = new CKVPayeeItem("Zed");
  // Zed goes to the head and bank to the end, so neither end of the list is in name order. The
  // transactions write zed and Bank, yet the rows take the spelling of the list. bank comes
  // between Acme and Employer: case does not count here, unlike in Sort by name.
  fixture.Payees().AddHead(zed);
  fixture.Payees().Add(new CKVPayeeItem("bank"));
  fixture.Add(fixture.checking, Day(2026, 3, 4), -500, "zed", kFood, kNoItemUid);
  fixture.Add(fixture.checking, Day(2026, 3, 4), -100, "Bank", kFood, kNoItemUid);
  auto report = Report(0);
  report->Compute();
  EXPECT_EQ(Rows(*report),
            "||-3200|2|0;\n"
            "Acme||-300|3|0;\n"
            "bank||-100|1|0;\n"
            "Employer||150000|1|0;\n"
            "Grocer||-7200|3|0;\n"
            "Market||-8000|1|0;\n"
            "Shell||-6000|1|0;\n"
            "Zed||-500|1|0;\n");
}

// Rows from the list alone, with no row made from a transaction: in name
// order whatever the list's.
TEST_F(ReportTest, PayeeListRowsGoByNameWhenNoTransactionMakesARow) {
  struct Case {
    const char* label;
    bool listInOrder;
    const char* rows;
  } const cases[] = {
      {"InOrder", true, "Acme||-300|1|0;\nEmployer||0|0|0;\nGrocer||0|0|0;\nZed||-500|1|0;\n"},
      {"OutOfOrder", false,
       "Acme||-300|1|0;\nbank||-100|1|0;\nEmployer||0|0|0;\nGrocer||0|0|0;\nZed||-500|1|0;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ReportData lists(false);
    if (c.listInOrder) {
      lists.Payees().Add(new CKVPayeeItem("Zed"));
    } else {
      lists.Payees().AddHead(new CKVPayeeItem("Zed"));
      lists.Payees().Add(new CKVPayeeItem("bank"));
      // BANK matches the listed bank apart from case, so it makes no row of its own; a payee
      // missing from the list would, and the case would no longer test list rows alone.
      lists.Add(lists.checking, Day(2026, 3, 4), -100, "BANK", kFood, kNoItemUid);
    }
    lists.Add(lists.checking, Day(2026, 3, 4), -500, "zed", kFood, kNoItemUid);
    lists.Add(lists.savings, Day(2026, 3, 6), -300, "ACME", kFood, kNoItemUid);
    CKVReportList report(&lists.data);
    report.SetDefinition(MarchDefinition(0, 0, 1));
    report.SetFilterOptions(0, 0);
    ASSERT_EQ(report.Compute(), 0);
    EXPECT_EQ(Rows(report), c.rows);
  }
}

using RowCounts = std::map<std::string, std::pair<int, std::int64_t>>;

// Members and total of every row, by name.
RowCounts CountsOf(CKVReportList& report) {
  // Rows of the same name overwrite one another here, so a payee split over two rows shows as too
  // small a count and sum.
  RowCounts counts;
  for (int i = 0; CKVReportItem* row = report.GetRow(i); ++i)
    counts[row->GetName()] = {row->GetMemberCount(), row->GetTotal()};
  return counts;
}

// Enough shares to fill several waiting blocks and to turn the payee
// look-ups many times: every share counts once in its row, and a payee
// written "Newco 7" first and "NEWCO 7" later is one row named as first
// seen, also when the walk goes in parts.
TEST_F(ReportTest, ManySharesEachCountOnceInTheirRow) {
  struct Case {
    std::uint8_t type;
    const char* names[3];
  } const cases[] = {{0, {"Newco 0", "Newco 1", "Newco 2"}}, {1, {"Food", "Gifts", "Tax"}}};
  // Runs parallel to the names of the category case: index i % 3 must mean Food, Gifts and Tax in
  // both.
  const ItemUid categories[] = {kFood, kGifts, kTax};
  RowCounts before[2];
  for (const Case& c : cases) {
    auto report = Report(c.type);
    report->Compute();
    before[c.type] = CountsOf(*report);
  }
  constexpr int kShares = 20000;
  RowCounts added;
  for (int i = 0; i < kShares; ++i) {
    std::string payee = "Newco " + std::to_string(i % 3);
    // Twenty days, 2 to 21; day 2 falls to i = 0, 20, 40 and so on. Newco 1 is first entered in
    // capitals (i = 1, day 3) and gets its mixed spelling at i = 40, on day 2. Its row must still
    // be called Newco 1, so the first seen is the earliest by date in the register, not the first
    // entered.
    const int day = 2 + i % 20;
    if (day > 2) std::transform(payee.begin(), payee.end(), payee.begin(), ::toupper);
    const std::int64_t amount = -(i % 100 + 1);
    fixture.Add(fixture.checking, Day(2026, 3, day), amount, payee.c_str(), categories[i % 3], kNoItemUid);
    for (const Case& c : cases) {
      auto& row = added[c.names[i % 3]];
      ++row.first;
      row.second += amount;
    }
  }
  for (const Case& c : cases) {
    // Taken before the checks below: before[c.type][name] adds an empty entry for a new payee,
    // which would make the map larger by the second round.
    const std::size_t rowsBefore = before[c.type].size();
    // 0 leaves the default split: just over 20000 transactions at 8192 per part give two parts. 3
    // threads with a minimum of 1 give eight.
    for (const std::size_t threads : {0, 3}) {
      SCOPED_TRACE(threads);
      auto report = Report(c.type);
      if (threads != 0) report->SetWalkThreads(threads, 1);
      ASSERT_EQ(report->Compute(), 0);
      RowCounts after = CountsOf(*report);
      for (const char* name : c.names) {
        ASSERT_EQ(after.count(name), 1u) << name;
        EXPECT_EQ(after[name].first, before[c.type][name].first + added[name].first) << name;
        EXPECT_EQ(after[name].second, before[c.type][name].second + added[name].second) << name;
      }
      EXPECT_EQ(after.size(), rowsBefore + (c.type == 0 ? 3 : 0)) << Rows(*report);
    }
  }
}

// Payees that fold alike in 1252 (case, accented letters) share a row;
// those that differ in an accent, in the last byte of a name longer than
// three words or that are empty keep rows of their own, walked in one
// part or in many.
TEST_F(ReportTest, PayeesShareARowExactlyWhenTheyFoldAlike) {
  // The names are bytes in 1252: E9 and C9 are the small and the capital e with acute accent. A
  // hex escape runs on over hex digits, so it ends here because a space or an l follows; an a or e
  // after it would be swallowed.
  fixture.Payees().Add(new CKVPayeeItem("Caf\xE9 \xC9lan"));
  fixture.Payees().Add(new CKVPayeeItem("Hardware and garden supplies 01"));
  fixture.Payees().Add(new CKVPayeeItem("Hardware and garden supplies 02"));
  const struct {
    const char* payee;
    std::int64_t amount;
  } transactions[] = {
      {"CAF\xC9 \xE9LAN", -100},
      {"Cafe Elan", -200},
      {"hardware and garden supplies 01", -300},
      {"HARDWARE AND GARDEN SUPPLIES 02", -400},
      {"Hardware and garden supplies 03", -500},
      {"HARDWARE AND GARDEN SUPPLIES 03", -50},
      {"", -600},
  };
  // Supplies 03 is in no list, so its two transactions share a row named by the first spelling:
  // -500 - 50 = -550. The empty payee joins the row that exists for it: -3200 - 600 = -3800. Cafe
  // Elan without accents does not match the accented payee and gets a row of its own.
  for (const auto& t : transactions) fixture.Add(fixture.savings, Day(2026, 3, 5), t.amount, t.payee, kFood, kNoItemUid);
  for (const std::size_t threads : {0, 3}) {
    SCOPED_TRACE(threads);
    auto report = Report(0);
    if (threads != 0) report->SetWalkThreads(threads, 1);
    ASSERT_EQ(report->Compute(), 0);
    EXPECT_EQ(Rows(*report),
              "||-3800|3|0;\n"
              "Acme||-300|3|0;\n"
              "Cafe Elan||-200|1|0;\n"
              "Caf\xE9 \xC9lan||-100|1|0;\n"
              "Employer||150000|1|0;\n"
              "Grocer||-7200|3|0;\n"
              "Hardware and garden supplies 01||-300|1|0;\n"
              "Hardware and garden supplies 02||-400|1|0;\n"
              "Hardware and garden supplies 03||-550|2|0;\n"
              "Market||-8000|1|0;\n"
              "Shell||-6000|1|0;\n");
  }
}

TEST_F(ReportTest, LongNamesAreCutToTheNameField) {
  const char* longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 characters
  auto* parent = new CKVCategoryItem(longName);
  fixture.Categories().Add(parent);
  fixture.Categories().Add(new CKVCategoryItem("abcdefghijklmnopqrstuvwxyz012345", parent->GetUid()));
  auto report = Report(1);
  report->Compute();
  // Without these flags the test would pass if no row matched the prefixes below.
  bool sawTotal = false, sawChild = false;
  for (int i = 0; const CKVReportItem* row = report->GetRow(i); ++i) {
    const std::string name = row->GetName();
    EXPECT_LE(name.size(), CKVReportItem::kNameSize - 1);
    EXPECT_LE(std::string(row->GetSecondName()).size(), CKVReportItem::kNameSize - 1);
    if (row->IsTotalRow() && name.rfind("Total ABCD", 0) == 0) {
      sawTotal = true;
      // "Total " takes 6 characters and leaves room for 28 of the name's 32, which makes 34.
      EXPECT_EQ(name, "Total ABCDEFGHIJKLMNOPQRSTUVWXYZ01");
    }
    if (name.rfind("    abcd", 0) == 0) {
      sawChild = true;
      // Parent name, colon and one letter of the child: 32 + 1 + 1 = 34 again.
      EXPECT_EQ(std::string(row->GetSecondName()), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345:a");
    }
  }
  EXPECT_TRUE(sawTotal);
  EXPECT_TRUE(sawChild);
}

// A payee report whose total is 1,000.00: the threshold is 5.00.
TEST(ReportGroupingTest, RowsBelowHalfAPercentOfTheTotalGoToOther) {
  platform::test::ScopedDeviceRoot root;
  // The report total is big + small, and a row is merged when its size is below total * 0.005.
  // 99501 + 499 gives a threshold of 500, and 499 is below it; the 500 of the second case is not.
  // In the third the threshold is 0 and no size lies below that.
  struct {
    std::int64_t big, small;
    const char* rows;
  } const cases[] = {
      {99501, 499, "Big||99501|1|0;\nOther||499|1|0;\n"},
      {99500, 500, "Big||99500|1|0;\nSmall||500|1|0;\n"},
      {500, -500, "Big||500|1|0;\nSmall||-500|1|0;\n"},  // a total of 0 merges nothing
  };
  for (const auto& c : cases) {
    ReportData small(false);
    small.Add(small.checking, Day(2026, 3, 2), c.big, "Big", kFood, kNoItemUid);
    small.Add(small.checking, Day(2026, 3, 3), c.small, "Small", kFood, kNoItemUid);
    CKVReportList report(&small.data);
    // Empty rows are dropped before grouping, so the listed payees without transactions do not
    // appear.
    report.SetDefinition(MarchDefinition(0, 0, 0));
    report.SetFilterOptions(1, 0);
    report.Compute();
    EXPECT_EQ(Rows(report), c.rows);
  }
}

// Sums of the largest amounts stop at the ends of the 64-bit range, as
// balances do, and are exact until then whatever the order of the walk.
TEST(ReportSumsTest, SumsOfTheLargestAmountsStopAtTheEndsOfTheRange) {
  platform::test::ScopedDeviceRoot root;
  FixedClock clock(Utc(2026, 3, 20));
  constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
  ReportData data(false);
  for (const char* payee : {"Big", "Even"}) {
    auto* item = new CKVPayeeItem(payee);
    item->SetBudget(kMaxAmount);
    data.Payees().Add(item);
  }
  // kMaxAmount is 7205759403792793699, so two of them pass the 64-bit top of 9223372036854775807
  // and Big is held there. Even is max + max - max, exactly max; a sum held at the top after the
  // second step would end at 2017612633061982108. Fuel gets two of these amounts and Repairs
  // three, one of them negative.
  data.Add(data.checking, Day(2026, 3, 2), kMaxAmount, "Big", kFuel, kPersonal);
  data.Add(data.savings, Day(2026, 3, 3), kMaxAmount, "Big", kRepairs, kPersonal);
  data.Add(data.checking, Day(2026, 3, 4), kMaxAmount, "Even", kFuel, kPersonal);
  data.Add(data.savings, Day(2026, 3, 5), kMaxAmount, "Even", kRepairs, kPersonal);
  data.Add(data.savings, Day(2026, 3, 6), -kMaxAmount, "Even", kRepairs, kPersonal);
  const std::string whole[] = {
      "Big||9223372036854775807|2|0;\nEven||7205759403792793699|3|0;\n",
      "Auto|Auto|0|0|0;\n    Fuel|Auto:Fuel|9223372036854775807|2|0;\n"
      "    Repairs|Auto:Repairs|7205759403792793699|3|0;\nTotal Auto||9223372036854775807|5|1;\n",
      "Personal||9223372036854775807|5|0;\n",
  };
  for (std::uint8_t type = 0; type < 3; ++type) {
    SCOPED_TRACE(int(type));
    for (const std::size_t threads : {1, 4}) {
      CKVReportList report(&data.data);
      report.SetWalkThreads(threads, 1);
      report.SetDefinition(MarchDefinition(type, 0, 0));
      report.SetFilterOptions(0, 0);
      ASSERT_EQ(report.Compute(), 0);
      EXPECT_EQ(Rows(report), whole[type]) << threads << " threads";
      EXPECT_EQ(report.GetTotal(), kTop);
    }
  }
  CKVReportList incomes(&data.data);
  incomes.SetDefinition(MarchDefinition(0, 1, 0));
  incomes.SetFilterOptions(0, 1);
  incomes.Compute();
  // ApplySignFilter sums the exact totals of the kept rows anew, so this total too is held at the
  // top when it is read.
  EXPECT_EQ(incomes.GetTotal(), kTop);
  // Budgets of the largest amount, over a year.
  CKVReportList budget(&data.data);
  budget.SetTypeAndPeriod(BudgetDefinition{0, kPresetThisYear, 1});
  budget.SetBudgetMode();
  budget.Compute();
  EXPECT_EQ(budget.GetBudgetTotal(), kTop);
  EXPECT_EQ(budget.GetScaledBudgetTotal(), kTop);
  const CKVReportItem* big = budget.GetRow(1);
  ASSERT_STREQ(big->GetName(), "Big");
  EXPECT_EQ(budget.GetRowBudget(*big, true), kTop);
  // The actual total less 24 max, exactly: far below the range, not the
  // held total less the held budget.
  EXPECT_EQ(budget.GetBudgetDifferenceTotal(), std::numeric_limits<std::int64_t>::min());
}

// Exact sums for the report tests: 128-bit integers held at the ends of
// the 64-bit range only when read as shown.
using Exact = __int128;

// The tests' counterpart of AmountSum::Saturated. It compares in 128 bits before the cast, as
// casting a larger sum would lose its upper half.
std::int64_t Held(Exact sum) {
  constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kBottom = std::numeric_limits<std::int64_t>::min();
  return sum > kTop ? kTop : sum < kBottom ? kBottom : static_cast<std::int64_t>(sum);
}

// A category report of random transactions and splits of amounts at and
// near the largest: each row's total, the "Total" row, the unassigned rest
// of the splits, the report total, the budget difference total, each
// row's difference and the orders by total and by difference all come
// from the exact sums, whatever the walk's parts.
TEST(ReportSumsTest, EveryTotalAndDifferenceIsTheExactSumHeldOnlyWhereShown) {
  platform::test::ScopedDeviceRoot root;
  FixedClock clock(Utc(2026, 3, 20));
  ReportData data(false);
  // A fixed seed, and plain remainders rather than library distributions, give the same data on
  // each run and with each standard library.
  std::mt19937_64 random(71);
  const ItemUid keys[] = {kAuto, kFuel, kRepairs, kFood, kGifts, kNoItemUid};
  // A quarter of the draws goes to each of these: the largest amount, up to 99 below it, a small
  // one, and one from the whole range. Results lie between 0 and kMaxAmount.
  const auto amount = [&] {
    switch (random() % 4) {
      case 0: return kMaxAmount;
      case 1: return kMaxAmount - static_cast<std::int64_t>(random() % 100);
      case 2: return static_cast<std::int64_t>(random() % 100000);
      default: return static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(kMaxAmount));
    }
  };
  const auto signedAmount = [&] { return random() % 2 == 0 ? amount() : -amount(); };
  std::unordered_map<ItemUid, Exact, ItemUidHash> exact;
  Exact whole = 0;
  for (int i = 0; i < 160; ++i) {
    CKVAccount* account = i % 2 == 0 ? data.checking : data.savings;
    const PalmDateTime date = Day(2026, 3, 1 + static_cast<int>(random() % 28));
    if (random() % 4 != 0) {
      const ItemUid& key = keys[random() % std::size(keys)];
      CTransaction* t = data.Add(account, date, signedAmount(), "P", key, kNoItemUid);
      exact[key] += t->GetSignedAmount();
      whole += t->GetSignedAmount();
      continue;
    }
    const std::int64_t total = signedAmount();
    std::vector<Line> lines;
    const int count = 1 + static_cast<int>(random() % 10);
    // % 5 leaves out the last key, so a line has a category and just the rest of a split can land
    // on the unassigned row.
    for (int line = 0; line < count; ++line) lines.push_back({keys[random() % 5], kNoItemUid, signedAmount()});
    CTransaction* t = data.AddSplit(account, date, total, "S", {});
    CSplitArray splits;
    for (int line = 0; line < count; ++line) {
      splits[line].category = lines[static_cast<std::size_t>(line)].category;
      splits[line].amount = lines[static_cast<std::size_t>(line)].amount;
    }
    t->SetSplits(splits);
    // What the lines leave over of the transaction's amount counts as unassigned, whatever its
    // sign: a total of 100 with lines of 60 and 70 leaves -30. Lines and rest add up to the
    // transaction, so whole counts it once.
    Exact rest = t->GetSignedAmount();
    for (int line = 0; line < count; ++line) {
      exact[splits[line].category] += t->GetSplitSignedAmount(line);
      rest -= t->GetSplitSignedAmount(line);
    }
    exact[kNoItemUid] += rest;
    whole += t->GetSignedAmount();
  }
  data.checking->RecalcBalances();
  data.savings->RecalcBalances();
  std::unordered_map<ItemUid, std::int64_t, ItemUidHash> budgets;
  Exact budgetTotal = 0;
  for (CKVItem* item : data.Categories()) {
    auto* category = static_cast<CKVCategoryItem*>(item);
    // Deleted categories stay out of the expected budget total; no transaction above names one.
    if (category->IsDeleted()) continue;
    const std::int64_t budget = random() % 3 == 0 ? 0 : amount();
    category->SetBudget(budget);
    budgets[category->GetUid()] = budget;
    budgetTotal += budget;
  }
  // The total row counts Auto's own transactions along with those of its two sub-categories.
  const Exact autoTotal = exact[kAuto] + exact[kFuel] + exact[kRepairs];

  for (const std::size_t threads : {1, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    CKVReportList report(&data.data);
    // 160 / 7 is 22, which SplitWalk limits to twice the threads with this one: 4 parts for one
    // thread, 10 for four.
    report.SetWalkThreads(threads, 7);
    report.SetDefinition(MarchDefinition(1, 0, 1));
    report.SetFilterOptions(0, 0);
    ASSERT_EQ(report.Compute(), 0);
    EXPECT_EQ(report.GetTotal(), Held(whole));
    int totalRows = 0;
    for (int i = 0; const CKVReportItem* row = report.GetRow(i); ++i) {
      SCOPED_TRACE(row->GetName());
      if (row->IsTotalRow()) {
        ++totalRows;
        EXPECT_EQ(row->GetTotal(), Held(autoTotal));
      } else {
        // A category without shares is not in the map yet; the look-up adds it with 0, the total
        // its empty row must have.
        EXPECT_EQ(row->GetTotal(), Held(exact[row->GetRowId()]));
      }
    }
    EXPECT_EQ(totalRows, 1);
  }

  CKVReportList budget(&data.data);
  budget.SetTypeAndPeriod(BudgetDefinition{1, kPresetThisYear, 1});
  budget.SetBudgetMode();
  ASSERT_EQ(budget.Compute(), 0);
  EXPECT_EQ(budget.GetTotal(), Held(whole));
  EXPECT_EQ(budget.GetBudgetTotal(), Held(budgetTotal));
  EXPECT_EQ(budget.GetScaledBudgetTotal(), Held(12 * budgetTotal));
  EXPECT_EQ(budget.GetBudgetDifferenceTotal(), Held(whole - 12 * budgetTotal));
  // Takes the budget from the report, as the unassigned row has one that the budgets map does not
  // know, and multiplies by twelve in 128 bits.
  const auto difference = [&](const CKVReportItem& row) {
    return exact[row.GetRowId()] - 12 * static_cast<Exact>(budget.GetRowBudget(row, false));
  };
  for (int i = 0; const CKVReportItem* row = budget.GetRow(i); ++i) {
    SCOPED_TRACE(row->GetName());
    if (!ItemUid::IsZero(row->GetRowId())) {
      EXPECT_EQ(budget.GetRowBudget(*row, false), budgets[row->GetRowId()]);
    }
    EXPECT_EQ(row->GetTotal(), Held(exact[row->GetRowId()]));
    EXPECT_EQ(budget.GetRowDifference(*row), Held(difference(*row)));
  }
  for (const int direction : {1, 0}) {
    SCOPED_TRACE(direction);
    ASSERT_EQ(budget.Sort(CKVReportList::kSortByDifference, direction), 0);
    // Compares neighbours by their exact sums, ties allowed. The shown figures would not do, as
    // rows held at the same end of the range look equal.
    for (int i = 1; const CKVReportItem* row = budget.GetRow(i); ++i) {
      const Exact before = difference(*budget.GetRow(i - 1));
      EXPECT_TRUE(direction != 0 ? before <= difference(*row) : before >= difference(*row)) << row->GetName();
    }
    ASSERT_EQ(budget.Sort(CKVReportList::kSortByTotal, direction), 0);
    for (int i = 1; const CKVReportItem* row = budget.GetRow(i); ++i) {
      const Exact before = exact[budget.GetRow(i - 1)->GetRowId()];
      EXPECT_TRUE(direction != 0 ? before <= exact[row->GetRowId()] : before >= exact[row->GetRowId()])
          << row->GetName();
    }
  }
}

TEST_F(ReportTest, RecomputeAfterAnEditAgreesWithComputingAgain) {
  auto report = Report(1);
  report->Compute();
  CKVReportItem* food = report->GetRow(4);
  ASSERT_STREQ(food->GetName(), "Food");
  CTransaction* euroFood = fixture.euro->GetRegister().GetTransactionAt(0);
  euroFood->SetAmount(4000);  // 40.00 EUR, 60.00 at home
  EXPECT_EQ(food->RecomputeTotal(), 0);
  // A second report, as computing the first again would free the row food points to.
  auto again = Report(1);
  again->Compute();
  EXPECT_EQ(food->GetTotal(), again->GetRow(4)->GetTotal());
  // Before the edit the third amount was -3000 (20.00 at a rate of 1.5); 40.00 makes it -6000 and
  // the sum -15000.
  EXPECT_EQ(food->GetTotal(), -4000 - 5000 - 6000);
  // Moved to another category, it no longer belongs to the row.
  euroFood->SetCategoryId(kTax);
  // RecomputeTotal goes through the members the row got from the computation and asks anew what
  // they give its category, so the moved one adds nothing: -4000 - 5000 = -9000.
  food->RecomputeTotal();
  EXPECT_EQ(food->GetTotal(), -9000);
  std::vector<CTransaction*> members;
  EXPECT_EQ(food->CollectTransactions(members), 2);
}

// A payee report lays its rows' members out when they are first read; they
// are still those of the computation: a transaction moved to another payee
// in between stays a member where it was counted, and no other row gains it.
TEST_F(ReportTest, MembersFirstReadAfterAnEditAreThoseOfTheComputation) {
  CTransaction* moved = fixture.Add(fixture.savings, Day(2026, 3, 6), -900, "Grocer", kFood, kNoItemUid);
  auto report = Report(0);
  ASSERT_EQ(report->Compute(), 0);
  // Comes after Compute and before the first GetMembers: a row that looked its members up by payee
  // at that point would get this wrong.
  moved->SetPayee("Acme");
  const auto membersOf = [&](const char* name) {
    std::vector<const CTransaction*> members;
    for (int i = 0; CKVReportItem* row = report->GetRow(i); ++i) {
      if (std::string(row->GetName()) != name) continue;
      for (const CKVReportItem::Member& member : row->GetMembers()) members.push_back(member.transaction);
      EXPECT_EQ(members.size(), static_cast<std::size_t>(row->GetMemberCount())) << name;
    }
    return members;
  };
  const std::vector<const CTransaction*> grocer = membersOf("Grocer");
  EXPECT_EQ(grocer.size(), 4u);
  EXPECT_NE(std::find(grocer.begin(), grocer.end(), moved), grocer.end());
  const std::vector<const CTransaction*> acme = membersOf("Acme");
  EXPECT_EQ(acme.size(), 3u);
  EXPECT_EQ(std::find(acme.begin(), acme.end(), moved), acme.end());
}

TEST_F(ReportTest, CollectedMembersLeaveOutDeletedTransactions) {
  auto report = Report(1);
  report->Compute();
  CKVReportItem* food = report->GetRow(4);
  // This is one of Food's three transactions, of -4000: without it -12000 becomes -8000.
  CTransaction* first = fixture.checking->FindTransaction(DefaultItemUid(1000));
  ASSERT_NE(first, nullptr);
  first->SetDeleted();
  CKVTxnList members;
  EXPECT_EQ(food->CollectTransactions(members), 2);
  EXPECT_EQ(members.GetCount(), 2);
  EXPECT_EQ(food->RecomputeTotal(), 0);
  EXPECT_EQ(food->GetTotal(), -8000);
}

TEST_F(ReportTest, SharesOfEveryRowAddUpToItsTotalAndPointIntoTheCollection) {
  // Two lines of one category in one transaction: one share for both.
  fixture.AddSplit(fixture.checking, Day(2026, 3, 16), -4000, "Market",
                   {{kFood, kPersonal, -3000}, {kFood, kNoItemUid, -1000}});
  for (std::uint8_t type : {0, 1, 2}) {
    auto report = Report(type);
    report->Compute();
    for (int i = 0; i < report->GetCount(false); ++i) {
      CKVReportItem* row = report->GetRow(i);
      std::vector<CKVReportItem::Share> shares;
      row->CollectShares(shares);
      std::vector<CTransaction*> collected;
      row->CollectTransactions(collected);
      std::int64_t sum = 0;
      // position is an index into what CollectTransactions gives for the same row, so both have to
      // be collected with no edit in between.
      for (const CKVReportItem::Share& share : shares) {
        sum += share.amount;
        ASSERT_LT(share.position, static_cast<int>(collected.size()));
        EXPECT_EQ(share.member.transaction, collected[share.position]);
      }
      EXPECT_EQ(sum, row->GetTotal()) << int(type) << " " << row->GetName();
    }
  }
  auto byCategory = Report(1);
  byCategory->Compute();
  CKVReportItem* food = byCategory->GetRow(4);
  ASSERT_STREQ(food->GetName(), "Food");
  std::vector<CKVReportItem::Share> shares;
  food->CollectShares(shares);
  std::vector<CTransaction*> collected;
  food->CollectTransactions(collected);
  // CollectTransactions lists the split once for each of its two Food lines, while CollectShares
  // joins them into one share of -4000; hence one more transaction than shares.
  EXPECT_EQ(collected.size(), shares.size() + 1);
  std::int64_t euro = 0;
  for (const CKVReportItem::Share& share : shares)
    if (share.member.account == fixture.euro) euro = share.amount;
  EXPECT_EQ(euro, -3000);  // 20.00 EUR at 1.5
}

}  // namespace
