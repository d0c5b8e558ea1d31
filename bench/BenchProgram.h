// The start of the screens' benchmarks: the program's controller and model
// on a fresh 240x320 device root, and made-up transactions for an account.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "model/CKVAccount.h"
#include "model/CKVItemList.h"
#include "model/CKVModel.h"
#include "model/CTransaction.h"
#include "platform/headless_driver.h"
#include "resources/ProgramResources.h"
#include "shell/CKVMainController.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"

namespace bench {

// The most transactions an account holds: its file's limit.
constexpr int kFullRegister = static_cast<int>(CKVItemList::kMaxFileItems);

// Marks the benchmark failed with the reason unless its set-up is `ok`.
inline bool SetUpOk(benchmark::State& state, bool ok, const char* reason) {
  if (!ok) state.SkipWithError(reason);
  return ok;
}

// Rows an hour apart from the first date, every third a deposit; payees
// and statuses (0 up to statusCount - 1) taken in turn.
struct TransactionPattern {
  static constexpr std::uint32_t kFirstDate = 3'900'000'000u;
  std::vector<const char*> payees{"Grocer"};
  int statusCount = 2;

  static std::uint32_t DateOf(int row) { return kFirstDate + 3600u * static_cast<std::uint32_t>(row); }

  // False when the account refused a row (past kFullRegister).
  bool Fill(CKVAccount& account, int rows) const {
    for (int i = 0; i < rows; ++i) {
      auto* t = new CTransaction();
      t->SetDate(DateOf(i));
      t->SetTypeId(i % 3 == 0 ? kDepositTypeUid : kWithdrawalTypeUid);
      t->SetAmount(100 + (i * 7919) % 500000);
      t->SetPayee(payees[static_cast<std::size_t>(i) % payees.size()]);
      t->SetStatus(static_cast<std::uint8_t>(i % statusCount));
      if (account.InsertTransaction(t) != 0) {
        delete t;
        return false;
      }
    }
    account.RecalcBalances();
    return true;
  }
};

// An edit that changes nothing, made so that the account builds its rows
// again the next time a view asks for them.
inline void ForgetCachedRows(CKVAccount& account) {
  CTransaction* first = account.GetTransaction(0, 0);
  first->SetReconcileMark(first->GetReconcileMark());
}

// Times `data.Open()` of a view once an iteration, per row of the
// account; the last view is deleted and the account's rows forgotten with
// the timing paused, so each open makes its pass over the register.
template <typename View, typename Data>
void TimeOpening(benchmark::State& state, Data& data) {
  if (!SetUpOk(state, data.Filled(), "the account refused a transaction")) return;
  for (auto _ : state) {
    state.PauseTiming();
    View::DeleteInstance();
    ForgetCachedRows(data.Account());
    state.ResumeTiming();
    View* view = data.Open();
    if (!SetUpOk(state, view != nullptr, "the view was not made")) break;
    benchmark::DoNotOptimize(view->GetList());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Delete the views a benchmark opened before this is destroyed.
class BenchProgram {
 public:
  // On a screen of `screen` ("WxH@DPI").
  explicit BenchProgram(const char* screen = "240x320@96") : session_(Options(screen)) {
    koravel::RegisterProgramResources();
    KVMessages::Register();
    CKVUIHelper::GetInstance().Init(nullptr);
    CKVMainController::GetInstance().Create(nullptr, 1);
    CKVModel& model = CKVModel::GetInstance();
    model.OpenSettings();
    model.SetStarted();
    model.Init();
  }
  ~BenchProgram() {
    CKVMainController::GetInstance().Destroy();
    CKVModel::GetInstance().CloseData();
  }
  BenchProgram(const BenchProgram&) = delete;
  BenchProgram& operator=(const BenchProgram&) = delete;

  // The account of the default data at `index`, made the current one.
  static CKVAccount& OpenAccount(int index) {
    CKVModel& model = CKVModel::GetInstance();
    model.SetCurrentAccountIndex(index);
    return *model.GetCurrentAccount();
  }

 private:
  static platform::headless::SessionOptions Options(const char* screen) {
    platform::headless::SessionOptions options;
    options.screen = screen;
    return options;
  }
  platform::headless::Session session_;
};

}  // namespace bench
