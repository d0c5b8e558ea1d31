// Loading and saving a data folder through the model, against reading and
// writing the same bytes with plain file calls (each written file synced,
// as the model's save does). The folder is 20 accounts with 200,000
// transactions, or, built with KORAVEL_BENCH_PERSON_FOLDER, a person's:
// one full account (65,535 transactions), 20,000 payees and 2,000
// scheduled items. The first load of a new process is a whole child
// process of this program, beside a whole child that reads the same files
// plainly. Exit is a whole Koravel process on the folder, timed from the
// tap on Exit to the process's end, beside the plain write of its bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "platform/kernel.h"
#include "platform/remote_control.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"

namespace {

#ifdef KORAVEL_BENCH_PERSON_FOLDER
constexpr int kAccounts = 1;
constexpr int kTransactionsPerAccount = 65535;
constexpr int kPayees = 20000;
constexpr int kScheduled = 2000;
#else
constexpr int kAccounts = 20;
constexpr int kTransactionsPerAccount = 10000;
constexpr int kPayees = 0;
constexpr int kScheduled = 0;
#endif
const std::string kFolder = "\\My Documents\\Quillon\\Koravel\\";

// A device root holding the data folder, made once for all benchmarks.
class DataFolder {
 public:
  static DataFolder& Get() {
    static DataFolder folder;
    return folder;
  }
  const std::string& HostFolder() const { return hostFolder_; }
  std::uintmax_t Bytes() const { return bytes_; }

 private:
  DataFolder() {
    koravel::RegisterStringTable();
    CKVAccountList data;
    data.Open(kFolder.c_str());
    for (int i = data.GetCount(false); i < kAccounts; ++i) {
      auto* account = new CKVAccount(&data);
      account->SetName(("Account " + std::to_string(i)).c_str());
      data.AddAccount(account);
    }
    std::uint32_t date = 3600000000u;
    for (int a = 0; a < kAccounts; ++a) {
      CKVAccount* account = data.GetAccount(a);
      for (int t = 0; t < kTransactionsPerAccount; ++t) {
        auto* transaction = new CTransaction();
        transaction->SetDate(date + t * 3600u);
        transaction->SetPayee(("Payee " + std::to_string(t % (kPayees > 0 ? kPayees : 300))).c_str());
        transaction->SetMemo("Groceries and other things");
        transaction->SetAmount(1000 + t);
        transaction->SetCheckNumber(static_cast<std::uint32_t>(t));
        account->GetRegister().Add(transaction);
      }
      account->RecalcBalances();
    }
    AddListItems(data);
    data.SaveAll();
    platform::DevicePathToHostPath(platform::Ansi1252ToUtf16(kFolder), hostFolder_);
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder_))
      bytes_ += entry.file_size();
  }

  static void AddListItems(CKVAccountList& data) {
    CKVPayeeList* payees = nullptr;
    data.GetPayeeList(&payees);
    for (int i = 0; i < kPayees; ++i) payees->Add(new CKVPayeeItem(("Payee " + std::to_string(i)).c_str()));
    CScheduledList* scheduled = nullptr;
    data.GetScheduledList(&scheduled);
    for (int i = 0; i < kScheduled; ++i) {
      auto* item = new CScheduledItem();
      item->SetPayee(("Payee " + std::to_string(i)).c_str());
      item->SetMemo("Rent, insurance and the like");
      item->SetFrequency(static_cast<std::uint32_t>(1 + i % 8));
      item->SetNextDate(3600000000u + static_cast<std::uint32_t>(i) * 86400u);
      item->SetAmount(-50000 - i);
      item->SetAccountId(data.GetAccount(0)->GetId());
      scheduled->Add(item);
    }
  }

  platform::test::ScopedDeviceRoot root_;
  std::string hostFolder_;
  std::uintmax_t bytes_ = 0;
};

std::vector<std::string> FilesOf(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  return files;
}

bool ReadWhole(const std::string& path, std::vector<char>& bytes) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat info {};
  ::fstat(descriptor, &info);
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(descriptor);
  return done == bytes.size();
}

// Asks the kernel to drop the cached pages of the folder's files, so that a
// read comes from the disk as on the device's storage.
void DropCachedPages(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) continue;
    ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    ::close(descriptor);
  }
}

// One iteration: every file of the folder read whole, from the page cache.
void BM_PlainRead(benchmark::State& state) {
  DataFolder& folder = DataFolder::Get();
  const std::vector<std::string> files = FilesOf(folder.HostFolder());
  std::vector<char> bytes;
  for (auto _ : state)
    for (const std::string& file : files)
      if (!ReadWhole(file, bytes)) state.SkipWithError("read failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * folder.Bytes()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

// One iteration: every file read whole after its cached pages were dropped.
void BM_PlainReadUncached(benchmark::State& state) {
  DataFolder& folder = DataFolder::Get();
  const std::vector<std::string> files = FilesOf(folder.HostFolder());
  std::vector<char> bytes;
  for (auto _ : state) {
    state.PauseTiming();
    DropCachedPages(files);
    state.ResumeTiming();
    for (const std::string& file : files)
      if (!ReadWhole(file, bytes)) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * folder.Bytes()));
}
BENCHMARK(BM_PlainReadUncached)->Unit(benchmark::kMillisecond);

// One iteration: the data set loaded again by a model that loaded it
// before (its memory warm); range(0) 1 reads the files from the disk, 0
// from the page cache. Freeing the data is not timed.
void BM_ModelLoad(benchmark::State& state) {
  DataFolder& folder = DataFolder::Get();
  const std::vector<std::string> files = FilesOf(folder.HostFolder());
  CKVModel model;
  CKVModel* previous = CKVModel::Install(&model);
  model.OpenSettings();
  model.SetStarted();
  for (auto _ : state) {
    if (state.range(0) != 0) {
      state.PauseTiming();
      DropCachedPages(files);
      state.ResumeTiming();
    }
    if (model.LoadData() != 0) state.SkipWithError("load failed");
    state.PauseTiming();
    model.SetReloadPending(1);  // frees without writing
    model.CloseData();
    model.SetReloadPending(0);
    state.ResumeTiming();
  }
  CKVModel::Install(previous);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * folder.Bytes()));
}

// In a child: the data folder loaded once through the model ("model"), or
// its files read plainly ("plain"), as all the process does; 0 when done.
int FirstLoadInThisProcess(const std::string& how) {
  if (how == "plain") {
    std::string hostFolder;
    platform::DevicePathToHostPath(platform::Ansi1252ToUtf16(kFolder), hostFolder);
    std::vector<char> bytes;
    bool done = true;
    for (const std::string& file : FilesOf(hostFolder)) done = ReadWhole(file, bytes) && done;
    return done ? 0 : 1;
  }
  koravel::RegisterStringTable();
  CKVModel model;
  CKVModel::Install(&model);
  model.OpenSettings();
  model.SetStarted();
  return model.LoadData() == 0 ? 0 : 1;
}

// In a child: the data folder loaded through the model, then saved once
// as Exit saves it; the save's seconds on standard output, 0 when done.
int FirstSaveInThisProcess() {
  koravel::RegisterStringTable();
  CKVModel model;
  CKVModel::Install(&model);
  model.OpenSettings();
  model.SetStarted();
  if (model.LoadData() != 0) return 1;
  const auto start = std::chrono::steady_clock::now();
  if (model.SaveData() != 0) return 1;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.9f\n", seconds);
  return 0;
}

// Starts this program as a child that loads once; the seconds from its
// start to its end, or -1.
double FirstLoadInNewProcess(const char* how) {
  const auto start = std::chrono::steady_clock::now();
  std::string answer;
  if (!bench::RunThisProgram({"--first-load", how}, answer)) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One iteration: a new process of this program loads the data folder
// through the model (range(0) 1) or reads its files plainly (0), from the
// page cache, and ends: the whole process is timed, its start by the
// loader and its end included. Goal: the model's at most 3 times the
// plain read's.
void BM_FirstLoadInNewProcess(benchmark::State& state) {
  DataFolder::Get();
  for (auto _ : state) {
    const double seconds = FirstLoadInNewProcess(state.range(0) != 0 ? "model" : "plain");
    if (seconds < 0) {
      state.SkipWithError("the child process failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * DataFolder::Get().Bytes()));
}

// The folder's files and their bytes.
using FileBytes = std::vector<std::pair<std::string, std::vector<char>>>;

FileBytes ReadFolder(const std::string& folder) {
  FileBytes files;
  for (const std::string& path : FilesOf(folder)) {
    files.emplace_back(path, std::vector<char>());
    ReadWhole(path, files.back().second);
  }
  return files;
}

// Each file written to a temporary beside it, synced and renamed over it,
// then the folder synced; false when a call failed.
bool PlainWrite(const std::string& folder, const FileBytes& files) {
  bool ok = true;
  for (const auto& [path, bytes] : files) {
    const std::string temporary = path + ".plain";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool written = descriptor >= 0 &&
                   ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                   ::fsync(descriptor) == 0;
    if (descriptor >= 0) ::close(descriptor);
    ok = written && std::rename(temporary.c_str(), path.c_str()) == 0 && ok;
  }
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ok = directory >= 0 && ::fsync(directory) == 0 && ok;
  if (directory >= 0) ::close(directory);
  return ok;
}

// One iteration: PlainWrite of the folder.
void BM_PlainWrite(benchmark::State& state) {
  DataFolder& folder = DataFolder::Get();
  const FileBytes files = ReadFolder(folder.HostFolder());
  for (auto _ : state)
    if (!PlainWrite(folder.HostFolder(), files)) state.SkipWithError("write failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * folder.Bytes()));
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

// One iteration: a new process of this program loads the data set and
// saves it once, as a start and an Exit do; the save alone is timed. Goal:
// at most 1.5 times the plain write's.
void BM_FirstSaveInNewProcess(benchmark::State& state) {
  DataFolder::Get();
  for (auto _ : state) {
    std::string answer;
    if (!bench::RunThisProgram({"--first-save"}, answer)) {
      state.SkipWithError("the child process failed");
      break;
    }
    state.SetIterationTime(std::strtod(answer.c_str(), nullptr));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * DataFolder::Get().Bytes()));
}

// One iteration: the whole data set saved through the model.
void BM_ModelSave(benchmark::State& state) {
  DataFolder& folder = DataFolder::Get();
  CKVModel model;
  CKVModel* previous = CKVModel::Install(&model);
  model.OpenSettings();
  model.SetStarted();
  if (model.Init() != 0) state.SkipWithError("load failed");
  for (auto _ : state)
    if (model.SaveData() != 0) state.SkipWithError("save failed");
  model.CloseData();
  CKVModel::Install(previous);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * folder.Bytes()));
}


// Koravel started headless on the folder's device root, on its accounts
// summary and ready for input.
class KoravelOnFolder {
 public:
  KoravelOnFolder() {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "KoravelPPC";
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    std::vector<std::string> settings{"KORAVEL_DISPLAY=headless"};
    std::vector<char*> envp;
    for (std::string& setting : settings) envp.push_back(setting.data());
    for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~KoravelOnFolder() {
    if (pid_ == 0) return;
    ::kill(pid_, SIGKILL);
    Reap();
  }
  KoravelOnFolder(const KoravelOnFolder&) = delete;
  KoravelOnFolder& operator=(const KoravelOnFolder&) = delete;

  // Waits (up to a minute) until it answers "ready".
  bool WaitUntilReady() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (pid_ != 0 && std::chrono::steady_clock::now() < deadline) {
      if (Do("ready 30000")) return true;
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  bool Do(const std::string& command) const { return Command(command).has_value(); }
  std::optional<std::string> Command(const std::string& command) const {
    platform::remote::Answer answer;
    if (pid_ == 0 || !platform::remote::SendCommand(static_cast<DWORD>(pid_), command, answer) || !answer.ok)
      return std::nullopt;
    return answer.body;
  }
  // The centre of the last of `count` items of the pop-up menu open now.
  std::optional<std::pair<int, int>> LastMenuItem(int count) const {
    const std::optional<std::string> tree = Command("tree");
    if (!tree) return std::nullopt;
    std::istringstream lines(*tree);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t start = line.find_first_not_of(' ');
      const std::size_t box = line.find('(', line.rfind(" id="));
      int left = 0, top = 0, right = 0, bottom = 0;
      if (start == std::string::npos || line.compare(start, 10, "PopupMenu ") != 0 || box == std::string::npos ||
          std::sscanf(line.c_str() + box, "(%d,%d,%d,%d)", &left, &top, &right, &bottom) != 4)
        continue;
      return std::make_pair(left + 24, top + (bottom - top) * (2 * count - 1) / (2 * count));
    }
    return std::nullopt;
  }
  // Waits for its end; its exit code, -1 when it did not exit.
  int Reap() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0)
      if (errno != EINTR) return -1;
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
};

// Koravel on the folder with the home menu open, then Exit tapped; the
// seconds from the tap to the process's end, -1 when it did not end with 0.
double TimedExitFromTap(const char*& failure) {
  KoravelOnFolder koravel;
  if (!koravel.WaitUntilReady()) {
    failure = "Koravel did not become ready";
    return -1;
  }
  std::optional<std::pair<int, int>> exitItem;
  if (!koravel.Do("softkey right") || !(exitItem = koravel.LastMenuItem(5))) {
    failure = "the home menu did not open";
    return -1;
  }
  const std::string tap = "tap " + std::to_string(exitItem->first) + " " + std::to_string(exitItem->second);
  const auto start = std::chrono::steady_clock::now();
  koravel.Do(tap);  // the program may end before it answers
  if (koravel.Reap() != 0) {
    failure = "Koravel did not end with 0";
    return -1;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One iteration: a new Koravel process on the folder, its home menu open
// (untimed), then Exit tapped: from the tap to the process's end, its save
// and exit included. After each, untimed, the plain write of the folder's
// bytes (PlainWrite), so that "over_plain_write" sets the two side by side
// under the same load. Goal: at most 1.5.
void BM_ExitFromTapInNewProcess(benchmark::State& state) {
  DataFolder& folder = DataFolder::Get();
  double exitSeconds = 0;
  double plainSeconds = 0;
  for (auto _ : state) {
    const char* failure = nullptr;
    const double seconds = TimedExitFromTap(failure);
    if (seconds < 0) {
      state.SkipWithError(failure);
      return;
    }
    state.SetIterationTime(seconds);
    exitSeconds += seconds;
    const FileBytes files = ReadFolder(folder.HostFolder());
    const auto start = std::chrono::steady_clock::now();
    if (!PlainWrite(folder.HostFolder(), files)) {
      state.SkipWithError("write failed");
      return;
    }
    plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["plain_write_ms"] = plainSeconds / n * 1e3;
  state.counters["over_plain_write"] = plainSeconds > 0 ? exitSeconds / plainSeconds : 0;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * folder.Bytes()));
}

}  // namespace

BENCHMARK(BM_ModelLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLoadInNewProcess)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSaveInNewProcess)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitFromTapInNewProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--first-load") == 0) return FirstLoadInThisProcess(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "--first-save") == 0) return FirstSaveInThisProcess();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
