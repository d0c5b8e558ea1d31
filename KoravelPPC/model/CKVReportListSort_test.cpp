/*
 * Checks the order in which a report hands out its rows after Sort, and the copy of one row that
 * the model keeps. The sorting tests compute a report on a small data set under a fixed clock,
 * sort it and compare the names joined into one string, so that order, empty names and indents all
 * show. Sort works on the rows Compute left, so Compute has to run first. The last test lets the
 * report die before it reads the copied row.
 */
#include <gtest/gtest.h>

#include <string>

#include "Amounts.h"
#include "BudgetDefinition.h"
#include "CKVModel.h"
#include "CKVReportList.h"
#include "ReportDefinition.h"
#include "ReportPeriod.h"
#include "testing/ReportTestData.h"

namespace {

using namespace report_test;

// A row with an empty name adds a bare semicolon, which is why the payee strings start with one.
// The loop ends at the null GetRow gives past the last row.
std::string Names(const CKVReports& rows) {
  std::string names;
  for (int i = 0; const CKVReportItem* row = rows.GetRow(i); ++i) names += std::string(row->GetName()) + ";";
  return names;
}

class ReportSortTest : public ::testing::Test {
 protected:
  ReportSortTest() : clock(Utc(2026, 3, 20)) {}

  std::unique_ptr<CKVReportList> Report(std::uint8_t type, std::uint8_t signFilter = 0) {
    auto report = std::make_unique<CKVReportList>(&fixture.data);
    report->SetDefinition(MarchDefinition(type, signFilter, 1));
    report->SetFilterOptions(0, signFilter);
    report->Compute();
    return report;
  }

  // Members are built in this order and destroyed in reverse, so the root and the clock are in
  // place for as long as the data exists.
  platform::test::ScopedDeviceRoot root;
  FixedClock clock;
  ReportData fixture;
};

TEST_F(ReportSortTest, NamesSortByteWiseBothWays) {
  fixture.Payees().Add(new CKVPayeeItem("bob"));
  fixture.Add(fixture.checking, Day(2026, 3, 3), -100, "Bob", kFood, kNoItemUid);
  auto report = Report(0);
  ASSERT_EQ(Names(*report), ";Acme;bob;Employer;Grocer;Market;Shell;");
  fixture.Payees().Add(new CKVPayeeItem("Bob"));
  report->Compute();
  // "Bob" found the first payee of its name without regard to case.
  ASSERT_EQ(Names(*report), ";Acme;bob;Bob;Employer;Grocer;Market;Shell;");
  EXPECT_EQ(report->Sort(CKVReportList::kSortByName, 1), 0);
  // strcmp goes by byte: 'b' (0x62) comes after 'S' (0x53), so bob moves behind Shell.
  EXPECT_EQ(Names(*report), ";Acme;Bob;Employer;Grocer;Market;Shell;bob;");
  report->Sort(CKVReportList::kSortByName, 0);
  EXPECT_EQ(Names(*report), "bob;Shell;Market;Grocer;Employer;Bob;Acme;;");
}

TEST_F(ReportSortTest, CategoryNamesGoBackToTreeOrderOrItsReverse) {
  auto report = Report(1);
  const std::string tree = Names(*report);
  report->Sort(CKVReportList::kSortByTotal, 1);
  ASSERT_NE(Names(*report), tree);
  report->Sort(CKVReportList::kSortByName, 0);
  // The exact reverse of the tree puts Total Auto before its sub-categories and Auto after them.
  EXPECT_EQ(Names(*report),
            "[Savings];[Checking];Old;<Unassigned>;Tax;Salary;Rent;Misc;Gifts;Food;Total Auto;    Repairs;    Fuel;Auto;");
  report->Sort(CKVReportList::kSortByName, 1);
  EXPECT_EQ(Names(*report), tree);
}

TEST_F(ReportSortTest, TotalsSortStably) {
  auto report = Report(0);
  report->Sort(CKVReportList::kSortByTotal, 1);
  EXPECT_EQ(Names(*report), "Market;Grocer;Shell;;Acme;Employer;");
  auto incomes = Report(0, 1);
  // Acme and Grocer both total 0 and stay in that order in either direction.
  ASSERT_EQ(Names(*incomes), "Acme;Employer;Grocer;");
  incomes->Sort(CKVReportList::kSortByTotal, 1);
  EXPECT_EQ(Names(*incomes), "Acme;Grocer;Employer;");
  incomes->Sort(CKVReportList::kSortByTotal, 0);
  EXPECT_EQ(Names(*incomes), "Employer;Acme;Grocer;");
}

TEST_F(ReportSortTest, BudgetsAndDifferences) {
  CKVReportList report(&fixture.data);
  report.SetTypeAndPeriod(BudgetDefinition{1, 5, 1});
  report.SetBudgetMode();
  report.Compute();
  report.Sort(CKVReportList::kSortByBudget, 0);
  EXPECT_EQ(Names(report),
            "Rent;Food;    Fuel;<Unassigned>;Auto;    Repairs;Gifts;Misc;Salary;Tax;Old;[Checking];[Savings];");
  // A row without budget has its total as the difference.
  report.Sort(CKVReportList::kSortByDifference, 1);
  EXPECT_EQ(Names(report),
            "Rent;Tax;Food;    Fuel;[Savings];<Unassigned>;    Repairs;Old;Gifts;Auto;Misc;[Checking];Salary;");
  // 20 lies just below kSortByName (21).
  EXPECT_EQ(report.Sort(20, 1), 1);
}

// Differences of the largest totals and budgets are compared as they are,
// not wrapped round.
TEST(ReportSortLimitsTest, DifferencesOfTheLargestAmountsSortInTheirOrder) {
  platform::test::ScopedDeviceRoot root;
  FixedClock clock(Utc(2026, 3, 20));
  ReportData data(false);
  // High has a difference of +2 and Low of -2 times kMaxAmount; in 64 bits both would wrap and
  // change sign, which would swap the ends.
  const struct {
    const char* payee;
    std::int64_t budget;
    std::int64_t amount;
  } rows[] = {{"High", -kMaxAmount, kMaxAmount}, {"Low", kMaxAmount, -kMaxAmount}, {"Zero", 0, 100}};
  for (const auto& row : rows) {
    auto* payee = new CKVPayeeItem(row.payee);
    payee->SetBudget(row.budget);
    data.Payees().Add(payee);
    data.Add(data.checking, Day(2026, 3, 2), row.amount, row.payee, kFood, kNoItemUid);
  }
  CKVReportList report(&data.data);
  report.SetTypeAndPeriod(BudgetDefinition{0, kPresetThisMonth, 0});
  report.SetBudgetMode();
  report.Compute();
  report.Sort(CKVReportList::kSortByDifference, 1);
  // Acme has no transactions but a budget, so it stays although empty rows are dropped.
  EXPECT_EQ(Names(report), "Low;Acme;Zero;High;");
  report.Sort(CKVReportList::kSortByDifference, 0);
  EXPECT_EQ(Names(report), "High;Zero;Acme;Low;");
}

TEST_F(ReportSortTest, DetailRowIsACopyThatOutlivesTheReport) {
  CKVModel model;
  {
    auto report = Report(1);
    EXPECT_EQ(model.SetDetailRow(*report, 4), 0);
    ASSERT_NE(model.GetCurrentReport(), nullptr);
    EXPECT_NE(model.GetCurrentReport(), report->GetRow(4));
  }
  const CKVReportItem* row = model.GetCurrentReport();
  EXPECT_STREQ(row->GetName(), "Food");
  EXPECT_STREQ(row->GetSecondName(), "Food");
  EXPECT_EQ(row->GetRowId(), kFood);
  EXPECT_EQ(row->GetTotal(), -12000);
  EXPECT_EQ(row->GetMemberCount(), 3);

  auto report = Report(1);
  // An index outside the rows clears the copy set before.
  EXPECT_EQ(model.SetDetailRow(*report, report->GetCount()), 1);
  EXPECT_EQ(model.GetCurrentReport(), nullptr);
  // Row 3 is Total Auto: -6000 - 2300 = -8300.
  EXPECT_EQ(model.SetDetailRow(*report, 3), 0);
  EXPECT_TRUE(model.GetCurrentReport()->IsTotalRow());
  EXPECT_EQ(model.GetCurrentReport()->GetTotal(), -8300);
  EXPECT_EQ(model.SetDetailRow(*report, -1), 1);
  EXPECT_EQ(model.GetCurrentReport(), nullptr);
}

}  // namespace
