// The model row by row at 100 and at 100,000 transactions in one account,
// with 10,000 payees and 300 categories: every figure is per row (items per
// second), so the two sizes compare directly; the goal is a cost per row at
// 100,000 within twice the cost at 100.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "model/CKVAccountList.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"

namespace {

constexpr int kPayees = 10000;
constexpr int kTopLevelCategories = 30;
constexpr int kSubCategories = 9;
constexpr std::uint32_t kFirstDate = 3600000000u;

class Sequence {
 public:
  std::uint32_t Next(std::uint32_t bound) {
    m_state = m_state * 1664525u + 1013904223u;
    return (m_state >> 8) % bound;
  }

 private:
  std::uint32_t m_state = 12345;
};

std::string Numbered(const char* stem, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %05d", stem, n);
  return text;
}

// A data set with the payees and categories and one account of `count`
// transactions, made once per size and kept to the end of the run (never
// torn down: the device root's own statics go first at exit).
class ScaleData {
 public:
  static ScaleData& Get(int count) {
    static auto* made = new std::map<int, std::unique_ptr<ScaleData>>();
    std::unique_ptr<ScaleData>& data = (*made)[count];
    if (!data) data.reset(new ScaleData(count));
    return *data;
  }

  CKVAccountList data;
  CKVAccount* account = nullptr;
  CKVPayeeList* payees = nullptr;
  CKVCategoryList* categories = nullptr;
  std::vector<ItemUid> categoryIds;

 private:
  explicit ScaleData(int count) : root(std::make_unique<platform::test::ScopedDeviceRoot>()) {
    koravel::RegisterStringTable();
    data.Open(("\\My Documents\\Scale" + std::to_string(count) + "\\").c_str());
    data.GetPayeeList(&payees);
    data.GetCategoryList(&categories);
    for (int i = 0; i < kPayees; ++i) payees->Add(new CKVPayeeItem(Numbered("Payee", i).c_str()));
    for (int top = 0; top < kTopLevelCategories; ++top) {
      auto* parent = new CKVCategoryItem(Numbered("Category", top).c_str());
      categories->Add(parent);
      categoryIds.push_back(parent->GetUid());
      for (int sub = 0; sub < kSubCategories; ++sub) {
        auto* child = new CKVCategoryItem(Numbered("Part", top * kSubCategories + sub).c_str(), parent->GetUid());
        categories->Add(child);
        categoryIds.push_back(child->GetUid());
      }
    }
    account = data.GetAccount(0);
    account->GetRegister().Reserve(static_cast<std::size_t>(count));
    Sequence random;
    for (int i = 0; i < count; ++i) {
      auto* t = new CTransaction();
      t->SetDate(kFirstDate + random.Next(3650) * 86400u);
      t->SetAmount(1 + random.Next(100000));
      t->SetTypeId(random.Next(3) == 0 ? kDepositTypeUid : kWithdrawalTypeUid);
      t->SetStatus(static_cast<std::uint8_t>(random.Next(3)));
      t->SetPayee(Numbered("Payee", static_cast<int>(random.Next(kPayees))).c_str());
      t->SetCategoryId(categoryIds[random.Next(static_cast<std::uint32_t>(categoryIds.size()))]);
      t->SetMemo(random.Next(4) == 0 ? "Groceries and other things" : "");
      account->GetRegister().Add(t);
    }
    account->RecalcBalances();
    account->Resort();
    account->SetStatementDate(kFirstDate + 1825 * 86400u);
  }

  std::unique_ptr<platform::test::ScopedDeviceRoot> root;
};

// One change, then every row with its running balance, as a register
// screen fills itself after an edit.
void BM_RegisterRows(benchmark::State& state) {
  ScaleData& scale = ScaleData::Get(static_cast<int>(state.range(0)));
  CKVAccount& account = *scale.account;
  CTransaction* first = account.GetTransaction(0, 0);
  const std::uint32_t filter = static_cast<std::uint32_t>(state.range(1));
  std::int64_t sum = 0;
  for (auto _ : state) {
    first->SetReconcileMark(!first->GetReconcileMark());
    const int count = account.GetTransactionCount(filter);
    for (int row = 0; row < count; ++row) {
      benchmark::DoNotOptimize(account.GetTransaction(filter, row));
      sum += account.GetRunningBalance(filter, row);
    }
    state.SetItemsProcessed(state.items_processed() + count);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RegisterRows)->ArgsProduct({{100, 100000}, {0, 2}})->Unit(benchmark::kMicrosecond);

// The register put in each sort order (key 0-8), both directions in turn.
void BM_SortKey(benchmark::State& state) {
  ScaleData& scale = ScaleData::Get(static_cast<int>(state.range(0)));
  CKVAccount& account = *scale.account;
  account.SetSortKey(static_cast<std::uint16_t>(state.range(1)));
  bool ascending = true;
  for (auto _ : state) {
    ascending = !ascending;
    account.SetSortAscending(ascending);
    account.Resort();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  account.SetSortKey(2);
  account.SetSortAscending(true);
  account.Resort();
}
BENCHMARK(BM_SortKey)->ArgsProduct({{100, 100000}, {0, 1, 2, 3, 4, 5, 6, 7, 8}})->Unit(benchmark::kMicrosecond);

// One tick, then every reconcile item and the difference.
void BM_ReconcileItems(benchmark::State& state) {
  ScaleData& scale = ScaleData::Get(static_cast<int>(state.range(0)));
  CKVAccount& account = *scale.account;
  CTransaction* first = account.GetTransaction(0, 0);
  for (auto _ : state) {
    first->SetReconcileMark(!first->GetReconcileMark());
    const int count = account.GetReconcileItemCount();
    for (int i = 0; i < count; ++i) benchmark::DoNotOptimize(account.GetReconcileItem(i));
    benchmark::DoNotOptimize(account.GetReconcileDifference());
    state.SetItemsProcessed(state.items_processed() + count);
  }
}
BENCHMARK(BM_ReconcileItems)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Each row's payee by name and category by id, as a register row's texts
// are made.
void BM_LookUps(benchmark::State& state) {
  ScaleData& scale = ScaleData::Get(static_cast<int>(state.range(0)));
  CKVAccount& account = *scale.account;
  const int count = account.GetTransactionCount(0);
  for (auto _ : state) {
    for (int row = 0; row < count; ++row) {
      const CTransaction* t = account.GetTransaction(0, row);
      benchmark::DoNotOptimize(scale.payees->FindByName(t->GetName()));
      benchmark::DoNotOptimize(scale.categories->FindByUid(t->GetCategoryId()));
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LookUps)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A rename, then the look-ups again: the index is built once more.
void BM_LookUpsAfterRename(benchmark::State& state) {
  ScaleData& scale = ScaleData::Get(static_cast<int>(state.range(0)));
  CKVAccount& account = *scale.account;
  CKVPayeeItem* renamed = scale.payees->GetPayeeAt(0);
  const int count = account.GetTransactionCount(0);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    renamed->SetName(flip ? "Payee renamed" : "Payee 00000");
    for (int row = 0; row < count; ++row)
      benchmark::DoNotOptimize(scale.payees->FindByName(account.GetTransaction(0, row)->GetName()));
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LookUpsAfterRename)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
