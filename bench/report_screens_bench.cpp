// The report table's lines of a payee report of 20,000 payees over 200,000
// transactions, set against computing the report alone; the budget list's
// lines of the same payees, 5,000 of them with a monthly budget, likewise;
// the details of a row of 100,000 transactions, set against a row of 100
// (per line).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "model/CCurrencyItem.h"
#include "model/CCurrencyList.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVPayeeList.h"
#include "model/CKVReportList.h"
#include "model/CTransaction.h"
#include "model/BudgetDefinition.h"
#include "model/ReportDefinition.h"
#include "platform/test_hooks.h"
#include "screens/planning/BudgetLines.h"
#include "screens/planning/ReportDetailLines.h"
#include "screens/planning/ReportTableLines.h"

namespace {

constexpr int kAccounts = 10;
constexpr int kTransactions = 200000;
constexpr int kPayees = 20000;
constexpr int kBudgetedPayees = 5000;

// Transactions of payee "Big" make half of the data; "Small" has 100.
struct DataSet {
  DataSet() {
    CCurrencyList* currencies = nullptr;
    data.GetCurrencyList(&currencies);
    auto* home = new CCurrencyItem();
    home->SetId(1);
    home->SetName("USD");
    currencies->Add(home);
    for (int i = 0; i < kAccounts; ++i) {
      auto* account = new CKVAccount(&data);
      account->InitFromDefault(0);
      account->SetName(("Account " + std::to_string(i)).c_str());
      account->SetCurrencyId(1);
      data.AddSorted(account);
    }
    std::uint32_t state = 12345;
    for (int i = 0; i < kTransactions; ++i) {
      state = state * 1664525u + 1013904223u;
      auto* t = new CTransaction();
      ItemUid id;
      ItemUid::Generate(id);
      t->SetId(id);
      t->SetDate(3'800'000'000u + static_cast<std::uint32_t>(i) * 60);
      t->SetTypeId(kWithdrawalTypeUid);
      t->SetAmount(100 + (state >> 8) % 50000);
      const std::string payee = i % 2 == 0      ? "Big"
                                : i % 1000 == 1 ? "Small"
                                                : "Payee " + std::to_string((state >> 4) % kPayees);
      t->SetPayee(payee.c_str());
      data.GetAccount(i % kAccounts)->GetRegister().Add(t);
    }
    for (int i = 0; i < kAccounts; ++i) data.GetAccount(i)->RecalcBalances();
    CKVPayeeList* payees = nullptr;
    data.GetPayeeList(&payees);
    for (int i = 0; i < kBudgetedPayees; ++i)
      payees->SetBudgetAmount(("Payee " + std::to_string(i * (kPayees / kBudgetedPayees))).c_str(), -10000 - i);
  }
  CKVAccountList data;
};

DataSet& Data() {
  static platform::test::ScopedDeviceRoot root;
  static DataSet data;
  return data;
}

std::unique_ptr<CKVReportList> PayeeReport() {
  auto report = std::make_unique<CKVReportList>(&Data().data);
  ReportDefinition definition{};
  definition.datePreset = 8;
  definition.start = 0;
  definition.end = 0xFFFFFFFFu;
  report->SetDefinition(definition);
  report->SetFilterOptions(0, 0);
  return report;
}

void BM_ComputePayeeReport(benchmark::State& state) {
  auto report = PayeeReport();
  for (auto _ : state) benchmark::DoNotOptimize(report->Compute());
  state.counters["rows"] = report->GetCount();
}
BENCHMARK(BM_ComputePayeeReport)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What the table does when it opens: the report, then its lines.
void BM_OpenReportTable(benchmark::State& state) {
  auto report = PayeeReport();
  ReportTableLines lines;
  for (auto _ : state) {
    report->Compute();
    lines.Build(*report, &Data().data, true);
    benchmark::DoNotOptimize(lines.LongestName());
  }
  state.counters["lines"] = lines.Count();
}
BENCHMARK(BM_OpenReportTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What the budget list does when it opens: the budget rows of this year by
// payee, then their lines with each row's budget. "This year" is 2024, the
// year of the transactions.
void BM_OpenBudgetList(benchmark::State& state) {
  SYSTEMTIME now{};
  now.wYear = 2024;
  now.wMonth = 11;
  now.wDay = 1;
  platform::test::SetFixedSystemTime(now);
  CKVReportList report(&Data().data);
  report.SetBudgetMode();
  report.SetTypeAndPeriod(BudgetDefinition{0, 7, 0});
  BudgetLines lines;
  for (auto _ : state) {
    report.Compute();
    lines.Build(report, true);
    benchmark::DoNotOptimize(lines.Count());
  }
  state.counters["lines"] = lines.Count();
  platform::test::SetFixedSystemTime(std::nullopt);
}
BENCHMARK(BM_OpenBudgetList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Details of "Big" (100,000 transactions) or "Small" (100); compare per line.
void BM_DetailLines(benchmark::State& state) {
  auto report = PayeeReport();
  report->Compute();
  const char* name = state.range(0) != 0 ? "Big" : "Small";
  const CKVReportItem* row = nullptr;
  for (int i = 0; i < report->GetCount(false); ++i)
    if (std::string(report->GetRow(i)->GetName()) == name) row = report->GetRow(i);
  ReportDetailLines lines;
  for (auto _ : state) {
    lines.Build(*row, &Data().data, {});
    benchmark::DoNotOptimize(lines.LongestTexts());
  }
  state.SetItemsProcessed(state.iterations() * lines.Count());
}
BENCHMARK(BM_DetailLines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
