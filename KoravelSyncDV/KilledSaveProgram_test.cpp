// The built main program killed (SIGKILL) at each step of its save, at Exit
// and for a desktop sync: the next start finds every transfer with both of
// its sides or neither.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "SyncHook.h"
#include "model/CKVAccountList.h"
#include "model/CKVDataSetSave.h"
#include "model/DataFolderNames.h"
#include "resources/KoravelStringTable.h"
#include "testing/EndToEndProgram.h"
#include "testing/KVTestSupport.h"
#include "testing/KVTransferTestData.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::kDataFolder;

constexpr int kTransfers = 200;
// The home view's menu: About, Accounts, Settings, List, Exit.
constexpr int kHomeMenuItems = 5;
constexpr int kHomeExit = 4;

// Rounds per way of asking for the save; $KORAVEL_KILLED_SAVE_ROUNDS for a
// longer run by hand.
int Rounds() {
  const char* rounds = std::getenv("KORAVEL_KILLED_SAVE_ROUNDS");
  return rounds != nullptr ? std::max(1, std::atoi(rounds)) : 10;
}

// Plain writes: the program that writes the folder properly is not running.
void WriteFolderFiles(const std::map<std::string, ByteVector>& files) {
  for (const auto& [name, bytes] : FolderFiles(kDataFolder))
    if (files.count(name) == 0) CKVFileAccess::Get().Remove(kDataFolder + name);
  for (const auto& [name, bytes] : files)
    std::ofstream(e2e::HostPath(kDataFolder + name), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A save's new files or its marker are left: the kill fell within a save.
bool SaveUnderWay() {
  for (const auto& [name, bytes] : FolderFiles(kDataFolder))
    if (name == DataFolderNames::kSaveMarkerFile || name.ends_with(DataFolderNames::kSaveStagedSuffix)) return true;
  return false;
}

// The steps of a save as the data folder shows them: a new file in place
// beside its old one, the marker written (the commit), a new file taking
// its old one's place, the marker gone (the save done).
enum class SaveStep { kStaged, kMarked, kPlaced, kDone };

// Follows the steps of the saves in the data folder from its making on.
class SaveStepWatch {
 public:
  SaveStepWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, e2e::HostPath(kDataFolder).c_str(), IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE);
  }
  ~SaveStepWatch() {
    if (fd_ >= 0) close(fd_);
  }
  SaveStepWatch(const SaveStepWatch&) = delete;
  SaveStepWatch& operator=(const SaveStepWatch&) = delete;

  // Hands each step to `seen` until it answers true; false when no such
  // step came within a minute.
  bool Follow(const std::function<bool(SaveStep)>& seen) const {
    const auto deadline = Clock::now() + std::chrono::minutes(1);
    while (Clock::now() < deadline)
      if (ReadSteps(100, seen).value_or(false)) return true;
    return false;
  }
  // How many steps of the kind the folder has shown, without waiting for
  // more.
  int CountShown(SaveStep kind) const {
    int count = 0;
    const auto note = [&](SaveStep step) {
      if (step == kind) ++count;
      return false;
    };
    while (ReadSteps(0, note)) {
    }
    return count;
  }

 private:
  static std::optional<SaveStep> StepOf(const inotify_event& event) {
    const std::string name = event.len > 0 ? event.name : "";
    const bool staged = name.ends_with(DataFolderNames::kSaveStagedSuffix);
    const bool marker = name == DataFolderNames::kSaveMarkerFile;
    if ((event.mask & IN_MOVED_TO) != 0 && staged) return SaveStep::kStaged;
    if ((event.mask & IN_MOVED_TO) != 0 && marker) return SaveStep::kMarked;
    if ((event.mask & IN_MOVED_FROM) != 0 && staged) return SaveStep::kPlaced;
    if ((event.mask & IN_DELETE) != 0 && marker) return SaveStep::kDone;
    return std::nullopt;
  }

  // Reads the events ready within `waitMs` and hands their steps to
  // `seen`: nothing when none was ready, else whether `seen` answered true.
  std::optional<bool> ReadSteps(int waitMs, const std::function<bool(SaveStep)>& seen) const {
    alignas(inotify_event) char buffer[16 * 1024];
    pollfd ready = {fd_, POLLIN, 0};
    if (fd_ < 0 || poll(&ready, 1, waitMs) <= 0) return std::nullopt;
    const ssize_t length = read(fd_, buffer, sizeof buffer);
    if (length <= 0) return std::nullopt;
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const std::optional<SaveStep> step = StepOf(*event);
      if (step && seen(*step)) return true;
    }
    return false;
  }

  int fd_;
};

// The steps of one save up to its last file put in place, and the one that
// commits it.
struct SaveSteps {
  int count = 0;
  int marked = -1;
};

// A way of asking the running program for a save: `open` readies it,
// `ask` asks and returns once the program has answered or ended.
struct SaveRequest {
  std::function<void(const e2e::Koravel&)> open;
  std::function<void(const e2e::Koravel&)> ask;
};

// Exit from the home view's menu, as a person ends the program.
const SaveRequest kExit = {
    [](const e2e::Koravel& program) {
      ASSERT_TRUE(program.Do("softkey right"));
      ASSERT_TRUE(program.WaitForWindow("PopupMenu ")) << program.Tree();
    },
    // The program may end before it answers the tap.
    [](const e2e::Koravel& program) { program.ChooseMenuItem(kHomeExit, kHomeMenuItems); },
};

// The start of a desktop sync; a program killed meanwhile is noticed
// within a tenth of a second.
const SaveRequest kSyncStart = {
    [](const e2e::Koravel&) {},
    [](const e2e::Koravel&) { SyncHook({100, 600}).SyncStarted(); },
};

// The default data set with transfers between Checking and Savings made
// through the model; the program loads it, and then finds the two account
// files without the transfers below it, so its save writes them back.
class KilledSaveProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterStringTable();
    ASSERT_NO_FATAL_FAILURE(e2e::WriteDefaultData());
    const std::map<std::string, ByteVector> plain = FolderFiles(kDataFolder);
    withoutTransfers_ = {{"Checking.kvd", plain.at("Checking.kvd")}, {"Savings.kvd", plain.at("Savings.kvd")}};
    CKVAccountList data;
    ASSERT_EQ(data.Open(kDataFolder.c_str()), 0);
    CKVAccount* checking = data.GetAccount(1);
    CKVAccount* savings = data.GetAccount(3);
    ASSERT_STREQ(checking->GetName(), "Checking");
    ASSERT_STREQ(savings->GetName(), "Savings");
    for (int i = 1; i <= kTransfers; ++i)
      ASSERT_EQ(checking->AddTransaction(NewTransfer(i * 100 + 1, savings->GetId())), 0);
    ASSERT_EQ(data.SaveAll(), 0);
    loaded_ = FolderFiles(kDataFolder);
  }

  // The program started on the folder as loaded (written before it
  // starts), up with the transfers in memory alone and readied for the
  // request.
  std::unique_ptr<e2e::Koravel> StartReadyFor(const SaveRequest& request) const {
    WriteFolderFiles(loaded_);
    auto program = std::make_unique<e2e::Koravel>();
    [&] {
      ASSERT_TRUE(program->WaitUntilUp());
      for (const auto& [name, bytes] : withoutTransfers_) ASSERT_TRUE(WriteDeviceFile(kDataFolder + name, bytes));
      request.open(*program);
    }();
    return program;
  }

  // The steps of the first save the request makes when nothing kills the
  // program; that save writes every transfer.
  SaveSteps CountUnkilledSave(const SaveRequest& request) {
    const std::unique_ptr<e2e::Koravel> program = StartReadyFor(request);
    SaveSteps steps;
    if (HasFatalFailure()) return steps;
    SaveStepWatch watch;
    request.ask(*program);
    EXPECT_TRUE(watch.Follow([&](SaveStep step) {
      if (step == SaveStep::kMarked) steps.marked = steps.count;
      if (step == SaveStep::kDone) return true;
      ++steps.count;
      return false;
    })) << "no save";
    EXPECT_EQ(program->Stop(), 0);
    EXPECT_EQ(TransfersFound(), kTransfers);
    return steps;
  }

  // Opens the folder as the next start does and checks both sides of every
  // transfer; how many transfers it found.
  static int TransfersFound() {
    CKVAccountList found;
    EXPECT_EQ(found.Open(kDataFolder.c_str()), 0);
    const std::vector<std::int64_t> checking = AccountTransfers(found, "Checking");
    EXPECT_EQ(checking, AccountTransfers(found, "Savings")) << "a transfer with one side";
    return static_cast<int>(checking.size());
  }
  static std::vector<std::int64_t> AccountTransfers(const CKVAccountList& data, const std::string& name) {
    for (int i = 0; const CKVAccount* account = data.GetAccount(i); ++i)
      if (account->GetName() == name) return TransferAmounts(*account);
    ADD_FAILURE() << "no account " << name;
    return {};
  }

  // Rounds of the program killed at steps of its save spread over the
  // whole save, one at a step of each slice of it: the kill comes as the
  // step shows, before the save can go on far.
  void KillRounds(const SaveRequest& request, unsigned seed) {
    const SaveSteps steps = CountUnkilledSave(request);
    ASSERT_GE(steps.marked, 0) << "the save wrote no marker";
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> withinSlice(0.0, 1.0);
    const int rounds = Rounds();
    int killedMidSave = 0;
    for (int round = 0; round < rounds; ++round) {
      const int target = static_cast<int>(steps.count * ((round + withinSlice(random)) / rounds));
      SCOPED_TRACE("round " + std::to_string(round) + ", killed at step " + std::to_string(target));
      const std::unique_ptr<e2e::Koravel> program = StartReadyFor(request);
      ASSERT_FALSE(HasFatalFailure());
      const pid_t pid = program->Pid();
      SaveStepWatch watch;
      bool killed = false;
      std::thread killer([&] {
        int seen = 0;
        killed = watch.Follow([&](SaveStep step) { return step != SaveStep::kDone && seen++ == target; });
        if (killed) kill(pid, SIGKILL);
      });
      request.ask(*program);
      killer.join();
      program->WaitForExit();
      ASSERT_TRUE(killed) << "the save did not reach the step";
      if (SaveUnderWay()) ++killedMidSave;
      const int transfers = TransfersFound();
      // Killed once the marker was written, the save holds.
      if (target >= steps.marked) {
        EXPECT_EQ(transfers, kTransfers);
      }
      EXPECT_TRUE(transfers == 0 || transfers == kTransfers) << transfers;
    }
    RecordProperty("rounds", rounds);
    RecordProperty("killedMidSave", killedMidSave);
    EXPECT_GT(killedMidSave, 0) << "no kill fell within a save";
  }

  platform::test::ScopedDeviceRoot root_;
  std::map<std::string, ByteVector> loaded_;
  std::map<std::string, ByteVector> withoutTransfers_;
};

TEST_F(KilledSaveProgramTest, AKillDuringTheSaveAtExitLeavesBothSidesOfEveryTransferOrNeither) {
  KillRounds(kExit, 20260401);
}

TEST_F(KilledSaveProgramTest, AKillDuringTheSaveForASyncLeavesBothSidesOfEveryTransferOrNeither) {
  KillRounds(kSyncStart, 20260402);
}

// Exit saves the data set once, not again at the program's end.
TEST_F(KilledSaveProgramTest, ExitFromTheAccountsSummarySavesOnce) {
  const std::unique_ptr<e2e::Koravel> program = StartReadyFor(kExit);
  ASSERT_FALSE(HasFatalFailure());
  SaveStepWatch watch;
  kExit.ask(*program);
  EXPECT_EQ(program->WaitForExit(), 0);
  EXPECT_EQ(watch.CountShown(SaveStep::kDone), 1);
  EXPECT_EQ(TransfersFound(), kTransfers);
}

}  // namespace
