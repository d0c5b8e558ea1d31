// Start-up, as a person meets it: each iteration starts a fresh process.
//
// An empty statement (no transactions) parsed by a program on the OFX
// library alone, beside OpenSP's `onsgmls -s` validating the same body
// against the OFX DTD (packages opensp and libofx7). Goal: the parse at
// most onsgmls's time.
//
// Koravel's first start, headless on a new, empty device root, until it is
// ready, beside the start and end of an empty program linked against the
// same shared libraries, the loader's own cost. The control socket's
// "ready" answers once the program has stayed idle kIdleSettleMs, so it
// went idle that long before the answer: that is when its first screen
// stands and it takes input, while the default accounts' files may still
// be committed beside it. Goal: at most twice the empty program.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "OfxDtd.h"
#include "platform/remote_control.h"
#include "platform/test_hooks.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char kHeader[] =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
    "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";
const char kEmptyBody[] =
    "<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n"
    "</STATUS>\r\n<DTSERVER>20240301120000\r\n<LANGUAGE>ENG\r\n</SONRS>\r\n"
    "</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n"
    "<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<STMTRS>\r\n<CURDEF>USD\r\n"
    "<BANKACCTFROM>\r\n<BANKID>121000248\r\n<ACCTID>987654321\r\n<ACCTTYPE>CHECKING\r\n"
    "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20200101\r\n<DTEND>20240229\r\n"
    "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1234.56\r\n<DTASOF>20240229\r\n"
    "</LEDGERBAL>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";

// The folder of this program, where the programs it starts are built.
std::string ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path().string(); }

// Starts the program (found on PATH when it has no slash) with the
// arguments and the variables added to this environment, its output
// thrown away; 0 when it could not be started.
pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& variables = {}) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> settings(variables);
  std::vector<char*> envp;
  for (std::string& setting : settings) envp.push_back(setting.data());
  for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int started = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return started == 0 ? child : 0;
}

// Its exit code, -1 when it did not exit.
int Reap(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Run(const std::string& program, const std::vector<std::string>& arguments) {
  const pid_t child = Start(program, arguments);
  return child == 0 ? -1 : Reap(child);
}

// The file names of the shared libraries the loader maps for the program.
std::set<std::string> LoadedLibraries(const std::string& program) {
  std::set<std::string> names;
  const std::string list = fs::temp_directory_path() / ("startup-bench-libs-" + std::to_string(getpid()));
  const std::string command = "LD_TRACE_LOADED_OBJECTS=1 '" + program + "' > '" + list + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return names;
  std::ifstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    names.insert(line.substr(start, line.find_first_of(" \t", start) - start));
  }
  std::remove(list.c_str());
  return names;
}

// A new temporary folder, removed with this.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "startup-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

bool WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  return static_cast<bool>(out);
}

// The empty statement whole (for the library) and its body (for onsgmls).
struct EmptyStatement {
  EmptyStatement()
      : whole(folder.Path() + "/statement.ofx"),
        body(folder.Path() + "/statement.sgml"),
        written(!folder.Path().empty() && WriteFile(whole, std::string(kHeader) + kEmptyBody) &&
                WriteFile(body, kEmptyBody)) {}
  TemporaryFolder folder;
  std::string whole;
  std::string body;
  bool written;
};

void TimeRuns(benchmark::State& state, const std::string& program, const std::vector<std::string>& arguments) {
  if (Run(program, arguments) != 0) {
    state.SkipWithError((program + " failed").c_str());
    return;
  }
  for (auto _ : state) {
    if (Run(program, arguments) != 0) {
      state.SkipWithError((program + " failed").c_str());
      break;
    }
  }
}

// One iteration: a process of the OFX library parses the empty statement.
void BM_EmptyStatementParseProcess(benchmark::State& state) {
  EmptyStatement statement;
  if (!statement.written) return state.SkipWithError("cannot write the statement");
  TimeRuns(state, ProgramFolder() + "/startup_statement_parse", {statement.whole});
}
BENCHMARK(BM_EmptyStatementParseProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// One iteration: an onsgmls process validates the empty statement's body.
void BM_OnsgmlsEmptyStatementProcess(benchmark::State& state) {
  EmptyStatement statement;
  const std::string dtd = bench::OfxDtdFolder();
  if (!statement.written) return state.SkipWithError("cannot write the statement");
  if (dtd.empty()) return state.SkipWithError("the OFX DTD is not installed (package libofx7)");
  TimeRuns(state, "onsgmls", {"-s", dtd + "/opensp.dcl", dtd + "/ofx160.dtd", statement.body});
}
BENCHMARK(BM_OnsgmlsEmptyStatementProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// Watches a folder for names made in it (inotify) until it goes out of
// scope; its close, which can wait several milliseconds for the kernel, is
// left out of the times taken while it watches.
class FolderWatch {
 public:
  explicit FolderWatch(const std::string& folder) : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
  }
  ~FolderWatch() {
    if (fd_ >= 0) close(fd_);
  }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  bool Works() const { return fd_ >= 0; }
  // Waits up to the milliseconds for a change and takes every one in.
  void AwaitChange(int milliseconds) const {
    pollfd wait{fd_, POLLIN, 0};
    if (poll(&wait, 1, milliseconds) > 0) {
      char events[4096];
      while (read(fd_, events, sizeof events) > 0) {
      }
    }
  }

 private:
  int fd_;
};

// Starts Koravel headless on `root` and waits until it answers "ready";
// its process id, 0 when it did not get there (it is ended then), and in
// `answered` when the answer came. Until its control socket is there this
// waits on the folder's changes, so that the wait takes no processor time
// from the start it measures.
pid_t StartKoravelUntilIdle(const std::string& root, Clock::time_point& answered) {
  const std::string run = root + "/run";
  mkdir(run.c_str(), 0755);
  const FolderWatch changes(run);
  const pid_t child = Start(ProgramFolder() + "/KoravelPPC", {},
                            {"KORAVEL_DEVICE_ROOT=" + root, "KORAVEL_DISPLAY=headless"});
  const std::string socket = run + "/ui-" + std::to_string(child) + ".sock";
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (child != 0 && Clock::now() < deadline) {
    struct stat info {};
    if (stat(socket.c_str(), &info) == 0) {
      platform::remote::Answer answer;
      if (platform::remote::SendCommand(static_cast<DWORD>(child), "ready", answer) && answer.ok) {
        answered = Clock::now();
        return child;
      }
      // Bound but not yet listening.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    } else if (changes.Works()) {
      changes.AwaitChange(5);
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (waitpid(child, nullptr, WNOHANG) == child) return 0;
  }
  if (child == 0) return 0;
  kill(child, SIGKILL);
  Reap(child);
  return 0;
}

// Runs the program and returns how long it took in seconds, -1 when it
// did not exit with 0.
double TimedRun(const std::string& program) {
  const auto start = Clock::now();
  if (Run(program, {}) != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Koravel's first start, headless on a new device root, until it went
// ready, in seconds; -1 when it did not get there. Its end (SIGTERM, the
// exit sequence and its save) and the root's removal are not timed, but it
// must exit with 0; `failure` names what went wrong.
double TimedFirstStart(const char*& failure) {
  TemporaryFolder root;
  if (root.Path().empty()) {
    failure = "no temporary folder";
    return -1;
  }
  // The control socket is looked for under the same root.
  platform::test::SetDeviceRoot(root.Path());
  const auto start = Clock::now();
  Clock::time_point idle;
  const pid_t child = StartKoravelUntilIdle(root.Path(), idle);
  if (child == 0) {
    failure = "Koravel did not become ready";
    return -1;
  }
  const auto settle = std::chrono::milliseconds(platform::remote::kIdleSettleMs);
  const double seconds = std::chrono::duration<double>(idle - settle - start).count();
  kill(child, SIGTERM);
  if (Reap(child) != 0) {
    failure = "Koravel did not end with 0";
    return -1;
  }
  return seconds;
}

// Starts of each kind one after another: the empty program is timed in
// blocks of its own, away from a Koravel exit's writes, which slow the
// start that follows them.
constexpr int kStartsPerBlock = 4;

// The empty program's block: one start untimed (what Koravel's exit left
// settles), then kStartsPerBlock timed; their seconds summed, -1 when one
// failed.
double TimedEmptyProgramBlock(const std::string& empty) {
  if (TimedRun(empty) < 0) return -1;
  double seconds = 0;
  for (int i = 0; i < kStartsPerBlock; ++i) {
    const double one = TimedRun(empty);
    if (one < 0) return -1;
    seconds += one;
  }
  return seconds;
}

// One iteration: Koravel's first start until ready (TimedFirstStart). After
// every kStartsPerBlock of them, untimed, a block of as many starts of the
// empty program, so that "over_empty_program" sets the two side by side
// under the same load: Koravel's mean time over the empty program's.
void BM_KoravelHeadlessFirstStartToIdle(benchmark::State& state) {
  const std::string empty = ProgramFolder() + "/startup_empty_program";
  double koravelSeconds = 0;
  int koravelStarts = 0;
  double emptySeconds = 0;
  int emptyStarts = 0;
  const auto emptyBlock = [&] {
    const double anchor = TimedEmptyProgramBlock(empty);
    if (anchor < 0) return false;
    emptySeconds += anchor;
    emptyStarts += kStartsPerBlock;
    return true;
  };
  for (auto _ : state) {
    const char* failure = nullptr;
    const double seconds = TimedFirstStart(failure);
    if (seconds < 0) {
      state.SkipWithError(failure);
      return;
    }
    state.SetIterationTime(seconds);
    koravelSeconds += seconds;
    if (++koravelStarts % kStartsPerBlock == 0 && !emptyBlock()) {
      state.SkipWithError("the empty program failed");
      return;
    }
  }
  if (koravelStarts % kStartsPerBlock != 0 && !emptyBlock()) return state.SkipWithError("the empty program failed");
  if (emptyStarts > 0 && koravelStarts > 0) {
    const double emptyMean = emptySeconds / emptyStarts;
    state.counters["empty_program_ms"] = emptyMean * 1000;
    state.counters["over_empty_program"] = koravelSeconds / koravelStarts / emptyMean;
  }
}
BENCHMARK(BM_KoravelHeadlessFirstStartToIdle)->Unit(benchmark::kMillisecond)->UseManualTime();

// One iteration: the empty program started and ended; it must map the
// shared libraries Koravel maps.
void BM_EmptyProgramOnKoravelLibraries(benchmark::State& state) {
  const std::string empty = ProgramFolder() + "/startup_empty_program";
  const std::set<std::string> emptyLibraries = LoadedLibraries(empty);
  if (emptyLibraries.empty() || emptyLibraries != LoadedLibraries(ProgramFolder() + "/KoravelPPC"))
    return state.SkipWithError("the empty program does not load Koravel's shared libraries");
  state.counters["libraries"] = static_cast<double>(emptyLibraries.size());
  TimeRuns(state, empty, {});
}
BENCHMARK(BM_EmptyProgramOnKoravelLibraries)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
