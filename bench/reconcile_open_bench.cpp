// The reconcile list at 100 and at 100,000 open transactions: opening it
// (one pass over the register, rows drawn only when shown), All and None
// (one pass each) and a tick (one row). The cost per row should stay flat
// and a tick cost the same at either size. Purging every row of the model
// should grow linearly.
#include <benchmark/benchmark.h>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CTransaction.h"
#include "platform/testing.h"
#include "resources/KoravelIds.h"
#include "resources/ProgramResources.h"
#include "screens/accounts/CReconcileView.h"
#include "shell/CKVMainController.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"

namespace {

namespace pt = platform::testing;

constexpr int kAccount = 1;
constexpr std::uint32_t kFirstDate = 3'900'000'000u;

void Fill(CKVAccount& account, int rows) {
  for (int i = 0; i < rows; ++i) {
    auto* t = new CTransaction();
    t->SetDate(kFirstDate + 3600u * static_cast<std::uint32_t>(i));
    t->SetTypeId(i % 3 == 0 ? kDepositTypeUid : kWithdrawalTypeUid);
    t->SetAmount(100 + (i * 7919) % 500000);
    t->SetPayee("Grocer");
    t->SetStatus(static_cast<std::uint8_t>(i % 2));
    account.InsertTransaction(t);
  }
  account.RecalcBalances();
}

// The program's model on a fresh device root with one account of `rows`
// open transactions, all before the statement's closing date.
class ReconcileData {
 public:
  explicit ReconcileData(int rows) : session_(Options()) {
    koravel::RegisterProgramResources();
    KVMessages::Register();
    CKVUIHelper::GetInstance().Init(nullptr);
    CKVMainController::GetInstance().Create(nullptr, 1);
    CKVModel& model = CKVModel::GetInstance();
    model.OpenSettings();
    model.SetStarted();
    model.Init();
    model.SetCurrentAccountIndex(kAccount);
    CKVAccount* account = model.GetCurrentAccount();
    Fill(*account, rows);
    account->SetStatementEndBalance(1000);
    account->SetStatementDate(kFirstDate + 3600u * static_cast<std::uint32_t>(rows));
  }
  ~ReconcileData() {
    CReconcileView::DeleteInstance();
    CKVMainController::GetInstance().Destroy();
    CKVModel::GetInstance().CloseData();
  }

  CReconcileView& Open() {
    CReconcileView::DeleteInstance();
    CReconcileView* view = CReconcileView::GetInstance();
    view->Create(nullptr);
    pt::PumpUntilIdle();
    return *view;
  }

 private:
  static pt::SessionOptions Options() {
    pt::SessionOptions options;
    options.screen = "240x320@96";
    return options;
  }
  pt::Session session_;
};

void BM_ReconcileOpen(benchmark::State& state) {
  ReconcileData data(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(data.Open().GetList());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReconcileOpen)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AllThenNone(benchmark::State& state) {
  ReconcileData data(static_cast<int>(state.range(0)));
  CReconcileView& view = data.Open();
  for (auto _ : state) {
    view.MarkAll(true);
    view.MarkAll(false);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_AllThenNone)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

// A tick at the point (-1, -1) on the selected row, with its paint.
void BM_Tick(benchmark::State& state) {
  ReconcileData data(static_cast<int>(state.range(0)));
  CReconcileView& view = data.Open();
  view.Select(view.GetRowCount() / 2);
  for (auto _ : state) {
    view.Toggle(POINT{-1, -1});
    UpdateWindow(view.GetList());
  }
}
BENCHMARK(BM_Tick)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PurgeAll(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    CKVAccountList data;
    CKVAccount account(&data);
    Fill(account, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    account.Purge(0, kFirstDate + 3600u * static_cast<std::uint32_t>(state.range(0)));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PurgeAll)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
