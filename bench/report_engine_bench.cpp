// Computing a payee, category and class report over all dates of 20
// accounts with 10,000 transactions each, set against opening the same data
// folder from disk as the program's load does. The transactions use 20,000
// payees of the payee list, 40 categories and 12 classes, in whole
// transactions and in split lines. A report walks the registers in parts on
// as many threads as the process may use cores (up to seven); the open
// reads on one. The data folder is written by a child process, so this one
// starts from glibc's defaults. Time is wall-clock time; CPU is that of the
// whole process, every thread. BM_FirstReportInNewProcess times the first
// report after the open in a fresh process, as a person's start meets it,
// beside that open. The others repeat an open or a report in one process,
// each on the memory the one before it let go: the reports after the first
// and an open again, not a start's.
// Goal: each report with the first details read at most a quarter of the
// open, on two cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "model/CKVAccountList.h"
#include "model/CKVArchive.h"
#include "model/CKVReportList.h"
#include "model/ReportDefinition.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"

namespace {

constexpr int kAccounts = 20;
constexpr int kTransactionsPerAccount = 10000;
constexpr int kTopLevelCategories = 10;
constexpr int kSubCategories = 3;
constexpr int kPayees = 20000;
constexpr int kClasses = 12;
const char* const kFolder = "\\My Documents\\ReportBench\\";

// A fixed pseudo-random sequence, so every run sees the same data.
class Sequence {
 public:
  std::uint32_t Next(std::uint32_t bound) {
    m_state = m_state * 1664525u + 1013904223u;
    return (m_state >> 8) % bound;
  }

 private:
  std::uint32_t m_state = 12345;
};

PalmDateTime Day(int dayOfSeries) {
  PalmDateTimeFields first{0, 0, 12, 1, 1, 2024};
  return FieldsToPalmDateTime(first) + static_cast<PalmDateTime>(dayOfSeries) * 86400;
}

std::vector<ItemUid> AddCategories(CKVAccountList& data) {
  CKVCategoryList* categories = nullptr;
  data.GetCategoryList(&categories);
  std::vector<ItemUid> ids;
  for (int i = 0; i < kTopLevelCategories; ++i) {
    auto* parent = new CKVCategoryItem(("Bench " + std::to_string(i)).c_str());
    categories->AddSorted(parent);
    ids.push_back(parent->GetUid());
    for (int j = 0; j < kSubCategories; ++j) {
      auto* child = new CKVCategoryItem(("Part " + std::to_string(j)).c_str(), parent->GetUid());
      categories->AddSorted(child);
      ids.push_back(child->GetUid());
    }
  }
  return ids;
}

std::string PayeeName(std::uint32_t n) {
  char name[16];
  std::snprintf(name, sizeof name, "Payee %05u", n);
  return name;
}

// Added in name order, so the list stays sorted.
void AddPayees(CKVAccountList& data) {
  CKVPayeeList* payees = nullptr;
  data.GetPayeeList(&payees);
  for (std::uint32_t i = 0; i < kPayees; ++i) payees->Add(new CKVPayeeItem(PayeeName(i).c_str()));
}

std::vector<ItemUid> AddClasses(CKVAccountList& data) {
  CClassList* classes = nullptr;
  data.GetClassList(&classes);
  std::vector<ItemUid> ids;
  for (int i = 0; i < kClasses; ++i) {
    auto* item = new CClassItem(("Class " + std::to_string(i)).c_str());
    classes->AddSorted(item);
    ids.push_back(item->GetUid());
  }
  return ids;
}

// One of the ids, or none one time in `none`.
ItemUid Pick(const std::vector<ItemUid>& ids, Sequence& random, std::uint32_t none) {
  const std::uint32_t n = random.Next(static_cast<std::uint32_t>(ids.size()) * none);
  return n < ids.size() ? ids[n] : kNoItemUid;
}

void FillRegister(CKVAccountList& data, CKVAccount& account, const std::vector<ItemUid>& categories,
                  const std::vector<ItemUid>& classes, Sequence& random) {
  for (int i = 0; i < kTransactionsPerAccount; ++i) {
    auto* t = new CTransaction();
    ItemUid id;
    ItemUid::Generate(id);
    t->SetId(id);
    t->SetDate(Day(i / 10));
    const bool debit = random.Next(10) != 0;
    t->SetTypeId(debit ? kWithdrawalTypeUid : kDepositTypeUid);
    const std::int64_t amount = 100 + random.Next(50000);
    t->SetAmount(amount);
    t->SetPayee(PayeeName(random.Next(kPayees)).c_str());
    t->SetClassId(Pick(classes, random, 2));
    const std::uint32_t kind = random.Next(20);
    if (kind < 2) {
      CSplitArray lines;
      for (int line = 0; line < 3; ++line) {
        lines[line].category = categories[random.Next(static_cast<std::uint32_t>(categories.size()))];
        lines[line].classId = Pick(classes, random, 2);
        lines[line].amount = amount / 4;
      }
      t->SetCategoryId(kSplitItemUid);
      t->SetSplits(lines);
    } else if (kind == 2) {
      t->SetCategoryId(data.GetAccount(static_cast<int>(random.Next(kAccounts)))->GetId());
    } else if (kind != 3) {
      t->SetCategoryId(categories[random.Next(static_cast<std::uint32_t>(categories.size()))]);
    }
    account.GetRegister().Add(t);
  }
  account.RecalcBalances();
}

// Writes the data folder; false when it could not.
bool WriteDataFolder() {
  {
    CKVAccountList data;
    if (data.Open(kFolder) != 0) return false;
    while (data.GetCount() > 0) data.RetireAccount(0);
    CCurrencyList* currencies = nullptr;
    data.GetCurrencyList(&currencies);
    if (CCurrencyItem* euro = currencies->FindById(2)) euro->SetRate(1.25);
    const std::vector<ItemUid> categories = AddCategories(data);
    AddPayees(data);
    const std::vector<ItemUid> classes = AddClasses(data);
    for (int i = 0; i < kAccounts; ++i) {
      auto* account = new CKVAccount(&data);
      char name[16];
      std::snprintf(name, sizeof name, "Account %02d", i);
      account->SetName(name);
      account->SetCurrencyId(i % 5 == 4 ? 2 : 1);
      data.AddAccount(account);
    }
    Sequence random;
    for (int i = 0; i < kAccounts; ++i) FillRegister(data, *data.GetAccount(i), categories, classes, random);
    return data.SaveAll() == 0;
  }
}

// Has a child process write the data folder once for the whole run; false
// when it could not.
bool MakeDataFolder() {
  static const bool made = [] {
    std::string output;
    return bench::RunThisProgram({"--write-data"}, output);
  }();
  return made;
}

platform::test::ScopedDeviceRoot& DeviceRoot() {
  static platform::test::ScopedDeviceRoot root;
  return root;
}

// The data folder written; the benchmark marked failed when it could not be.
bool Prepare(benchmark::State& state) {
  DeviceRoot();
  koravel::RegisterStringTable();
  if (MakeDataFolder()) return true;
  state.SkipWithError("cannot write the data folder");
  return false;
}

// Wall-clock time, with the CPU of every thread of the process.
void TimedAsTheOthers(benchmark::internal::Benchmark* run) {
  run->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();
}

// 0 payee, 1 category, 2 class.
void EachReportType(benchmark::internal::Benchmark* run) {
  TimedAsTheOthers(run->Arg(0)->Arg(1)->Arg(2));
}

// One iteration: the data folder opened, every list and account read, and
// the image memory the load kept let go, as the model's load does; the
// data set is freed with the timing paused, so the next open reuses its
// memory.
void BM_OpenDataSetAgain(benchmark::State& state) {
  if (!Prepare(state)) return;
  for (auto _ : state) {
    auto data = std::make_unique<CKVAccountList>();
    if (data->Open(kFolder) != 0 || data->GetCount() != kAccounts) {
      state.SkipWithError("cannot open the data folder");
      break;
    }
    CKVArchive::ReleaseSpareImage();
    state.PauseTiming();
    data.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenDataSetAgain)->Apply(TimedAsTheOthers);

// The report of `type` over all dates, every row shown.
void DefineAllDates(CKVReportList& report, std::uint8_t type) {
  ReportDefinition definition{};
  definition.type = type;
  definition.datePreset = 8;
  definition.showEmpty = 1;
  definition.start = 0;
  definition.end = 0xFFFFFFFFu;
  report.SetDefinition(definition);
  report.SetFilterOptions(0, 0);
}

// The bench data opened, with a report of all dates of one type; the
// benchmark marked failed unless `ready`.
struct OpenReport {
  OpenReport(benchmark::State& state, std::uint8_t type) {
    ready = Prepare(state) && data.Open(kFolder) == 0 && data.GetCount() == kAccounts;
    CKVArchive::ReleaseSpareImage();
    if (!ready) {
      state.SkipWithError("cannot open the data folder");
      return;
    }
    DefineAllDates(report, type);
  }

  CKVAccountList data;
  CKVReportList report{&data};
  bool ready = false;
};

// One iteration: the report of type range(0) computed again over the open
// data: its rows, totals and member counts. The category report's "Total"
// rows take their members with it; the payee and class reports lay their
// rows' members out when one row's are first read
// (BM_ReportAgainThenDetails).
void BM_ReportAgain(benchmark::State& state) {
  OpenReport open(state, static_cast<std::uint8_t>(state.range(0)));
  if (!open.ready) return;
  for (auto _ : state) {
    if (open.report.Compute() != 0) {
      state.SkipWithError("the report failed");
      break;
    }
  }
  state.counters["rows"] = open.report.GetCount();
}
BENCHMARK(BM_ReportAgain)->Apply(EachReportType);

// One iteration: the report computed again as in BM_ReportAgain, then the
// members of its middle row read, as the details of a row show them.
void BM_ReportAgainThenDetails(benchmark::State& state) {
  OpenReport open(state, static_cast<std::uint8_t>(state.range(0)));
  if (!open.ready) return;
  CKVReportList& report = open.report;
  for (auto _ : state) {
    if (report.Compute() != 0 || report.GetCount() == 0) {
      state.SkipWithError("the report failed");
      break;
    }
    benchmark::DoNotOptimize(report.GetRow(report.GetCount() / 2)->GetMembers().data());
  }
}
BENCHMARK(BM_ReportAgainThenDetails)->Apply(EachReportType);

using Clock = std::chrono::steady_clock;

// In a child process: the data folder opened as the model's load does
// (its report list made with it), then the first report of `type` with
// its middle row's members read. Prints the two times in nanoseconds;
// false when either failed.
bool TimeFirstReport(std::uint8_t type) {
  const Clock::time_point start = Clock::now();
  auto data = std::make_unique<CKVAccountList>();
  if (data->Open(kFolder) != 0 || data->GetCount() != kAccounts) return false;
  CKVReportList report{data.get()};
  CKVArchive::ReleaseSpareImage();
  const Clock::time_point opened = Clock::now();
  DefineAllDates(report, type);
  if (report.Compute() != 0 || report.GetCount() == 0) return false;
  benchmark::DoNotOptimize(report.GetRow(report.GetCount() / 2)->GetMembers().data());
  const Clock::time_point done = Clock::now();
  const auto nanoseconds = [](Clock::duration d) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
  };
  std::printf("%lld %lld\n", nanoseconds(opened - start), nanoseconds(done - opened));
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One iteration: a fresh process opens the data folder and computes its
// first report of type range(0) with the first details read; the time is
// that report's (wall clock), beside the open in the same process. The
// counters are medians over the iterations.
void BM_FirstReportInNewProcess(benchmark::State& state) {
  if (!Prepare(state)) return;
  const std::string type = std::to_string(state.range(0));
  std::vector<double> opens;
  std::vector<double> reports;
  std::vector<double> ratios;
  for (auto _ : state) {
    std::string output;
    long long openNs = 0;
    long long reportNs = 0;
    if (!bench::RunThisProgram({"--first-report", type}, output) ||
        std::sscanf(output.c_str(), "%lld %lld", &openNs, &reportNs) != 2 || openNs <= 0) {
      state.SkipWithError("the child could not open the data folder or compute the report");
      return;
    }
    state.SetIterationTime(static_cast<double>(reportNs) * 1e-9);
    opens.push_back(static_cast<double>(openNs) * 1e-6);
    reports.push_back(static_cast<double>(reportNs) * 1e-6);
    ratios.push_back(static_cast<double>(reportNs) / static_cast<double>(openNs));
  }
  state.counters["open_ms"] = Median(opens);
  state.counters["report_ms"] = Median(reports);
  state.counters["report_to_open"] = Median(ratios);
}
BENCHMARK(BM_FirstReportInNewProcess)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--write-data") == 0) {
    koravel::RegisterStringTable();
    return WriteDataFolder() ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--first-report") == 0) {
    koravel::RegisterStringTable();
    return TimeFirstReport(static_cast<std::uint8_t>(std::atoi(argv[2]))) ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
