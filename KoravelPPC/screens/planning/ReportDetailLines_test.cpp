/*
 * Checks the detail lines against rows of a computed March report, one by payee and one by
 * category. Row computes a report over the fixture's data and finds a row by name, the test builds
 * lines from that row, and the shares must add up to the row's own total. Transactions are added
 * or changed before Row is called, so that the report is computed from them.
 */
#include "screens/planning/ReportDetailLines.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/CKVReportList.h"
#include "model/CTransactionTypeItem.h"
#include "model/CTransactionTypeList.h"
#include "testing/ReportTestData.h"

namespace {

using namespace report_test;

class DetailLinesTest : public ::testing::Test {
 protected:
  DetailLinesTest() : clock(Utc(2026, 3, 20)) {
    CTransactionTypeList* types = nullptr;
    fixture.data.GetTransactionTypeList(&types);
    types->Add(new CTransactionTypeItem("Withdrawal", kWithdrawalTypeUid));
  }

  // The row of that name of a March report of the type.
  CKVReportItem* Row(std::uint8_t type, const char* name) {
    // The report is kept in the fixture because the returned row belongs to it; a second call
    // replaces the report, and a row from the first must no longer be used.
    report = std::make_unique<CKVReportList>(&fixture.data);
    report->SetDefinition(MarchDefinition(type, 0, 0));
    report->SetFilterOptions(0, 0);
    report->Compute();
    for (int i = 0; i < report->GetCount(false); ++i)
      if (std::string(report->GetRow(i)->GetName()) == name) return report->GetRow(i);
    return nullptr;
  }

  // Members are destroyed in reverse order, so the report goes before the fixture data it points
  // to.
  platform::test::ScopedDeviceRoot root;
  FixedClock clock;
  ReportData fixture;
  std::unique_ptr<CKVReportList> report;
  ReportDetailLines lines;
};

TEST_F(DetailLinesTest, PayeeRowShowsEachTransactionsCategoryStatusAndShare) {
  // This status must win over the others in the icon choice, and the count below expects exactly
  // one such line.
  fixture.savings->GetRegister().GetTransactionAt(1)->SetStatus(CTransaction::kReconciled);
  CKVReportItem* grocer = Row(0, "Grocer");
  ASSERT_NE(grocer, nullptr);
  // The options are by payee, with decimals, without the year: names show the category and the
  // date reads 3/2.
  lines.Build(*grocer, &fixture.data, {true, true, false});
  ASSERT_EQ(lines.Count(), 3);  // checking, euro, savings; the void one is not reported
  std::int64_t sum = 0;
  for (const ReportDetailLine& line : lines.Lines()) sum += line.share;
  EXPECT_EQ(sum, lines.Total());
  EXPECT_EQ(lines.Total(), grocer->GetTotal());
  const ReportDetailLine& first = *lines.At(0);
  EXPECT_EQ(first.date, u"3/2");
  EXPECT_EQ(first.name, u"Food");
  EXPECT_EQ(first.number, u"Withdrawal");
  EXPECT_EQ(first.amount, u"-40.00 ");
  EXPECT_EQ(first.statusIcon, ReportDetailLines::kUnclearedIcon);
  int reconciled = 0;
  for (const ReportDetailLine& line : lines.Lines())
    reconciled += line.statusIcon == ReportDetailLines::kReconciledIcon;
  EXPECT_EQ(reconciled, 1);
  // Three lines have the indexes 0 to 2, so 4 lies past the end and gives null.
  EXPECT_EQ(lines.At(4), nullptr);
}

TEST_F(DetailLinesTest, CategoryRowShowsPayeesAndSharesOfSplitsAndCurrencies) {
  // With decimals off, -1234 hundredths is shown as "-12 ", while the line's share keeps the full
  // amount for the sum.
  CTransaction* check = fixture.Add(fixture.checking, Day(2026, 3, 3), -1234, "Baker", kFood, kNoItemUid);
  check->SetTypeId(kCheckTypeUid);
  check->SetCheckNumber(1042);
  check->SetStatus(CTransaction::kCleared);
  CKVReportItem* food = Row(1, "Food");
  ASSERT_NE(food, nullptr);
  lines.Build(*food, &fixture.data, {false, false, true});
  std::int64_t sum = 0;
  bool sawCheck = false, sawMarket = false;
  for (const ReportDetailLine& line : lines.Lines()) {
    sum += line.share;
    if (line.name == u"Baker") {
      sawCheck = true;
      EXPECT_EQ(line.number, u"1042");
      EXPECT_EQ(line.statusIcon, ReportDetailLines::kClearedIcon);
      EXPECT_EQ(line.amount, u"-12 ");
      EXPECT_EQ(line.date, u"3/3/26");
    }
    if (line.name == u"Market") {
      sawMarket = true;
      EXPECT_EQ(line.share, -5000);  // the Food line of the split only
    }
  }
  EXPECT_TRUE(sawCheck);
  EXPECT_TRUE(sawMarket);
  EXPECT_EQ(sum, food->GetTotal());
  ReportDetailLines::Longest longest = lines.LongestTexts();
  // The longest text is found by length: "Withdrawal" has ten characters against four in "1042".
  EXPECT_EQ(lines.At(longest.number)->number, u"Withdrawal");
}

}  // namespace
