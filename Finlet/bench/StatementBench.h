// What the statement benchmarks share: generated bank statements in files,
// whole child processes
// timed against `onsgmls -s` on the same body, and the peak memory of one
// parse measured in a child.
//
// The statements are generated piece by piece into files (statement-<n>.ofx
// whole, statement-<n>.sgml without the header block) in a temporary
// folder, or in FINLET_BENCH_DUMP=<folder> to keep them. No block of a
// statement's size passes through the heap, which would raise glibc's
// dynamic mmap and trim thresholds and so change how every later parse
// uses the heap.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Finlet.h"
#include "OfxDtd.h"
#include "StatementParseFile.h"
#include "platform/test_hooks.h"

namespace bench {

inline constexpr char kStatementHeader[] =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
    "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";

inline constexpr char kStatementBodyStart[] =
    "<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n"
    "</STATUS>\r\n<DTSERVER>20240301120000\r\n<LANGUAGE>ENG\r\n</SONRS>\r\n"
    "</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n"
    "<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<STMTRS>\r\n<CURDEF>USD\r\n"
    "<BANKACCTFROM>\r\n<BANKID>121000248\r\n<ACCTID>987654321\r\n<ACCTTYPE>CHECKING\r\n"
    "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20200101\r\n<DTEND>20240229\r\n";

inline constexpr char kStatementBodyEnd[] =
    "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1234.56\r\n<DTASOF>20240229\r\n"
    "</LEDGERBAL>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";

// How many payees the generated transactions take in turn.
inline constexpr int kStatementPayees = 500;

// Hands the statement's text to `write(bytes, length)` in pieces of at
// most one transaction; false when a write fails. The transactions take
// `payees` payee names in turn.
template <typename Write>
bool GenerateStatement(int transactions, bool withHeader, Write&& write, int payees = kStatementPayees) {
  if (withHeader && !write(kStatementHeader, sizeof kStatementHeader - 1)) return false;
  if (!write(kStatementBodyStart, sizeof kStatementBodyStart - 1)) return false;
  char entry[512];
  for (int i = 0; i < transactions; ++i) {
    const bool check = i % 7 == 0;
    const int length = std::snprintf(
        entry, sizeof entry,
        "<STMTTRN>\r\n<TRNTYPE>%s\r\n<DTPOSTED>2023%02d%02d120000.000[-5:EST]\r\n"
        "<TRNAMT>%s%d.%02d\r\n<FITID>%010d\r\n%s<NAME>Payee number %d &amp; Co\r\n"
        "<MEMO>Memo text for entry %d\r\n</STMTTRN>\r\n",
        check ? "CHECK" : (i % 3 ? "DEBIT" : "CREDIT"), 1 + i % 12, 1 + i % 28, i % 3 ? "-" : "",
        i % 1000, i % 100, i, check ? "<CHECKNUM>1001\r\n" : "", i % payees, i);
    if (!write(entry, static_cast<std::size_t>(length))) return false;
  }
  return write(kStatementBodyEnd, sizeof kStatementBodyEnd - 1);
}

inline bool WriteStatementFile(const std::string& path, int transactions, bool withHeader,
                               int payees = kStatementPayees) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = GenerateStatement(
      transactions, withHeader,
      [out](const char* bytes, std::size_t length) { return std::fwrite(bytes, 1, length, out) == length; }, payees);
  return std::fclose(out) == 0 && written;
}

// The folder of the generated statements: FINLET_BENCH_DUMP, or a
// temporary one removed with what it holds at the end.
class StatementFolder {
 public:
  StatementFolder() {
    if (const char* kept = std::getenv("FINLET_BENCH_DUMP")) {
      path_ = kept;
      return;
    }
    char folderTemplate[] = "/tmp/finlet-bench-XXXXXX";
    if (const char* made = mkdtemp(folderTemplate)) {
      path_ = made;
      temporary_ = true;
    }
  }
  // A process that read a statement through the platform's files made
  // the folder its device root, with the root's folders in it.
  ~StatementFolder() {
    if (!temporary_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  StatementFolder(const StatementFolder&) = delete;
  StatementFolder& operator=(const StatementFolder&) = delete;

  // The file of a statement with that many transactions, written on first
  // use; empty when it cannot be written.
  const std::string& File(int transactions, bool withHeader, int payees = kStatementPayees) {
    std::string& file = (withHeader ? whole_ : bodies_)[{transactions, payees}];
    if (file.empty() && !path_.empty()) {
      const std::string payeesPart = payees == kStatementPayees ? "" : "-payees-" + std::to_string(payees);
      const std::string path =
          path_ + "/statement-" + std::to_string(transactions) + payeesPart + (withHeader ? ".ofx" : ".sgml");
      if (WriteStatementFile(path, transactions, withHeader, payees)) {
        file = path;
      }
    }
    return file;
  }

 private:
  std::string path_;
  bool temporary_ = false;
  // By transactions and payees.
  std::map<std::pair<int, int>, std::string> whole_;
  std::map<std::pair<int, int>, std::string> bodies_;
};

inline StatementFolder& Statements() {
  static StatementFolder folder;
  return folder;
}

// A finished child process: its exit code (-1 when it did not start or
// exit), its standard output, its wall and processor (user and system)
// times and its peak resident memory.
struct ChildRun {
  int exitCode = -1;
  std::string output;
  double seconds = 0;
  double cpuSeconds = 0;
  double peakBytes = 0;
};

inline double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

inline double MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Starts the program (found on PATH when it names no folder) with its
// standard error discarded and waits for it.
inline ChildRun RunProcess(std::vector<std::string> arguments) {
  ChildRun run;
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const double start = MonotonicNow();
  const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  char buffer[256];
  for (ssize_t got; started == 0 && (got = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (got > 0) run.output.append(buffer, static_cast<std::size_t>(got));
    else if (errno != EINTR) break;
  }
  ::close(out[0]);
  if (started != 0) return run;
  int status = 0;
  rusage usage{};
  while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.seconds = MonotonicNow() - start;
  run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A program built beside this benchmark.
inline std::string ProgramBeside(const char* name) {
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "";
  std::string path(self, static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/') + 1) + name;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One iteration: a fresh process of the parse program (built beside this
// benchmark) reads the whole statement file of range(0) transactions, then
// a fresh `onsgmls -s` process validates the same body against the OFX
// DTD. The time reported is the parse process's wall time; the counters
// give the medians of both processes' wall and processor times, the
// medians of the pairwise ratios parse/onsgmls and the parse process's
// peak resident memory per byte of the file.
inline void TimeParseProcessAgainstOnsgmls(benchmark::State& state, const char* program) {
  const int transactions = static_cast<int>(state.range(0));
  const std::string dtdFolder = OfxDtdFolder();
  const std::string& whole = Statements().File(transactions, true);
  const std::string& body = Statements().File(transactions, false);
  if (dtdFolder.empty()) {
    state.SkipWithError("the OFX DTD is not installed (package libofx7)");
    return;
  }
  if (whole.empty() || body.empty()) {
    state.SkipWithError("cannot write the statement files");
    return;
  }
  const std::vector<std::string> parse{ProgramBeside(program), whole};
  const std::vector<std::string> onsgmls{"onsgmls", "-s", dtdFolder + "/opensp.dcl", dtdFolder + "/ofx160.dtd", body};
  // The set-up's results: every transaction read, the body valid.
  const ChildRun firstParse = RunProcess(parse);
  const ChildRun firstOnsgmls = RunProcess(onsgmls);
  if (firstParse.exitCode != 0 || std::atoi(firstParse.output.c_str()) != transactions) {
    state.SkipWithError("the parse program did not read every transaction");
    return;
  }
  if (firstOnsgmls.exitCode < 0) {
    state.SkipWithError("onsgmls is not installed (package opensp)");
    return;
  }
  if (firstOnsgmls.exitCode != 0) {
    state.SkipWithError("the statement is not valid against the OFX DTD");
    return;
  }
  std::vector<double> parseSeconds, onsgmlsSeconds, ratios, parseCpu, onsgmlsCpu, cpuRatios;
  double peakBytes = 0;
  for (auto _ : state) {
    const ChildRun parsed = RunProcess(parse);
    const ChildRun validated = RunProcess(onsgmls);
    if (parsed.exitCode != 0 || validated.exitCode != 0) {
      state.SkipWithError("a child process failed");
      return;
    }
    state.SetIterationTime(parsed.seconds);
    parseSeconds.push_back(parsed.seconds);
    onsgmlsSeconds.push_back(validated.seconds);
    ratios.push_back(parsed.seconds / validated.seconds);
    parseCpu.push_back(parsed.cpuSeconds);
    onsgmlsCpu.push_back(validated.cpuSeconds);
    if (validated.cpuSeconds > 0) cpuRatios.push_back(parsed.cpuSeconds / validated.cpuSeconds);
    peakBytes = std::max(peakBytes, parsed.peakBytes);
  }
  struct stat status {};
  const double fileBytes = ::stat(whole.c_str(), &status) == 0 ? static_cast<double>(status.st_size) : 0;
  state.counters["parse_ms"] = Median(parseSeconds) * 1e3;
  state.counters["onsgmls_ms"] = Median(onsgmlsSeconds) * 1e3;
  state.counters["parse_per_onsgmls"] = Median(ratios);
  state.counters["parse_cpu_ms"] = Median(parseCpu) * 1e3;
  state.counters["onsgmls_cpu_ms"] = Median(onsgmlsCpu) * 1e3;
  if (!cpuRatios.empty()) state.counters["parse_cpu_per_onsgmls_cpu"] = Median(cpuRatios);
  state.counters["file_MB"] = fileBytes / 1e6;
  state.counters["parse_peak_rss_per_file_byte"] = fileBytes > 0 ? peakBytes / fileBytes : 0;
}

// A field of /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 when unread.
inline std::size_t StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(field) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, prefix.size(), prefix) == 0) return std::strtoull(line.c_str() + prefix.size(), nullptr, 10) * 1024;
  return 0;
}

// The option that makes a peak benchmark's program a child measuring one
// parse: `PROGRAM --peak-of TRANSACTIONS`.
inline constexpr char kPeakOfOption[] = "--peak-of";

// In a child: the statement written to a temporary file as the transport
// leaves it, then parsed into a new handler; prints the bytes the parse's
// peak held above the memory before it and the file's size.
template <typename Handler>
int PeakOfParse(int transactions) {
  platform::test::ScopedDeviceRoot root;
  std::unique_ptr<Win32LargeStream> stream(Win32LargeStream::Create());
  std::size_t fileBytes = 0;
  const bool written = stream && GenerateStatement(transactions, true, [&](const char* bytes, std::size_t length) {
    fileBytes += length;
    return stream->Write(bytes, static_cast<unsigned>(length));
  });
  if (!written) return 1;
  stream->Seek(0);
  // Restarts the high-water mark from what the process holds now.
  std::ofstream("/proc/self/clear_refs") << "5";
  const std::size_t before = StatusBytes("VmRSS");
  {
    Handler handler;
    CFinlet client;
    if (!client.GetStatement(*stream, handler) || client.Error() != 0) return 1;
  }
  const std::size_t peak = StatusBytes("VmHWM");
  if (before == 0 || peak < before) return 1;
  std::printf("%zu %zu\n", peak - before, fileBytes);
  return 0;
}

// One iteration: this program started again as a child that measures one
// parse of a statement of range(0) transactions (see PeakOfParse); the
// counters give its peak memory above the process's memory before it, per
// byte of the file.
inline void MeasurePeakOfParseInChild(benchmark::State& state) {
  double peak = 0;
  double file = 0;
  for (auto _ : state) {
    std::string answer;
    if (!RunThisProgram({kPeakOfOption, std::to_string(state.range(0))}, answer) ||
        std::sscanf(answer.c_str(), "%lf %lf", &peak, &file) != 2) {
      state.SkipWithError("the child process failed");
      return;
    }
  }
  state.counters["file_MB"] = file / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["peak_per_file_byte"] = file > 0 ? peak / file : 0;
}

// The main of a peak benchmark's program: the child's measure when asked
// for, else the benchmarks.
template <typename Handler>
int PeakBenchmarkMain(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kPeakOfOption) == 0) return PeakOfParse<Handler>(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
