// A generated bank statement (see StatementBench.h) read by the FI entry
// into an account, as a download reads its answer: every transaction
// matched against the register and stored. Each iteration first times
// Finlet's parse of the same answer (every transaction handed to a
// counting handler), then the download into a fresh data set; the
// download is the manual time, `ratio` its multiple of the parse.
// Run on two cores: taskset -c 1,2 build/bin/statement_download_bench
//
// BM_DownloadAgainstParse: the register holds an entered transaction for
// every twelfth of the statement's, which the download matches. Goal at
// 60,000 transactions: ratio at most 3.
//
// BM_FullAccountRefusedAgainstParse: the register holds 10,000 entered
// transactions, so the statement does not fit: refused with the account
// full, before anything is made.
//
// BM_DownloadInNewProcessAgainstParse: as a person meets it, each a fresh
// process of this program: Finlet's parse of the answer, then its download
// into an empty account, each timed in its child; range(1) payees taken in
// turn (60,000: every payee new). Goal with every payee new: ratio at most
// 2.5.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "CFiItem.h"
#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "StatementBench.h"
#include "platform/test_hooks.h"

namespace {

constexpr char kAccountNumber[] = "987654321";

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The entered transaction that the generator's i-th statement transaction
// stands for.
CTransaction* EnteredFor(int i) {
  char date[40];
  std::snprintf(date, sizeof date, "2023%02d%02d120000.000[-5:EST]", 1 + i % 12, 1 + i % 28);
  auto* t = new CTransaction();
  t->SetDate(CFinlet::OfxDateTimeToPalmDateTime(date));
  t->SetAmount(static_cast<std::int64_t>(i % 1000) * 100 + i % 100);
  const bool debit = i % 3 != 0;
  t->SetTypeId(!debit ? kDepositTypeUid : (i % 7 == 0 ? kCheckTypeUid : kWithdrawalTypeUid));
  if (debit && i % 7 == 0) t->SetCheckNumber(1001);
  t->SetPayee("Entered");
  return t;
}

// A data set with one account of the statement's number holding `entered`
// transactions: for every `every`-th of the statement's.
struct DataSet {
  DataSet(int entered, int every) {
    account->SetBankId("121000248");
    account->SetAccountNumber(kAccountNumber);
    for (int i = 0; i < entered; ++i) account->InsertTransaction(EnteredFor(i * every));
  }
  platform::test::ScopedDeviceRoot root;
  CKVAccountList data;
  std::unique_ptr<CKVAccount> account = std::make_unique<CKVAccount>(&data);
  CKVTxnList downloads;
};

double TimeParse(benchmark::State& state, const std::string& answer) {
  bench::CountingHandler handler;
  ReadOnlyMemoryStream stream(answer.data(), static_cast<unsigned>(answer.size()));
  CFinlet client;
  const double start = bench::MonotonicNow();
  if (!client.GetStatement(stream, handler) || client.Error() != 0) state.SkipWithError("parse failed");
  return bench::MonotonicNow() - start;
}

// Times parse and download in turn; the download's result must be `expected`
// with the error `expectedError`.
void TimeDownload(benchmark::State& state, int entered, int every, int expected, int expectedError) {
  const std::string answer = ReadWhole(bench::Statements().File(static_cast<int>(state.range(0)), true));
  if (answer.empty()) {
    state.SkipWithError("no statement file");
    return;
  }
  double parseSeconds = 0;
  double downloadSeconds = 0;
  std::uint32_t matched = 0;
  for (auto _ : state) {
    parseSeconds += TimeParse(state, answer);
    auto data = std::make_unique<DataSet>(entered, every);
    CFiItem item(1, "Bank");
    ReadOnlyMemoryStream stream(answer.data(), static_cast<unsigned>(answer.size()));
    const double start = bench::MonotonicNow();
    const int result = item.ReadStatement(data->account.get(), stream, &data->downloads);
    const double seconds = bench::MonotonicNow() - start;
    if (result != expected || item.GetLastError() != expectedError) {
      state.SkipWithError(("download gave " + std::to_string(item.GetLastError())).c_str());
      break;
    }
    matched = data->account->GetMatchedCount();
    downloadSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["parse_ms"] = parseSeconds / n * 1e3;
  state.counters["ratio"] = parseSeconds > 0 ? downloadSeconds / parseSeconds : 0;
  state.counters["matched"] = matched;
}

void BM_DownloadAgainstParse(benchmark::State& state) {
  TimeDownload(state, static_cast<int>(state.range(0)) / 12, 12, 0, 0);
}
BENCHMARK(BM_DownloadAgainstParse)
    ->Arg(10000)
    ->Arg(60000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FullAccountRefusedAgainstParse(benchmark::State& state) {
  TimeDownload(state, 10000, 1, -1, CFiItem::kAccountFullStatement);
}
BENCHMARK(BM_FullAccountRefusedAgainstParse)->Arg(60000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// In a child: the answer's file read, then parsed by Finlet ("parse") or
// downloaded into an empty account ("download"); the seconds of that step
// on standard output, 0 when done.
int StepInThisProcess(const std::string& step, const std::string& file) {
  const std::string answer = ReadWhole(file);
  if (answer.empty()) return 1;
  ReadOnlyMemoryStream stream(answer.data(), static_cast<unsigned>(answer.size()));
  double seconds = 0;
  if (step == "parse") {
    bench::CountingHandler handler;
    CFinlet client;
    const double start = bench::MonotonicNow();
    if (!client.GetStatement(stream, handler) || client.Error() != 0) return 1;
    seconds = bench::MonotonicNow() - start;
  } else {
    DataSet data(0, 1);
    CFiItem item(1, "Bank");
    const double start = bench::MonotonicNow();
    if (item.ReadStatement(data.account.get(), stream, &data.downloads) != 0 || item.GetLastError() != 0) return 1;
    seconds = bench::MonotonicNow() - start;
  }
  std::printf("%.9f\n", seconds);
  return 0;
}

double StepInNewProcess(const char* step, const std::string& file) {
  std::string answer;
  if (!bench::RunThisProgram({"--in-new-process", step, file}, answer)) return -1;
  return std::strtod(answer.c_str(), nullptr);
}

void BM_DownloadInNewProcessAgainstParse(benchmark::State& state) {
  const std::string& file =
      bench::Statements().File(static_cast<int>(state.range(0)), true, static_cast<int>(state.range(1)));
  if (file.empty()) return state.SkipWithError("no statement file");
  double parseSeconds = 0;
  double downloadSeconds = 0;
  for (auto _ : state) {
    const double parse = StepInNewProcess("parse", file);
    const double download = StepInNewProcess("download", file);
    if (parse < 0 || download < 0) return state.SkipWithError("the child process failed");
    parseSeconds += parse;
    downloadSeconds += download;
    state.SetIterationTime(download);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["parse_ms"] = parseSeconds / n * 1e3;
  state.counters["ratio"] = parseSeconds > 0 ? downloadSeconds / parseSeconds : 0;
}
BENCHMARK(BM_DownloadInNewProcessAgainstParse)
    ->Args({60000, 60000})
    ->Args({60000, 50})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--in-new-process") == 0) return StepInThisProcess(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
