#include "screens/KVReportList.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "platform/testing.h"
#include "screens/KVKitScreens.h"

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

}  // namespace
