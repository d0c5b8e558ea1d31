// A full repaint of the register, at the four screen sizes, and composing
// the screen. Goal: the register's repaint at most 1 ms at 480x640.
#include <benchmark/benchmark.h>

#include "RegisterBench.h"
#include "gdi/Surface.h"
#include "platform/headless_driver.h"
#include "platform/win32.h"
#include "user/Screen.h"

namespace {

// Must exceed the rows of one page at every screen size used below, since RepaintRegister gives up
// when the list's page holds 100 or more.
constexpr int kRows = 100;

// One iteration: the register's whole view, with every column and more
// rows than a page, invalidated and painted at once: list, heading,
// filter and footer.
void RepaintRegister(benchmark::State& state, const char* screen) {
  bench::RegisterData data(kRows, screen);
  CStatementsReportView* view = data.OpenFor(state);
  if (view == nullptr) return;
  // LVM_GETCOUNTPERPAGE counts the rows that fit wholly in view. With fewer rows than that, part
  // of the list would be blank and the repaint would look cheaper than it is.
  if (!bench::SetUpOk(state, SendMessageW(view->GetList(), LVM_GETCOUNTPERPAGE, 0, 0) < kRows,
                      "the register's rows do not fill its page"))
    return;
  // RDW_UPDATENOW has the windows painted before RedrawWindow returns. Without it the call would
  // only mark them invalid, and the painting would fall outside the measured iteration.
  for (auto _ : state)
    RedrawWindow(view->GetWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Compose(benchmark::State& state, const char* screen) {
  platform::headless::SessionOptions options;
  options.screen = screen;
  // Comes before the window and the screen metrics, which depend on it, and as an earlier local it
  // outlives the surface.
  platform::headless::Session session(options);
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BenchPlain";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&wc);
  HWND w = CreateWindowExW(0, u"BenchPlain", u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  // Handles the messages left by creating the window before the loop, so that its first paint is
  // not timed.
  platform::headless::PumpUntilIdle();
  RECT client;
  GetClientRect(w, &client);
  // Made once outside the loop, so iterations time the composing and not the allocation.
  platform::gdi::Surface surface(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  for (auto _ : state) platform::user::ComposeScreen(surface);
  // The window goes first, because a class cannot be unregistered while a window of it exists.
  DestroyWindow(w);
  UnregisterClassW(u"BenchPlain", nullptr);
}

void BM_RegisterRepaint240x320(benchmark::State& state) { RepaintRegister(state, "240x320@96"); }
void BM_RegisterRepaint240x240(benchmark::State& state) { RepaintRegister(state, "240x240@96"); }
void BM_RegisterRepaint480x640(benchmark::State& state) { RepaintRegister(state, "480x640@192"); }
void BM_RegisterRepaint480x480(benchmark::State& state) { RepaintRegister(state, "480x480@192"); }
void BM_Compose240x320(benchmark::State& state) { Compose(state, "240x320@96"); }
void BM_Compose480x640(benchmark::State& state) { Compose(state, "480x640@192"); }

BENCHMARK(BM_RegisterRepaint240x320)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegisterRepaint240x240)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegisterRepaint480x640)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegisterRepaint480x480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compose240x320)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compose480x640)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
