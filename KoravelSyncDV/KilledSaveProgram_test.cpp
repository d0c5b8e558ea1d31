// The built main program killed (SIGKILL) at random moments while it saves,
// at Exit and for a desktop sync: the next start finds every transfer with
// both of its sides or neither.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "SyncHook.h"
#include "model/CKVAccountList.h"
#include "model/CKVDataSetSave.h"
#include "model/KVTestSupport.h"
#include "model/KVTransferTestData.h"
#include "resources/KoravelStringTable.h"
#include "screens/accounts/KoravelProgram.h"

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
    if (name == CKVDataSetSave::kMarkerFile || name.ends_with(CKVDataSetSave::kStagedSuffix)) return true;
  return false;
}

// A way of asking the running program for a save: `open` readies it,
// `ask` asks and returns once the program has answered or ended.
struct SaveRequest {
  std::function<void(const e2e::Koravel&)> open;
  std::function<void(const e2e::Koravel&)> ask;
};

// Exit from the home view's menu, as a person ends the program.
const SaveRequest kExit = {
    [](const e2e::Koravel& program) { ASSERT_TRUE(program.Do("softkey right")); },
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

  // The program up with the transfers in memory alone.
  void StartWithTransfersInMemory(e2e::Koravel& program) {
    WriteFolderFiles(loaded_);
    ASSERT_TRUE(program.WaitUntilUp());
    for (const auto& [name, bytes] : withoutTransfers_) ASSERT_TRUE(WriteDeviceFile(kDataFolder + name, bytes));
  }

  // How long the request takes until the save's files are in place, when
  // nothing kills the program; that save writes every transfer.
  Clock::duration TimeUnkilledSave(const SaveRequest& request) {
    e2e::Koravel program;
    EXPECT_NO_FATAL_FAILURE(StartWithTransfersInMemory(program));
    EXPECT_NO_FATAL_FAILURE(request.open(program));
    const std::string checking = kDataFolder + "Checking.kvd";
    const auto started = Clock::now();
    std::thread asking([&] { request.ask(program); });
    const auto deadline = started + std::chrono::seconds(60);
    while (ReadDeviceFile(checking) == withoutTransfers_.at("Checking.kvd") && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto taken = Clock::now() - started;
    asking.join();
    EXPECT_EQ(program.Stop(), 0);
    EXPECT_EQ(TransfersFound(), kTransfers);
    return taken;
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

  // Rounds of the program killed at moments spread over one and a half
  // times the unkilled save, one in each slice of that span.
  void KillRounds(const SaveRequest& request, unsigned seed) {
    const auto span = TimeUnkilledSave(request) * 3 / 2;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> withinSlice(0.0, 1.0);
    const int rounds = Rounds();
    int roundsWithTransfers = 0, killedMidSave = 0;
    for (int round = 0; round < rounds; ++round) {
      SCOPED_TRACE(round);
      const auto delay = std::chrono::duration_cast<Clock::duration>(span * ((round + withinSlice(random)) / rounds));
      e2e::Koravel program;
      ASSERT_NO_FATAL_FAILURE(StartWithTransfersInMemory(program));
      ASSERT_NO_FATAL_FAILURE(request.open(program));
      const pid_t pid = program.Pid();
      std::thread killer([pid, delay] {
        std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
      });
      request.ask(program);
      killer.join();
      program.WaitForExit();
      if (SaveUnderWay()) ++killedMidSave;
      const int transfers = TransfersFound();
      EXPECT_TRUE(transfers == 0 || transfers == kTransfers) << transfers;
      if (transfers > 0) ++roundsWithTransfers;
    }
    RecordProperty("rounds", rounds);
    RecordProperty("roundsWithTransfers", roundsWithTransfers);
    RecordProperty("killedMidSave", killedMidSave);
    EXPECT_GT(roundsWithTransfers, 0) << "every kill fell before the save";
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

}  // namespace
