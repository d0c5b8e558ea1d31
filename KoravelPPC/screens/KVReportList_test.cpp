#include "screens/KVReportList.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "platform/testing.h"
#include "screens/KVViewWindow.h"

namespace {

namespace pt = platform::testing;

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

int Sum(const std::vector<std::int32_t>& widths) { return std::accumulate(widths.begin(), widths.end(), 0); }

// Widths kept from a list without a scroll bar: once rows need the bar they
// shrink to fit beside it, and what is stored again is the preference,
// except for a column the person resized since.
TEST(ReportListWidths, KeptWidthsFitTheListAndStayThePreference) {
  for (const char* screen : {"240x320@96", "480x640@192", "240x240@96", "480x480@192"}) {
    SCOPED_TRACE(screen);
    pt::SessionOptions options;
    options.screen = screen;
    pt::Session session(options);
    const int s = GetSystemMetrics(SM_CXSCREEN) / 240;
    KVViewWindow view;
    ASSERT_NE(nullptr, view.Create(nullptr, u"ReportListHost", &HostProc));
    KVReportList list;
    ASSERT_NE(nullptr, list.Create(nullptr, view.Window(), 7, RECT{0, 0, 240 * s, 150 * s}, 0,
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
  }
}

}  // namespace
