// The payee editor's rows at 100 and at 10,000 payees (the register
// memorises every payee it meets): the cost per row should not grow with
// the list.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "model/CKVAccountList.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "screens/lists/CListEditorSource.h"

namespace {

const char* const kFolder = "\\My Documents\\ListEditorBench\\";

class PayeeData {
 public:
  explicit PayeeData(int payees) {
    koravel::RegisterStringTable();
    data_.Open(kFolder);
    data_.GetPayeeList(&payees_);
    char name[32];
    for (int i = 0; i < payees; ++i) {
      std::snprintf(name, sizeof name, "Payee %06d", i);
      payees_->Add(new CKVPayeeItem(name));
    }
  }
  CKVAccountList& Data() { return data_; }

 private:
  platform::test::ScopedDeviceRoot root_;
  CKVAccountList data_;
  CKVPayeeList* payees_ = nullptr;
};

// Fill and the text of every row, as the editor's first paint asks them.
void BM_FillAndReadEveryRow(benchmark::State& state) {
  PayeeData payees(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CListEditorSource source(&payees.Data(), ListEditorKind::kPayees);
    source.Fill();
    for (int row = 0; row < source.RowCount(); ++row) benchmark::DoNotOptimize(source.RowTexts(row));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillAndReadEveryRow)->Arg(100)->Arg(10000);

// Deleting the middle row and reading the row that took its place.
void BM_DeleteMiddleRow(benchmark::State& state) {
  PayeeData payees(static_cast<int>(state.range(0)) * 2);
  CListEditorSource source(&payees.Data(), ListEditorKind::kPayees);
  source.Fill();
  for (auto _ : state) {
    const int row = source.RowCount() / 2;
    source.Delete(row);
    benchmark::DoNotOptimize(source.RowTexts(row));
  }
}
BENCHMARK(BM_DeleteMiddleRow)->Arg(100)->Arg(10000)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
