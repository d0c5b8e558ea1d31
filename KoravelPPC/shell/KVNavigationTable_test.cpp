/*
 * Checks the navigation, view and help tables through their static lookups, with no window or
 * model set up. A parameterised suite feeds sample from-view and event pairs to the transition
 * lookup, and a second test walks the raw rows for properties that samples can't show. The
 * remaining tests pin state block sizes and help command lines by view id.
 */
#include "shell/KVNavigationTable.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "shell/KVHelpTopics.h"
#include "shell/KVViewTable.h"

namespace {

struct Row {
  ViewId from;
  NavEvent event;
  ViewId to;
};

class NavigationRows : public ::testing::TestWithParam<Row> {};

TEST_P(NavigationRows, LeadToTheirView) {
  const Row& row = GetParam();
  EXPECT_EQ(row.to, KVNavigationTable::FindTransition(row.from, row.event));
}

// Both halves of the key matter: kAccountInfoCancelCommand leads to kChooseIconView from
// kNewAccountView but nowhere from kEditAccountView. A kNoView target expects the lookup's 0 for
// no match, while kNoView as the from side can have rows of its own.
INSTANTIATE_TEST_SUITE_P(
    Table, NavigationRows,
    ::testing::Values(Row{kNoView, kNavHome, kAccountsSummaryView},
                      Row{kNoView, kNavStartWithPassword, kUnlockView},
                      Row{kRegisterView, kNavHome, kNoView},
                      Row{kNewAccountView, kAccountInfoCancelCommand, kChooseIconView},
                      Row{kEditAccountView, kAccountInfoIconsCommand, kChooseIconView},
                      Row{kEditAccountView, kAccountInfoCancelCommand, kNoView},
                      Row{kAccountsSummaryView, kHomeReportsChartEvent, kReportChartView},
                      Row{kRegisterView, kRegisterChartEvent, kReportChartView},
                      Row{kAccountsSummaryView, kHomeReportsCommand, kReportView},
                      Row{kEditPayeesView, kListDoneCommand, kAccountsSummaryView},
                      Row{kEditClassesView, kListDoneCommand, kNoView},
                      Row{kAccountsSummaryView, kOpenAccountEvent, kRegisterView},
                      Row{kRegisterView, kRegisterUpcomingButton, kUpcomingTransactionsView},
                      Row{kUnlockView, kNavHome, kAccountsSummaryView},
                      Row{kReminderView, kNavStartWithPassword, kUnlockView},
                      Row{kEditFromBudgetDetailsView, kTxnSplitCommand, kSplitTransactionView},
                      Row{kNoView, 0, kNoView}, Row{kAccountsSummaryView, 10395, kNoView}));

TEST(NavigationTable, EachPairOnceAndEveryTargetAViewId) {
  std::set<std::pair<ViewId, NavEvent>> seen;
  // Fatal, so the loop doesn't walk rows with a count beyond the capacity.
  ASSERT_LE(KVNavigationTable::RowCount(), KVNavigationTable::kCapacity);
  for (std::size_t i = 0; i < KVNavigationTable::RowCount(); ++i) {
    const NavTransition& row = KVNavigationTable::Rows()[i];
    // The lookup takes the first match, so a second row with the same pair could never be reached.
    EXPECT_TRUE(seen.insert({row.fromView, row.event}).second) << row.fromView << "/" << row.event;
    EXPECT_GE(row.toView, kAccountsSummaryView);
    EXPECT_LE(row.toView, kLastViewId);
  }
  // Adding or removing a row means changing this count; 168 of 250 leaves room for 82.
  EXPECT_EQ(168u, KVNavigationTable::RowCount());
}

TEST(ViewTable, StateBlocksHoldAPointerPerDesignedWord) {
  // With 4-byte pointers the scale is 1; with 8-byte pointers it is 2, so 28 becomes 56.
  const std::size_t scale = sizeof(void*) / 4;
  EXPECT_EQ(28 * scale, KVViewTable::StateBlockSize(kAccountsSummaryView));
  EXPECT_EQ(76 * scale, KVViewTable::StateBlockSize(kRegisterView));
  EXPECT_EQ(112 * scale, KVViewTable::StateBlockSize(kCategoryAddView));
  EXPECT_EQ(0u, KVViewTable::StateBlockSize(kAboutView));
  EXPECT_EQ(0u, KVViewTable::StateBlockSize(kReconcileSetupView));
  EXPECT_TRUE(KVViewTable::IsStateBlockZeroFilled(kNewAccountView));
  EXPECT_FALSE(KVViewTable::IsStateBlockZeroFilled(kEditAccountsView));
  // Holds only while nothing is registered for this view, so a test sharing the process must
  // unregister its own.
  EXPECT_EQ(nullptr, KVViewTable::Find(kAccountsSummaryView));  // no view registered
}

TEST(HelpTopics, CommandLinesByView) {
  EXPECT_EQ(u"Koravel.htm#Transactions", KVHelpTopics::CommandLineFor(kRegisterView));
  EXPECT_EQ(u"Koravel.htm#Main_Contents", KVHelpTopics::CommandLineFor(kNoView));
  EXPECT_EQ(u"Koravel.htm#Overview", KVHelpTopics::CommandLineFor(kAccountsSummaryView));
  EXPECT_EQ(u"Koravel.htm#Setpassword", KVHelpTopics::CommandLineFor(kUnlockView));
  EXPECT_EQ(u"Koravel.htm#Importaccounts", KVHelpTopics::CommandLineFor(kImportAccountsView));
  EXPECT_EQ(u"Koravel.htm#Createoredittransaction", KVHelpTopics::CommandLineFor(kEditFromBudgetDetailsView));
  // An id past the last view gives an empty line, unlike kNoView, which gets the main contents.
  EXPECT_EQ(u"", KVHelpTopics::CommandLineFor(kLastViewId + 1));
}

}  // namespace
