// Select Bank opening over an FI list of 100 and of 10,000 institutions,
// the account's bank (the last one) selected: one pass over the list, so
// the cost per institution should stay flat.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "model/CFiList.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "platform/testing.h"
#include "resources/ProgramResources.h"
#include "screens/online/CSelectBankView.h"
#include "shell/CKVMainController.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"

namespace {

namespace pt = platform::testing;

class BankData {
 public:
  explicit BankData(int banks) : session_(Options()), account_(nullptr) {
    koravel::RegisterProgramResources();
    KVMessages::Register();
    CKVUIHelper::GetInstance().Init(nullptr);
    CKVMainController::GetInstance().Create(nullptr, 1);
    CKVModel& model = CKVModel::GetInstance();
    model.OpenSettings();
    model.SetStarted();
    model.Init();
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
    CKVMainController::GetInstance().Destroy();
    CKVModel::GetInstance().CloseData();
  }

 private:
  static pt::SessionOptions Options() {
    pt::SessionOptions options;
    options.screen = "240x320@96";
    return options;
  }
  pt::Session session_;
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
