// Parses generated bank statements from a stream and walks every
// transaction through OnTransaction.
//
// FINLET_BENCH_DUMP=<folder> also writes the generated statements there
// (statement-<n>.ofx whole, statement-<n>.sgml without the header block) for
// side-by-side runs of other tools.
//
// BM_StatementPeakMemory measures, in a child process, the memory a parse
// of a statement downloaded into a temporary file takes at its peak.
//
// BM_OnsgmlsBeside validates the same body with OpenSP's `onsgmls -s`
// against the OFX DTD, when onsgmls (package opensp) and the DTD (package
// libofx7) are installed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "OfxDtd.h"
#include "Finlet.h"
#include "model/DownloadedTransactionTexts.h"
#include "platform/test_hooks.h"

namespace {

const char kHeader[] =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
    "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";

std::string Body(int transactions) {
  std::string text =
      "<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n"
      "</STATUS>\r\n<DTSERVER>20240301120000\r\n<LANGUAGE>ENG\r\n</SONRS>\r\n"
      "</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n"
      "<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<STMTRS>\r\n<CURDEF>USD\r\n"
      "<BANKACCTFROM>\r\n<BANKID>121000248\r\n<ACCTID>987654321\r\n<ACCTTYPE>CHECKING\r\n"
      "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20200101\r\n<DTEND>20240229\r\n";
  char entry[512];
  for (int i = 0; i < transactions; ++i) {
    const bool check = i % 7 == 0;
    std::snprintf(entry, sizeof entry,
                  "<STMTTRN>\r\n<TRNTYPE>%s\r\n<DTPOSTED>2023%02d%02d120000.000[-5:EST]\r\n"
                  "<TRNAMT>%s%d.%02d\r\n<FITID>%010d\r\n%s<NAME>Payee number %d &amp; Co\r\n"
                  "<MEMO>Memo text for entry %d\r\n</STMTTRN>\r\n",
                  check ? "CHECK" : (i % 3 ? "DEBIT" : "CREDIT"), 1 + i % 12, 1 + i % 28,
                  i % 3 ? "-" : "", i % 1000, i % 100, i,
                  check ? "<CHECKNUM>1001\r\n" : "", i % 500, i);
    text += entry;
  }
  text +=
      "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1234.56\r\n<DTASOF>20240229\r\n"
      "</LEDGERBAL>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
  return text;
}

const std::string& Statement(int transactions) {
  static std::map<int, std::string> statements;
  std::string& text = statements[transactions];
  if (text.empty()) {
    const std::string body = Body(transactions);
    text = kHeader + body;
    if (const char* folder = std::getenv("FINLET_BENCH_DUMP")) {
      for (const auto& [suffix, content] :
           {std::pair<std::string, const std::string*>{".ofx", &text}, {".sgml", &body}}) {
        const std::string path =
            std::string(folder) + "/statement-" + std::to_string(transactions) + suffix;
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
          std::fwrite(content->data(), 1, content->size(), out);
          std::fclose(out);
        }
      }
    }
  }
  return text;
}

class CountingHandler : public CFinlet::MGetStatementEventHandler {
 public:
  long transactions = 0;
  size_t heapAtEnd = 0;

  bool OnProgress(unsigned short) override { return true; }
  int OnAccount(const char*) override { return 0; }
  int OnTransaction(const char* date, const char* amount, const char*, const char*,
                    const char* payee, const char*, const char* fitId) override {
    benchmark::DoNotOptimize(date);
    benchmark::DoNotOptimize(amount);
    benchmark::DoNotOptimize(payee);
    benchmark::DoNotOptimize(fitId);
    ++transactions;
    return 0;
  }
  int OnEndDate(const char*) override {
    // The whole tree is alive here: the walk's peak.
    heapAtEnd = mallinfo2().uordblks;
    return 0;
  }
  int OnLedgerBalance(const char*) override { return 0; }
};

// Keeps the texts of every transaction as the program's import does until
// the whole statement has been read.
class KeepingHandler : public CountingHandler {
 public:
  std::vector<DownloadedTransactionTexts> kept;

  int OnTransaction(const char* date, const char* amount, const char* type, const char* checkNumber,
                    const char* payee, const char* memo, const char* fitId) override {
    kept.emplace_back(date, amount, type, checkNumber, payee, memo, fitId);
    return CountingHandler::OnTransaction(date, amount, type, checkNumber, payee, memo, fitId);
  }
};

void Report(benchmark::State& state, const std::string& text, const CountingHandler& handler,
            size_t heapBefore) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["transactions"] = static_cast<double>(handler.transactions);
  state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["tree_heap_per_file_byte"] =
      static_cast<double>(handler.heapAtEnd - heapBefore) / static_cast<double>(text.size());
}

// One iteration: a new client parses the whole statement from memory and
// hands every transaction to the handler.
void BM_StatementFromMemoryStream(benchmark::State& state) {
  const std::string& text = Statement(static_cast<int>(state.range(0)));
  CountingHandler handler;
  size_t heapBefore = 0;
  for (auto _ : state) {
    handler.transactions = 0;
    heapBefore = mallinfo2().uordblks;
    ReadOnlyMemoryStream stream(text.data(), static_cast<unsigned>(text.size()));
    CFinlet client;
    if (!client.GetStatement(stream, handler) || client.Error() != 0) {
      state.SkipWithError("statement failed");
      break;
    }
  }
  Report(state, text, handler, heapBefore);
}
BENCHMARK(BM_StatementFromMemoryStream)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The answer in a temporary file, as the transport leaves it. One
// iteration: the file rewound, then parsed whole by a new client.
void BM_StatementFromFileStream(benchmark::State& state) {
  static platform::test::ScopedDeviceRoot root;
  const std::string& text = Statement(static_cast<int>(state.range(0)));
  std::unique_ptr<Win32LargeStream> stream(Win32LargeStream::Create());
  if (!stream || !stream->Write(text.data(), static_cast<unsigned>(text.size()))) {
    state.SkipWithError("no temporary file");
    return;
  }
  CountingHandler handler;
  size_t heapBefore = 0;
  for (auto _ : state) {
    handler.transactions = 0;
    stream->Seek(0);
    heapBefore = mallinfo2().uordblks;
    CFinlet client;
    if (!client.GetStatement(*stream, handler) || client.Error() != 0) {
      state.SkipWithError("statement failed");
      break;
    }
  }
  Report(state, text, handler, heapBefore);
}
BENCHMARK(BM_StatementFromFileStream)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

bool WriteFile(const std::string& path, const std::string& content) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
  return std::fclose(out) == 0 && written;
}

// Runs `onsgmls -s` on the declaration, the DTD and the document read as
// one; its exit code, -1 when it cannot be started.
int RunOnsgmls(const std::string& dtdFolder, const std::string& document) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "onsgmls";
  char silent[] = "-s";
  std::string declaration = dtdFolder + "/opensp.dcl";
  std::string dtd = dtdFolder + "/ofx160.dtd";
  std::string path = document;
  char* arguments[] = {program, silent, declaration.data(), dtd.data(), path.data(), nullptr};
  pid_t child = 0;
  const int started = posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One iteration: one onsgmls process validating the statement's body
// against the OFX DTD, started and waited for.
void BM_OnsgmlsBeside(benchmark::State& state) {
  const int transactions = static_cast<int>(state.range(0));
  const std::string& text = Statement(transactions);
  const std::string dtdFolder = bench::OfxDtdFolder();
  if (dtdFolder.empty()) {
    state.SkipWithError("the OFX DTD is not installed (package libofx7)");
    return;
  }
  char folderTemplate[] = "/tmp/finlet-bench-XXXXXX";
  const char* folder = mkdtemp(folderTemplate);
  if (folder == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string document = std::string(folder) + "/statement.sgml";
  if (!WriteFile(document, text.substr(sizeof kHeader - 1))) {
    state.SkipWithError("cannot write the comparison file");
  } else if (const int first = RunOnsgmls(dtdFolder, document); first < 0) {
    state.SkipWithError("onsgmls is not installed (package opensp)");
  } else if (first != 0) {
    state.SkipWithError("the statement is not valid against the OFX DTD");
  } else {
    for (auto _ : state)
      if (RunOnsgmls(dtdFolder, document) != 0) state.SkipWithError("onsgmls failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  }
  std::remove(document.c_str());
  rmdir(folder);
}
BENCHMARK(BM_OnsgmlsBeside)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A field of /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 when unread.
std::size_t StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(field) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, prefix.size(), prefix) == 0) return std::strtoull(line.c_str() + prefix.size(), nullptr, 10) * 1024;
  return 0;
}

// In a child: the statement written to a temporary file as the transport
// leaves it, then parsed; prints the bytes the parse's peak held above the
// memory before it and the file's size.
int PeakOfParse(int transactions, bool keepTexts) {
  platform::test::ScopedDeviceRoot root;
  std::unique_ptr<Win32LargeStream> stream(Win32LargeStream::Create());
  std::size_t fileBytes = 0;
  {
    const std::string text = kHeader + Body(transactions);
    if (!stream || !stream->Write(text.data(), static_cast<unsigned>(text.size()))) return 1;
    fileBytes = text.size();
  }
  stream->Seek(0);
  // Restarts the high-water mark from what the process holds now.
  std::ofstream("/proc/self/clear_refs") << "5";
  const std::size_t before = StatusBytes("VmRSS");
  CountingHandler counting;
  KeepingHandler keeping;
  CountingHandler& handler = keepTexts ? keeping : counting;
  {
    CFinlet client;
    if (!client.GetStatement(*stream, handler) || client.Error() != 0) return 1;
  }
  const std::size_t peak = StatusBytes("VmHWM");
  if (before == 0 || peak < before) return 1;
  std::printf("%zu %zu\n", peak - before, fileBytes);
  return 0;
}

// Runs this program as a child that measures one parse; false when it fails.
bool PeakOfParseInChild(int transactions, bool keepTexts, double& peakBytes, double& fileBytes) {
  std::string answer;
  return bench::RunThisProgram({"--peak-of", std::to_string(transactions), keepTexts ? "keep" : "walk"}, answer) &&
         std::sscanf(answer.c_str(), "%lf %lf", &peakBytes, &fileBytes) == 2;
}

// One iteration: a new process writes the statement to a temporary file
// and parses it, walking every transaction (range(1) 0) or keeping the
// texts of each as the program's import does (1); the counters give the
// peak memory of the parse above the process's memory before it, per byte
// of the file. Goal: below 3 for the import.
void BM_StatementPeakMemory(benchmark::State& state) {
  double peak = 0;
  double file = 0;
  for (auto _ : state) {
    if (!PeakOfParseInChild(static_cast<int>(state.range(0)), state.range(1) != 0, peak, file)) {
      state.SkipWithError("the child process failed");
      return;
    }
  }
  state.counters["file_MB"] = file / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["peak_per_file_byte"] = file > 0 ? peak / file : 0;
}
BENCHMARK(BM_StatementPeakMemory)->Args({100000, 0})->Args({100000, 1})->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--peak-of") == 0)
    return PeakOfParse(std::atoi(argv[2]), std::strcmp(argv[3], "keep") == 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
