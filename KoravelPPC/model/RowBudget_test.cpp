/*
 * Runs RowBudget on rows taken from computed budget reports, so that names and identifiers are
 * those a report gives. The first case reads a budget, writes a new one and reads it back for
 * payees, categories and a class. The second shows that rows without an item are refused and that
 * the lists stay as they were.
 */
#include "model/RowBudget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "BudgetDefinition.h"
#include "testing/ReportTestData.h"

namespace {

using namespace report_test;

class RowBudgetTest : public ::testing::Test {
 protected:
  RowBudgetTest() : clock(Utc(2026, 3, 20)) {}

  // The budget rows of last month (March, seen from April) by `by`.
  std::unique_ptr<CKVReportList> Rows(std::uint8_t by) {
    auto report = std::make_unique<CKVReportList>(&fixture.data);
    report->SetBudgetMode();
    report->SetTypeAndPeriod(BudgetDefinition{by, 5, 1});  // this month: March
    report->Compute();
    return report;
  }
  // Returns a row of `report`, not a copy, so callers keep the report alive while they use it;
  // null when no row has the name.
  static const CKVReportItem* Named(const CKVReportList& report, const char* name) {
    for (int i = 0; const CKVReportItem* row = report.GetRow(i); ++i)
      if (std::strcmp(row->GetName(), name) == 0) return row;
    return nullptr;
  }

  // Members are built in this order, so the clock is fixed before the test data is created.
  platform::test::ScopedDeviceRoot root;
  FixedClock clock;
  ReportData fixture;
};

TEST_F(RowBudgetTest, ReadsAndWritesTheItemOfTheRow) {
  struct Case {
    std::uint8_t by;
    const char* row;
    std::int64_t stored;
  } const cases[] = {
      {0, "Acme", 5000}, {0, "Market", 0},  // typed on a transaction only
      {1, "Food", 20000}, {1, "    Fuel", 10000},  // a sub-category, indented
      {2, "Personal", 4000},
  };
  for (const Case& c : cases) {
    auto report = Rows(c.by);
    const CKVReportItem* row = Named(*report, c.row);
    ASSERT_NE(nullptr, row) << c.row;
    EXPECT_EQ(c.stored, RowBudget::Get(fixture.data, c.by, *row)) << c.row;
    ASSERT_TRUE(RowBudget::Set(fixture.data, c.by, *row, -2000)) << c.row;
    EXPECT_EQ(-2000, RowBudget::Get(fixture.data, c.by, *row)) << c.row;
    // Asks the report that was computed before the write, so the new amount must show without
    // computing it again.
    EXPECT_EQ(-2000, report->GetRowBudget(*row, false)) << c.row;
  }
  EXPECT_NE(nullptr, fixture.Payees().FindByName("Market")) << "the typed payee joins the list";
}

TEST_F(RowBudgetTest, UnassignedAndNamelessRowsKeepNoBudget) {
  const int payeesBefore = fixture.Payees().GetCount(false);
  auto byPayee = Rows(0);
  const CKVReportItem* nameless = Named(*byPayee, "");
  ASSERT_NE(nullptr, nameless);
  EXPECT_FALSE(RowBudget::Set(fixture.data, 0, *nameless, 100));
  EXPECT_EQ(payeesBefore, fixture.Payees().GetCount(false)) << "no nameless payee";
  for (std::uint8_t by : {1, 2}) {
    auto report = Rows(by);
    const CKVReportItem* unassigned = Named(*report, CKVReportItem::kUnassignedName);
    ASSERT_NE(nullptr, unassigned);
    EXPECT_FALSE(RowBudget::CanHold(*unassigned));
    EXPECT_FALSE(RowBudget::Set(fixture.data, by, *unassigned, 100));
  }
  // The category list keeps 3000 under kNoItemUid as its own budget; the refused 100 must not land
  // there.
  EXPECT_EQ(3000, fixture.Categories().GetBudget(kNoItemUid)) << "the list's own budget unchanged";
}

}  // namespace
