// Creating, filling, painting and scrolling to the end an owner-data list
// of 100 and of 1,000,000 rows: the cost should not depend on the count.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/commctrl.h"
#include "platform/headless_driver.h"
#include "platform/kernel.h"

namespace {

// Rows are painted from itemID alone, which is all an owner-data list can give, as it stores no
// texts. Odd rows come out white and even rows light blue. The brush made and deleted here is part
// of the measured cost of each drawn row.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    HBRUSH brush = CreateSolidBrush(draw->itemID % 2 ? RGB(255, 255, 255) : RGB(230, 240, 255));
    FillRect(draw->hDC, &draw->rcItem, brush);
    DeleteObject(brush);
    std::u16string text = u"Row " + platform::Utf8ToUtf16(std::to_string(draw->itemID));
    // DrawTextW takes a writable rectangle, so it gets a copy and the one the list sent stays as
    // it was.
    RECT r = draw->rcItem;
    DrawTextW(draw->hDC, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeParent() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ParentProc;
  wc.lpszClassName = u"ListViewBenchParent";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&wc);
  return CreateWindowExW(0, u"ListViewBenchParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                         nullptr, nullptr, nullptr);
}

void OwnerDataList(benchmark::State& state) {
  // The last argument 0 keeps a value already set in the environment. This has to come before the
  // session is constructed on the next line.
  setenv("KORAVEL_DISPLAY", "headless", 0);
  platform::headless::Session session;
  platform::RegisterCommonControlClasses();
  HWND parent = MakeParent();
  int rows = static_cast<int>(state.range(0));
  // The list is created and destroyed inside the loop, so an iteration pays for its whole life,
  // while the parent is shared by all iterations.
  for (auto _ : state) {
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"",
                                WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LVS_REPORT | LVS_SINGLESEL |
                                    LVS_OWNERDRAWFIXED | LVS_OWNERDATA,
                                0, 20, 240, 280, parent, reinterpret_cast<HMENU>(2), nullptr, nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 110;
    column.pszText = const_cast<LPWSTR>(u"Name");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.pszText = const_cast<LPWSTR>(u"Amount");
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), 0);
    // Paints the top rows now. Without this the two positions would merge into one later paint and
    // the first would not be measured.
    UpdateWindow(list);
    LVITEMW selected{};
    selected.state = selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Rows count from 0, so with 100 rows the last one is 99.
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(rows - 1), reinterpret_cast<LPARAM>(&selected));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(rows - 1), FALSE);
    // The second paint shows the end of the list, where work that grows with the row number would
    // appear.
    UpdateWindow(list);
    benchmark::DoNotOptimize(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    DestroyWindow(list);
  }
  DestroyWindow(parent);
}

BENCHMARK(OwnerDataList)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
