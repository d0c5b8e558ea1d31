// Select Bank opening over an FI list of 100 and of 10,000 institutions,
// the account's bank (the last one) selected: one pass over the list, so
// the cost per institution should stay flat.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchProgram.h"
#include "model/CFiList.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "screens/online/CSelectBankView.h"

namespace {

class BankData {
 public:
  explicit BankData(int banks) : account_(nullptr) {
    CKVModel& model = CKVModel::GetInstance();
    CFiList& institutions = model.GetAccountList()->GetFiList();
    char name[32];
    for (int i = 1; i <= banks; ++i) {
      std::snprintf(name, sizeof name, "Bank %06d", i);
      institutions.OnAddFi(static_cast<unsigned long>(i), name);
    }
    account_.SetFiId(static_cast<std::uint32_t>(banks));
    model.SetEditAccount(&account_);
  }
  ~BankData() {
    CSelectBankView::DeleteInstance();
    CKVModel::GetInstance().SetEditAccount(nullptr);
  }

 private:
  bench::BenchProgram program_;
  CKVAccount account_;
};

void BM_OpenWithTheBankSelected(benchmark::State& state) {
  BankData data(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CSelectBankView::DeleteInstance();
    CSelectBankView* view = CSelectBankView::GetInstance();
    view->Create(nullptr);
    benchmark::DoNotOptimize(view->List().Selected());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenWithTheBankSelected)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
