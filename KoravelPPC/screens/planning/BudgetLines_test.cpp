#include "screens/planning/BudgetLines.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/Amounts.h"
#include "model/BudgetDefinition.h"
#include "model/CKVReportList.h"
#include "model/ReportPeriod.h"
#include "testing/ReportTestData.h"

namespace {

using namespace report_test;

// A budget of the largest amount over a year against what was spent: the
// difference stops at the end of the 64-bit range, it does not wrap round.
TEST(BudgetLines, TheDifferenceOfTheLargestAmountsStopsAtTheEndOfTheRange) {
  platform::test::ScopedDeviceRoot root;
  FixedClock clock(Utc(2026, 3, 20));
  ReportData data(false);
  auto* payee = new CKVPayeeItem("Big");
  payee->SetBudget(kMaxAmount);
  data.Payees().Add(payee);
  data.Add(data.checking, Day(2026, 3, 2), -kMaxAmount, "Big", kFood, kNoItemUid);
  CKVReportList report(&data.data);
  report.SetTypeAndPeriod(BudgetDefinition{0, kPresetThisYear, 0});
  report.SetBudgetMode();
  report.Compute();
  BudgetLines lines;
  lines.Build(report, true);
  const BudgetLine* big = nullptr;
  for (int i = 0; i < lines.Count(); ++i)
    if (lines.At(i)->name == u"Big") big = lines.At(i);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->budget, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(big->actual, -kMaxAmount);
  EXPECT_EQ(big->difference, std::numeric_limits<std::int64_t>::min());
}

}  // namespace
