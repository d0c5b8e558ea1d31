// A full-screen repaint of a list-like window: background, twenty lines of
// text and a separator each, at both screen resolutions. Goal: under a
// tenth of a 60 Hz frame (1.67 ms) each.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "gdi/Surface.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "user/Screen.h"

namespace {

LRESULT ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  int line = client.bottom / 20;
  HFONT font = reinterpret_cast<HFONT>(GetWindowLongW(window, GWL_USERDATA));
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  HPEN grey = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
  HGDIOBJ oldPen = SelectObject(dc, grey);
  for (int i = 0; i < 20; ++i) {
    RECT row{2, i * line, client.right - 2, (i + 1) * line};
    std::u16string text = u"12/" + std::u16string(1, static_cast<char16_t>(u'1' + i % 9)) +
                          u" Corner Grocery Market   -45.20   1234.56";
    DrawTextW(dc, text.c_str(), -1, &row, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    MoveToEx(dc, 0, row.bottom - 1, nullptr);
    LineTo(dc, client.right, row.bottom - 1);
  }
  SelectObject(dc, oldPen);
  DeleteObject(grey);
  SelectObject(dc, old);
  EndPaint(window, &ps);
  return 0;
}

void Repaint(benchmark::State& state, const char* screen, int fontHeight) {
  platform::testing::SessionOptions options;
  options.screen = screen;
  platform::testing::Session session(options);
  WNDCLASSW wc{};
  wc.lpfnWndProc = ListProc;
  wc.lpszClassName = u"BenchList";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&wc);
  HWND w = CreateWindowExW(0, u"BenchList", u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  LOGFONTW f{};
  f.lfHeight = -fontHeight;
  f.lfWeight = FW_NORMAL;
  std::memcpy(f.lfFaceName, u"Tahoma", sizeof(u"Tahoma"));
  HFONT font = CreateFontIndirectW(&f);
  SetWindowLongW(w, GWL_USERDATA, reinterpret_cast<LONG_PTR>(font));
  platform::testing::PumpUntilIdle();
  for (auto _ : state) {
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
  }
  DestroyWindow(w);
  DeleteObject(font);
  UnregisterClassW(u"BenchList", nullptr);
}

void Compose(benchmark::State& state, const char* screen) {
  platform::testing::SessionOptions options;
  options.screen = screen;
  platform::testing::Session session(options);
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BenchPlain";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&wc);
  HWND w = CreateWindowExW(0, u"BenchPlain", u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  platform::testing::PumpUntilIdle();
  RECT client;
  GetClientRect(w, &client);
  platform::gdi::Surface surface(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  for (auto _ : state) platform::user::ComposeScreen(surface);
  DestroyWindow(w);
  UnregisterClassW(u"BenchPlain", nullptr);
}

void BM_Repaint240x320(benchmark::State& state) { Repaint(state, "240x320@96", 11); }
void BM_Repaint480x640(benchmark::State& state) { Repaint(state, "480x640@192", 22); }
void BM_Compose240x320(benchmark::State& state) { Compose(state, "240x320@96"); }
void BM_Compose480x640(benchmark::State& state) { Compose(state, "480x640@192"); }

BENCHMARK(BM_Repaint240x320)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Repaint480x640)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compose240x320)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compose480x640)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
