// The review and match views in a register of 100 transactions and in a
// full one (65,535, the most an account holds), a tenth of them (at most 1,000) downloads waiting: an
// Accept and a Next should cost the same at either size but for the one
// pass that finds the entry's rows, and the match view opens its list of
// every open transaction without adding a row at a time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <new>
#include <string>

#include "BenchProgram.h"
#include "model/CKVAccount.h"
#include "model/CTransaction.h"
#include "screens/online/CMatchTransactionView.h"
#include "screens/online/CReviewTransactionView.h"

namespace {

constexpr int kAccount = 1;

class ReviewData {
 public:
  explicit ReviewData(int rows) : account_(&bench::BenchProgram::OpenAccount(kAccount)) {
    const int waiting = std::min(1000, rows / 10);
    for (int i = 0; i < rows; ++i) {
      auto* t = new CTransaction();
      t->SetDate(3'900'000'000u + 3600u * static_cast<std::uint32_t>(i));
      t->SetTypeId(kWithdrawalTypeUid);
      t->SetAmount(100 + i % 5000);
      t->SetPayee("Payee");
      if (i % (rows / waiting) == 0) {
        t->SetOrigin(CTransaction::kWaiting);
        t->SetFitId(("F" + std::to_string(i)).c_str());
      }
      if (account_->InsertTransaction(t) != 0) {
        delete t;
        return;
      }
    }
    account_->RecalcBalances();
    filled_ = true;
  }
  ~ReviewData() {
    CReviewTransactionView::DeleteInstance();
    CMatchTransactionView::DeleteInstance();
  }
  bool Filled() const { return filled_; }
  CKVAccount& Account() { return *account_; }

  // The review of the first waiting entry; null when it was not made.
  CReviewTransactionView* OpenReview() {
    CReviewTransactionView::DeleteInstance();
    CReviewTransactionView* view = CReviewTransactionView::GetInstance();
    if (view->Create(nullptr, reinterpret_cast<LPARAM>(new ReviewPosition{0, kReviewDownloadedFilter})) == nullptr)
      return nullptr;
    return view;
  }

 private:
  bench::BenchProgram program_;
  CKVAccount* account_;
  bool filled_ = false;
};

// Accept of an entry without a match; the entry is made waiting again
// outside the timing.
void BM_ReviewAccept(benchmark::State& state) {
  ReviewData data(static_cast<int>(state.range(0)));
  if (!bench::SetUpOk(state, data.Filled(), "the account refused a transaction")) return;
  CReviewTransactionView* opened = data.OpenReview();
  if (!bench::SetUpOk(state, opened != nullptr, "the review view was not made")) return;
  CReviewTransactionView& view = *opened;
  for (auto _ : state) {
    CTransaction* entry = data.Account().GetTransaction(kReviewDownloadedFilter, view.GetPosition());
    view.Accept();
    state.PauseTiming();
    entry->SetOrigin(CTransaction::kWaiting);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReviewAccept)->Arg(100)->Arg(bench::kFullRegister)->Unit(benchmark::kMicrosecond);

// Next through the waiting entries, back to the first at the end.
void BM_ReviewNext(benchmark::State& state) {
  ReviewData data(static_cast<int>(state.range(0)));
  if (!bench::SetUpOk(state, data.Filled(), "the account refused a transaction")) return;
  CReviewTransactionView* opened = data.OpenReview();
  if (!bench::SetUpOk(state, opened != nullptr, "the review view was not made")) return;
  CReviewTransactionView& view = *opened;
  for (auto _ : state) {
    if (view.GetPosition() + 1 >= view.GetCount()) {
      state.PauseTiming();
      while (view.GetPosition() > 0) view.ShowPrevious();
      state.ResumeTiming();
    }
    view.ShowNext();
  }
}
BENCHMARK(BM_ReviewNext)->Arg(100)->Arg(bench::kFullRegister)->Unit(benchmark::kMicrosecond);

// The match view of the first waiting entry over every open transaction.
void BM_MatchViewOpen(benchmark::State& state) {
  ReviewData data(static_cast<int>(state.range(0)));
  if (!bench::SetUpOk(state, data.Filled(), "the account refused a transaction")) return;
  data.Account().SetRegisterFilter(kReviewDownloadedFilter);
  for (auto _ : state) {
    CMatchTransactionView::DeleteInstance();
    if (!bench::SetUpOk(state, CMatchTransactionView::GetInstance()->Create(nullptr, 0) != nullptr,
                        "the match view was not made"))
      break;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MatchViewOpen)->Arg(100)->Arg(bench::kFullRegister)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
