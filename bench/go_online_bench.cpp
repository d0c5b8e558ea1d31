// Go Online for one account as a person waits for it: in a fresh process of
// this program, the institution's directory data, its profile and the
// statement fetched from the local test servers over HTTPS, then matched
// and stored into an empty account. Each iteration runs, each in a child of
// its own, Finlet's parse of the statement answer, Go Online with that
// answer and Go Online with a 3-transaction answer of the same form; the
// manual time is Go Online net of the small run (the connections, the
// directory and the profile), `ratio` that net time's multiple of the
// parse, `whole_ratio` the whole Go Online's.
// Run on two cores: taskset -c 1,2 build/bin/go_online_bench
//
// BM_GoOnlineInNewProcessAgainstParse: range(0) transactions, range(1)
// payees taken in turn (60,000: every payee new). Goal at 60,000 with
// every payee new: ratio at most 3.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "CFiItem.h"
#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "CKVProgress.h"
#include "CKVRegistry.h"
#include "ChildProcess.h"
#include "FidbTestServer.h"
#include "OfxTestServer.h"
#include "StatementBench.h"
#include "StatementParseInProcess.h"
#include "platform/inet.h"
#include "platform/test_hooks.h"

namespace {

using finlet::test::OfxTestServer;

constexpr std::uint32_t kBankUid = 12;
constexpr int kSmallRun = 3;

// The servers of one institution whose statement answer is `statement`.
struct Institution {
  explicit Institution(const std::string& statement) {
    fidb.SetItemAnswer("<KVFI><INFORS1><UID>" + std::to_string(kBankUid) + "<VER>3<URL>" + ofx.Url() +
                       "<ORG>BANK<FID>1001</INFORS1></KVFI>");
    std::string profile = OfxTestServer::Exchange("profile.ofx");
    const std::string placeholder = "https://127.0.0.1/ofx";
    const std::size_t at = profile.find(placeholder);
    if (at != std::string::npos) profile.replace(at, placeholder.size(), ofx.Url());
    ofx.SetBody(OfxTestServer::Kind::kProfile, profile);
    ofx.SetBody(OfxTestServer::Kind::kStatement, statement);
  }
  bool Ok() { return fidb.Http().Ok() && ofx.Http().Ok() && !ofx.Url().empty(); }

  finlet::test::FidbTestServer fidb{true};
  OfxTestServer ofx{true};
};

class CountingProgress : public CKVProgress {
 public:
  void Step(uint16_t) override { ++steps; }
  bool TakeCancelFlag() override { return false; }
  int steps = 0;
};

bool PointDirectoryAt(const std::string& url) {
  CKVRegistry settings;
  return settings.Create(HKEY_CURRENT_USER, u"Software\\Quillon\\Koravel HandHeld") &&
         settings.SetString(u"Fidb Server", platform::Utf8ToUtf16(url));
}

// In a child: Go Online for the statement's account through the directory
// at `fidbUrl`; the seconds it took on standard output, 0 when every
// transaction of the answer (`expected`) was stored.
int GoOnlineInThisProcess(const std::string& fidbUrl, int expected) {
  platform::test::ScopedDeviceRoot root;
  if (!PointDirectoryAt(fidbUrl)) return 1;
  CKVAccountList data;
  CKVAccount account(&data);
  account.SetType(0);
  account.SetCustomerId("user");
  account.SetBankId("121000248");
  account.SetAccountNumber("987654321");
  account.SetFiId(kBankUid);
  account.SetOnline(true);
  CKVTxnList downloads;
  CFiItem bank(kBankUid, "Bank");
  CountingProgress progress;
  const double start = bench::MonotonicNow();
  const int result = bank.GetStatement(&progress, &account, "pa55word", &downloads);
  const double seconds = bench::MonotonicNow() - start;
  if (result != 0 || account.GetTransactionCount(0) != expected) {
    std::fprintf(stderr, "Go Online gave %d (%d: %s), %d transactions\n", result, bank.GetLastError(),
                 bank.GetLastErrorMessage(), account.GetTransactionCount(0));
    return 1;
  }
  std::printf("%.9f\n", seconds);
  return 0;
}

double SecondsInNewProcess(std::vector<std::string> arguments) {
  std::string answer;
  if (!bench::RunThisProgram(std::move(arguments), answer)) return -1;
  return std::strtod(answer.c_str(), nullptr);
}

// The servers are always reached directly, and their certificate trusted.
void UseLocalServers() {
  setenv("no_proxy", "127.0.0.1", 1);
  setenv("KORAVEL_CA_FILE", (platform::test::LocalHttpServer::CertificateFolder() + "/ca.pem").c_str(), 1);
}

void BM_GoOnlineInNewProcessAgainstParse(benchmark::State& state) {
  const int transactions = static_cast<int>(state.range(0));
  const int payees = static_cast<int>(state.range(1));
  const std::string& file = bench::Statements().File(transactions, true, payees);
  const std::string& smallFile = bench::Statements().File(kSmallRun, true, payees);
  if (file.empty() || smallFile.empty()) return state.SkipWithError("no statement file");
  UseLocalServers();
  Institution institution(bench::ReadWholeFile(file));
  Institution small(bench::ReadWholeFile(smallFile));
  if (!institution.Ok() || !small.Ok()) return state.SkipWithError("the servers did not start");
  double parseSeconds = 0;
  double wholeSeconds = 0;
  double netSeconds = 0;
  for (auto _ : state) {
    const double parse = SecondsInNewProcess({"--parse", file});
    const double whole =
        SecondsInNewProcess({"--go-online", institution.fidb.Url(), std::to_string(transactions)});
    const double fixed = SecondsInNewProcess({"--go-online", small.fidb.Url(), std::to_string(kSmallRun)});
    if (parse < 0 || whole < 0 || fixed < 0) return state.SkipWithError("the child process failed");
    parseSeconds += parse;
    wholeSeconds += whole;
    netSeconds += whole - fixed;
    state.SetIterationTime(whole - fixed);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["parse_ms"] = parseSeconds / n * 1e3;
  state.counters["whole_ms"] = wholeSeconds / n * 1e3;
  state.counters["ratio"] = parseSeconds > 0 ? netSeconds / parseSeconds : 0;
  state.counters["whole_ratio"] = parseSeconds > 0 ? wholeSeconds / parseSeconds : 0;
}
BENCHMARK(BM_GoOnlineInNewProcessAgainstParse)
    ->Args({60000, 60000})
    ->Args({60000, 50})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--parse") == 0) return bench::ParseFileInThisProcess(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--go-online") == 0) return GoOnlineInThisProcess(argv[2], std::atoi(argv[3]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
