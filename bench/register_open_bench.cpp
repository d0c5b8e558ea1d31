// The register at 100 transactions and full (65,535, the most an account
// holds): opening (one pass over the register), a full repaint, Goto
// Bottom with its paint, a page down, a filter change and each heading
// sort. The cost per row should stay flat,
// a repaint cost the same at either size, and a page at the bottom cost
// what one at the top does.
#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "RegisterBench.h"
#include "screens/accounts/CStatementsReportView.h"

namespace {

void Paint(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

void Choose(HWND view, HWND combo, int item) {
  SendMessageW(combo, CB_SETCURSEL, item, 0);
  SendMessageW(view, WM_COMMAND, MAKEWPARAM(0, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
}

// One iteration: the view made and shown, with its pass over the register
// (the account's rows are built again each time, as after an edit).
void BM_Open(benchmark::State& state) {
  bench::RegisterData data(static_cast<int>(state.range(0)));
  bench::TimeOpening<CStatementsReportView>(state, data);
}
BENCHMARK(BM_Open)->Arg(100)->Arg(bench::kFullRegister)->Unit(benchmark::kMillisecond);

// One iteration: the whole view with every column invalidated and painted
// at once, list, heading, filter and footer, with its first row selected.
void BM_Repaint(benchmark::State& state) {
  bench::RegisterData data(static_cast<int>(state.range(0)));
  CStatementsReportView* opened = data.OpenFor(state);
  if (opened == nullptr) return;
  CStatementsReportView& view = *opened;
  for (auto _ : state)
    RedrawWindow(view.GetWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
BENCHMARK(BM_Repaint)->Arg(100)->Arg(bench::kFullRegister)->Unit(benchmark::kMicrosecond);

// One iteration: Goto Top or Goto Bottom in turn, with the list's paint.
void BM_GotoEndAndPaint(benchmark::State& state) {
  bench::RegisterData data(static_cast<int>(state.range(0)));
  CStatementsReportView* opened = data.OpenFor(state);
  if (opened == nullptr) return;
  CStatementsReportView& view = *opened;
  int end = 1;
  for (auto _ : state) {
    view.GoToEnd(end);
    Paint(view.GetList());
    end = 1 - end;
  }
}
BENCHMARK(BM_GotoEndAndPaint)->Arg(100)->Arg(bench::kFullRegister)->Unit(benchmark::kMicrosecond);

// One iteration: a page down with its paint, from the top or from the page
// above the bottom.
void BM_PageDown(benchmark::State& state) {
  bench::RegisterData data(static_cast<int>(state.range(0)));
  CStatementsReportView* opened = data.OpenFor(state);
  if (opened == nullptr) return;
  CStatementsReportView& view = *opened;
  const bool atBottom = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    view.GoToEnd(atBottom ? 1 : 0);
    if (atBottom) SendMessageW(view.GetList(), WM_KEYDOWN, VK_PRIOR, 0);
    Paint(view.GetList());
    state.ResumeTiming();
    SendMessageW(view.GetList(), WM_KEYDOWN, VK_NEXT, 0);
    Paint(view.GetList());
  }
}
BENCHMARK(BM_PageDown)->Args({100, 0})->Args({bench::kFullRegister, 0})->Args({bench::kFullRegister, 1})->Unit(benchmark::kMicrosecond);

// One iteration: Uncleared, then All again: the rows made twice.
void BM_FilterChange(benchmark::State& state) {
  bench::RegisterData data(static_cast<int>(state.range(0)));
  CStatementsReportView* opened = data.OpenFor(state);
  if (opened == nullptr) return;
  CStatementsReportView& view = *opened;
  for (auto _ : state) {
    Choose(view.GetWindow(), view.GetFilterCombo(), 4);
    Choose(view.GetWindow(), view.GetFilterCombo(), 0);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_FilterChange)->Arg(100)->Arg(bench::kFullRegister)->Unit(benchmark::kMillisecond);

// One iteration: a heading tap on the column of slot range(1), the sort and
// the rows again.
void BM_Sort(benchmark::State& state) {
  bench::RegisterData data(static_cast<int>(state.range(0)));
  CStatementsReportView* opened = data.OpenFor(state);
  if (opened == nullptr) return;
  CStatementsReportView& view = *opened;
  NMLISTVIEW click{};
  click.hdr.hwndFrom = view.GetList();
  click.hdr.idFrom = RegisterListPane::kListId;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iItem = -1;
  click.iSubItem = static_cast<int>(state.range(1));
  for (auto _ : state)
    SendMessageW(view.GetWindow(), WM_NOTIFY, RegisterListPane::kListId, reinterpret_cast<LPARAM>(&click));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sort)
    ->ArgsProduct({{100, bench::kFullRegister}, {kStatusSlot, kIconSlot, kDateSlot, kTypeSlot, kPayeeSlot, kCategorySlot,
                                   kClassSlot, kMemoSlot, kAmountSlot}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
