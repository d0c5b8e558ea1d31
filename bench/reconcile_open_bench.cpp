// The reconcile list at 100 open transactions and at a full register's
// (65,535, the most an account holds): opening it
// (one pass over the register, rows drawn only when shown), All and None
// (one pass each) and a tick (one row). The cost per row should stay flat
// and a tick cost the same at either size. Purging every row of the model
// should grow linearly.
#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "platform/headless_driver.h"
#include "screens/accounts/CReconcileView.h"

namespace {

namespace pt = platform::headless;

constexpr int kAccount = 1;

const bench::TransactionPattern kPattern;  // one payee, uncleared and cleared in turn

// One account of `rows` open transactions, all before the statement's
// closing date.
class ReconcileData {
 public:
  explicit ReconcileData(int rows) {
    CKVAccount& account = bench::BenchProgram::OpenAccount(kAccount);
    filled_ = kPattern.Fill(account, rows);
    account.SetStatementEndBalance(1000);
    account.SetStatementDate(bench::TransactionPattern::DateOf(rows));
  }
  ~ReconcileData() { CReconcileView::DeleteInstance(); }

  bool Filled() const { return filled_; }
  CKVAccount& Account() { return *CKVModel::GetInstance().GetCurrentAccount(); }

  // The view made and shown; null when it could not be made.
  CReconcileView* Open() {
    CReconcileView::DeleteInstance();
    CReconcileView* view = CReconcileView::GetInstance();
    if (view->Create(nullptr) == nullptr) return nullptr;
    pt::PumpUntilIdle();
    return view;
  }

  // The filled account's view, shown; null (the benchmark marked failed)
  // when either failed.
  CReconcileView* OpenFor(benchmark::State& state) {
    if (!bench::SetUpOk(state, filled_, "the account refused a transaction")) return nullptr;
    CReconcileView* view = Open();
    bench::SetUpOk(state, view != nullptr, "the reconcile view was not made");
    return view;
  }

 private:
  bench::BenchProgram program_;
  bool filled_ = false;
};

// One iteration: the view made and shown, with its pass over the register
// (the account's reconcile items are found again each time).
void BM_ReconcileOpen(benchmark::State& state) {
  ReconcileData data(static_cast<int>(state.range(0)));
  bench::TimeOpening<CReconcileView>(state, data);
}
BENCHMARK(BM_ReconcileOpen)->Arg(100)->Arg(bench::kFullRegister)->Unit(benchmark::kMillisecond);

// One iteration: All, then None, each with the difference shown.
void BM_AllThenNone(benchmark::State& state) {
  ReconcileData data(static_cast<int>(state.range(0)));
  CReconcileView* opened = data.OpenFor(state);
  if (opened == nullptr) return;
  CReconcileView& view = *opened;
  for (auto _ : state) {
    view.MarkAll(true);
    view.MarkAll(false);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_AllThenNone)->Arg(100)->Arg(bench::kFullRegister)->Unit(benchmark::kMillisecond);

// One iteration: a tick at the point (-1, -1) on the selected row in the
// middle of the list, with the difference shown and the row painted.
void BM_Tick(benchmark::State& state) {
  ReconcileData data(static_cast<int>(state.range(0)));
  CReconcileView* opened = data.OpenFor(state);
  if (opened == nullptr) return;
  CReconcileView& view = *opened;
  view.Select(view.GetRowCount() / 2);
  for (auto _ : state) {
    view.Toggle(POINT{-1, -1});
    UpdateWindow(view.GetList());
  }
}
BENCHMARK(BM_Tick)->Arg(100)->Arg(bench::kFullRegister)->Unit(benchmark::kMicrosecond);

// One iteration: a purge of every transaction of a new account (made with
// the timing paused).
void BM_PurgeAll(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    CKVAccountList data;
    CKVAccount account(&data);
    if (!bench::SetUpOk(state, kPattern.Fill(account, static_cast<int>(state.range(0))),
                        "the account refused a transaction"))
      break;
    state.ResumeTiming();
    account.Purge(0, bench::TransactionPattern::DateOf(static_cast<int>(state.range(0))));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PurgeAll)->Arg(100)->Arg(bench::kFullRegister)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
