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

INSTANTIATE_TEST_SUITE_P(
    Table, NavigationRows,
    ::testing::Values(Row{0, 3, 2}, Row{0, 2, 68}, Row{31, 3, 0}, Row{14, 10443, 49},
                      Row{15, 10442, 49}, Row{15, 10443, 0}, Row{2, 20756, 10},
                      Row{31, 20836, 10}, Row{2, 10378, 6}, Row{19, 10396, 2}, Row{16, 10396, 0},
                      Row{2, -10010, 31}, Row{31, 2004, 58}, Row{68, 3, 2}, Row{72, 2, 68},
                      Row{76, 10495, 47}, Row{0, 0, 0}, Row{2, 10395, 0}));

TEST(NavigationTable, EachPairOnceAndEveryTargetAViewId) {
  std::set<std::pair<ViewId, NavEvent>> seen;
  ASSERT_LE(KVNavigationTable::RowCount(), KVNavigationTable::kCapacity);
  for (std::size_t i = 0; i < KVNavigationTable::RowCount(); ++i) {
    const NavTransition& row = KVNavigationTable::Rows()[i];
    EXPECT_TRUE(seen.insert({row.fromView, row.event}).second) << row.fromView << "/" << row.event;
    EXPECT_GE(row.toView, 2);
    EXPECT_LE(row.toView, kLastViewId);
  }
  EXPECT_EQ(168u, KVNavigationTable::RowCount());
}

TEST(ViewTable, StateBlocksHoldAPointerPerDesignedWord) {
  const std::size_t scale = sizeof(void*) / 4;
  EXPECT_EQ(28 * scale, KVViewTable::StateBlockSize(2));
  EXPECT_EQ(76 * scale, KVViewTable::StateBlockSize(31));
  EXPECT_EQ(112 * scale, KVViewTable::StateBlockSize(23));
  EXPECT_EQ(0u, KVViewTable::StateBlockSize(3));
  EXPECT_EQ(0u, KVViewTable::StateBlockSize(34));
  EXPECT_TRUE(KVViewTable::IsStateBlockZeroFilled(14));
  EXPECT_FALSE(KVViewTable::IsStateBlockZeroFilled(13));
  EXPECT_EQ(nullptr, KVViewTable::Find(2));  // no view registered
}

TEST(HelpTopics, CommandLinesByView) {
  EXPECT_EQ(u"Koravel.htm#Transactions", KVHelpTopics::CommandLineFor(31));
  EXPECT_EQ(u"Koravel.htm#Main_Contents", KVHelpTopics::CommandLineFor(0));
  EXPECT_EQ(u"Koravel.htm#Overview", KVHelpTopics::CommandLineFor(2));
  EXPECT_EQ(u"Koravel.htm#Setpassword", KVHelpTopics::CommandLineFor(68));
  EXPECT_EQ(u"Koravel.htm#Importaccounts", KVHelpTopics::CommandLineFor(70));
  EXPECT_EQ(u"Koravel.htm#Createoredittransaction", KVHelpTopics::CommandLineFor(76));
  EXPECT_EQ(u"", KVHelpTopics::CommandLineFor(77));
}

}  // namespace
