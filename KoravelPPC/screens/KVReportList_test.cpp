#include "screens/KVReportList.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "platform/headless_driver.h"
#include "testing/KVKitScreens.h"

namespace {


int Sum(const std::vector<std::int32_t>& widths) { return std::accumulate(widths.begin(), widths.end(), 0); }

// Widths kept from a list without a scroll bar: once rows need the bar they
// shrink to fit beside it, and what is stored again is the preference,
// except for a column the person resized since.
TEST(ReportListWidths, KeptWidthsFitTheListAndStayThePreference) {
  kv_test::OnEveryScreen([](const char*, HWND host, int s) {
    KVReportList list;
    ASSERT_NE(nullptr, list.Create(nullptr, host, 7, RECT{0, 0, 240 * s, 150 * s}, 0,
                                   KVReportList::kStandardExStyle));
    const std::vector<std::int32_t> kept{160 * s, 78 * s};  // the whole width without a bar
    list.AddColumn({0, u"Accounts", kept[0]});
    list.AddColumn({0, u"Amount", kept[1], LVCFMT_RIGHT});
    for (int row = 0; row < 40; ++row) list.InsertTextRow(row, {u"Savings", u"25000.00"});
    list.FitColumns();
    RECT client{};
    GetClientRect(list.Window(), &client);
    const int room = client.right - ((GetWindowLongW(list.Window(), GWL_STYLE) & WS_VSCROLL) ? 0 : GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_LE(Sum(list.ColumnWidths()), room);
    EXPECT_GT(Sum(list.ColumnWidths()), room - 2);
    EXPECT_EQ(list.PreferredWidths(), kept);
    list.SetColumnWidth(0, 100 * s);
    EXPECT_EQ(list.PreferredWidths(), (std::vector<std::int32_t>{100 * s, kept[1]}));
  });
}

// Columns fitted before the rows came: rows that bring the scroll bar fit
// them again beside it, so no column runs under the bar, the amount keeps
// the width its texts need and the text column its readable width.
TEST(ReportListWidths, RowsThatBringTheBarFitTheColumnsBesideIt) {
  kv_test::OnEveryScreen([](const char*, HWND host, int s) {
    KVReportList list;
    ASSERT_NE(nullptr, list.Create(nullptr, host, 7, RECT{0, 0, 240 * s, 150 * s}, 0,
                                   KVReportList::kStandardExStyle));
    const int need = list.TextNeed({u"-99,999,999,999.99"}, KVReportList::CellPadding());
    list.AddColumn({0, u"Payee", 0});
    KVListColumn amount{0, u"Amount", 0, LVCFMT_RIGHT};
    amount.fit = KVColumnSpec::Amount({.widest = need});
    list.AddColumn(amount);
    list.FitColumns({400 * s, 10 * s});  // kept on a wider list
    RECT client{};
    GetClientRect(list.Window(), &client);
    EXPECT_EQ(client.right, Sum(list.ColumnWidths()));
    for (int row = 0; row < 40; ++row) list.InsertTextRow(row, {u"Grocer", u"-99,999,999,999.99"});
    GetClientRect(list.Window(), &client);
    EXPECT_NE(0, GetWindowLongW(list.Window(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(0, GetWindowLongW(list.Window(), GWL_STYLE) & WS_HSCROLL);
    EXPECT_EQ(client.right, Sum(list.ColumnWidths()));
    EXPECT_EQ(need, list.ColumnWidth(1));
    EXPECT_GE(list.ColumnWidth(0), list.TextNeed({u"nnnnnnn"}, KVReportList::CellPadding()));
    EXPECT_EQ(list.PreferredWidths(), (std::vector<std::int32_t>{400 * s, 10 * s}));
    // Rows taken off until the bar goes: the columns fill the width it leaves.
    while (list.ScrollBarWidthFor(list.RowCount()) > 0) list.DeleteRow(1);
    GetClientRect(list.Window(), &client);
    EXPECT_EQ(0, GetWindowLongW(list.Window(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(client.right, Sum(list.ColumnWidths()));
  });
}

// A list too narrow for its texts' minimums beside one huge amount: the
// texts give way, never below two letters and "...", so that every ordinary
// amount shows whole and only the huge one is cut.
TEST(ReportListWidths, OneHugeAmountLeavesTheOrdinaryOnesWhole) {
  kv_test::OnEveryScreen([](const char* screen, HWND host, int s) {
    SCOPED_TRACE(screen);
    KVReportList list;
    ASSERT_NE(nullptr, list.Create(nullptr, host, 7, RECT{0, 0, 240 * s, 150 * s}, 0,
                                   KVReportList::kStandardExStyle));
    for (const char16_t* heading : {u"Payee", u"Category", u"Class", u"Memo"}) list.AddColumn({0, heading, 0});
    KVListColumn amount{0, u"Amount", 0, LVCFMT_RIGHT};
    amount.fit.kind = KVColumnKind::kAmount;
    list.AddColumn(amount);
    std::vector<std::vector<std::u16string>> rows;
    for (int row = 0; row < 30; ++row)
      rows.push_back({u"Harbor Federal Bank", u"Groceries", u"Household", u"Weekly shop",
                      row == 3 ? u"-99,999,999,999.99" : u"-1,250.0" + std::u16string(1, u'0' + row % 10)});
    list.SetTextRows(rows);
    list.FitColumns({});
    const std::vector<KVColumnSpec>& fitted = list.FittedColumns();
    ASSERT_EQ(5u, fitted.size());
    int floors = 0;
    for (const KVColumnSpec& column : fitted) floors += KVColumnFit::Floor(column);
    ASSERT_GT(floors, list.AvailableWidth()) << "wide enough for every floor";
    const int ordinary = list.TextNeed({u"-1,250.00"}, KVReportList::CellPadding());
    EXPECT_GE(list.ColumnWidth(4), ordinary);
    EXPECT_LT(list.ColumnWidth(4), list.TextNeed({u"-99,999,999,999.99"}, KVReportList::CellPadding()));
    for (int column = 0; column < 4; ++column) EXPECT_GE(list.ColumnWidth(column), list.LeastWidth()) << column;
    EXPECT_EQ(list.AvailableWidth(), Sum(list.ColumnWidths()));
  });
}

}  // namespace
