// The whole program with real processes beside it: the program runs
// in-process (with stand-in views where a test needs them) or as the built
// KoravelPPC, and the sync messages come from another process that does what
// the desktop-sync hook library does.
#include "shell/KVProgram.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/CKVRegistry.h"
#include "platform/headless_driver.h"
#include "platform/testing_programs.h"
#include "platform/win32.h"
#include "resources/KoravelStringTable.h"
#include "shell/CKVMainController.h"
#include "shell/KVMessages.h"
#include "shell/KVSyncHandler.h"
#include "shell/KVViewTable.h"
#include "testing/EndToEndProgram.h"
#include "testing/KVTestSupport.h"

extern char** environ;

namespace {

using platform::test::BuiltProgram;
using platform::test::WaitForExit;
using platform::test::WaitUntil;

constexpr char kPeerVariable[] = "KORAVEL_TEST_SYNC_PEER";
const std::string kFolder = "\\My Documents\\Quillon\\Koravel\\";
const std::string kChecking = kFolder + "Checking.kvd";
const std::string kSavings = kFolder + "Savings.kvd";

// ------------------------------------------------------------ the sync peer

// What the hook library does before and after a sync: 0 when the program
// confirmed its save (start) or was told (end).
int RunSyncPeer(const std::string& mode) {
  if (mode == "end") {
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(u"KV_SYNC_END"), 0, 0);
    return 0;
  }
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, kSyncEventName);
  if (event == nullptr) return 2;
  PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(u"KV_SYNC_START"), 0, 0);
  const bool saved = WaitForSingleObject(event, 30000) == WAIT_OBJECT_0;
  CloseHandle(event);
  return saved ? 0 : 3;
}

// Started with the peer variable, this test program is the peer and ends
// before its tests would run.
const int kPeerRun = [] {
  if (const char* mode = std::getenv(kPeerVariable)) std::exit(RunSyncPeer(mode));
  return 0;
}();

int Spawn(const std::string& program, const std::string& environment, pid_t* pid) {
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) variables.emplace_back(*e);
  if (!environment.empty()) variables.push_back(environment);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  return posix_spawn(pid, path.c_str(), nullptr, nullptr, argv, envp.data());
}

// Runs the peer as its own process; its exit code.
int SyncFromAnotherProcess(const char* mode) {
  pid_t pid = 0;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  if (Spawn(self, std::string(kPeerVariable) + "=" + mode, &pid) != 0) return -1;
  return WaitForExit(pid);
}

// The program has loaded its data: the last thing a load writes.
bool DataLoaded() {
  return CKVRegistry::ReadDWord(HKEY_CURRENT_USER,
                                u"Software\\Quillon\\Koravel HandHeld\\Today_PlugIn",
                                settings::kReminderStatus, 99) == 0;
}

// --------------------------------------------------------- stand-in home view

constexpr char16_t kHomeClass[] = u"StandInHome";
constexpr UINT kActivateHome = WM_APP + 500;

std::atomic<int> g_homeCreations{0};
std::atomic<long long> g_checkingBalance{-1};
std::atomic<bool> g_startInactive{false};
std::atomic<HWND> g_home{nullptr};

constexpr UINT kShowModalBox = WM_APP + 501;
std::atomic<bool> g_modalShown{false};
// Handled by the home view once the loop has come to it.
constexpr UINT kNoteReached = WM_APP + 502;
std::atomic<bool> g_reached{false};

LRESULT HomeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kActivateHome) SetActiveWindow(window);
  if (message == kNoteReached) g_reached = true;
  if (message == kShowModalBox) {
    g_modalShown = true;
    MessageBoxW(window, u"modal", u"Koravel", MB_OK);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateHome(HINSTANCE instance, ViewId, LPARAM) {
  HWND window = CreateWindowExW(0, kHomeClass, u"home", WS_VISIBLE, 0, 0, 240, 320, nullptr,
                                nullptr, instance, nullptr);
  CKVAccountList* data = CKVModel::GetInstance().GetAccountList();
  CKVAccount* checking = data != nullptr ? data->GetAccount(1) : nullptr;
  g_checkingBalance = checking != nullptr ? checking->GetOpeningBalance() : -1;
  g_home = window;
  ++g_homeCreations;
  return window;
}

void DeleteHome(ViewId) {
  if (HWND window = g_home.exchange(nullptr)) DestroyWindow(window);
}

// Another window takes the activation from the home view once.
void AfterHome(ViewId, HWND) {
  if (g_startInactive.exchange(false))
    CreateWindowExW(0, kHomeClass, u"other", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                    nullptr, nullptr);
}

// A stand-in refresh screen notes when the reload showed it.
std::atomic<int> g_refreshShown{0};
std::atomic<int> g_homeCreationsWhenRefreshShown{-1};

HWND ShowRefreshScreen(HINSTANCE) {
  ++g_refreshShown;
  g_homeCreationsWhenRefreshShown = g_homeCreations.load();
  return nullptr;
}

// ------------------------------------------------------------- the program

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterStringTable();
    previous_ = CKVModel::Install(&model_);
    g_homeCreations = 0;
    g_checkingBalance = -1;
    g_startInactive = false;
    g_modalShown = false;
    g_refreshShown = 0;
    g_homeCreationsWhenRefreshShown = -1;
    KVSyncHandler::SetRefreshScreen({&ShowRefreshScreen, nullptr});
  }
  void TearDown() override {
    Close();
    KVSyncHandler::SetRefreshScreen({});
    KVViewTable::Unregister(kAccountsSummaryView);
    UnregisterClassW(kHomeClass, nullptr);
    CKVModel::Install(previous_);
  }
  void WithHomeView() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = HomeProc;
    windowClass.lpszClassName = kHomeClass;
    RegisterClassW(&windowClass);
    KVViewTable::Register(kAccountsSummaryView,
                          KVViewOps{CreateHome, DeleteHome, nullptr, nullptr, AfterHome});
  }
  void Start() {
    program_ = std::thread([this] {
      KVProgram::KoravelMain(GetModuleHandleW(nullptr));
      ended_ = true;
    });
    ASSERT_TRUE(WaitUntil([] { return CKVMainController::GetInstance().GetWindow() != nullptr; }));
    ASSERT_TRUE(WaitUntil(DataLoaded));
  }
  void Close() {
    if (!program_.joinable()) return;
    KVProgram::RequestClose();
    program_.join();
  }
  // A data folder whose Checking account has two versions: the one on disk
  // at the start (opening balance 0) and the synchronised one returned.
  ByteVector PrepareSyncedChecking() {
    CKVModel::Install(previous_);
    CKVAccountList data;
    EXPECT_EQ(0, data.Open(kFolder.c_str()));
    data.GetAccount(1)->SetOpeningBalance(31400);
    EXPECT_EQ(0, data.SaveAll());
    const ByteVector synced = ReadDeviceFile(kChecking);
    data.GetAccount(1)->SetOpeningBalance(0);
    EXPECT_EQ(0, data.SaveAll());
    CKVModel::Install(&model_);
    return synced;
  }

  platform::headless::Session session_;
  CKVModel model_;
  CKVModel* previous_ = nullptr;
  std::thread program_;
  std::atomic<bool> ended_{false};
};

TEST_F(ProgramTest, RunsWithoutViewUntilClosedAndASecondStartEndsAtOnce) {
  Start();
  // No view exists: the home view's id creates nothing.
  EXPECT_EQ(nullptr, CKVMainController::GetInstance().GetCurrentViewWindow());
  pid_t pid = 0;
  ASSERT_EQ(0, Spawn(BuiltProgram("KoravelPPC"), "", &pid));
  EXPECT_EQ(0, WaitForExit(pid));
  EXPECT_FALSE(ended_);
  Close();
  EXPECT_TRUE(ended_);
  // The mutex is released at exit: a new instance could start.
  HANDLE mutex = CreateMutexW(nullptr, TRUE, kMainMutexName);
  EXPECT_NE(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  CloseHandle(mutex);
}

// A close request (SIGTERM, SIGINT) while a modal loop runs on the
// program's thread, such as the unlock dialog's, still ends the program
// through its saving exit.
TEST_F(ProgramTest, CloseRequestDuringAModalDialogEndsThroughTheSavingExit) {
  WithHomeView();
  Start();
  ASSERT_TRUE(WaitUntil([] { return g_homeCreations == 1; }));
  const ByteVector inMemory = ReadDeviceFile(kChecking);
  ASSERT_TRUE(WriteDeviceFile(kChecking, ReadDeviceFile(kSavings)));
  PostMessageW(g_home, kShowModalBox, 0, 0);
  ASSERT_TRUE(WaitUntil([] { return g_modalShown.load(); }));
  KVProgram::RequestClose();
  program_.join();
  EXPECT_TRUE(ended_);
  EXPECT_EQ(inMemory, ReadDeviceFile(kChecking));
}

TEST_F(ProgramTest, SyncStartFromAnotherProcessSavesBeforeTheEventIsSet) {
  WithHomeView();
  Start();
  ASSERT_TRUE(WaitUntil([] { return g_homeCreations == 1; }));
  const ByteVector loaded = ReadDeviceFile(kChecking);
  ASSERT_TRUE(WriteDeviceFile(kChecking, ReadDeviceFile(kSavings)));
  EXPECT_EQ(0, SyncFromAnotherProcess("start"));
  EXPECT_EQ(loaded, ReadDeviceFile(kChecking)) << "the data in memory were written";
  Close();
  EXPECT_FALSE(KVSyncHandler::IsSyncRunning()) << "the sync ended with the program";
}

TEST_F(ProgramTest, SyncEndReloadsOnceTheCurrentViewIsActive) {
  const ByteVector synced = PrepareSyncedChecking();
  WithHomeView();
  g_startInactive = true;
  Start();
  ASSERT_TRUE(WaitUntil([] { return g_homeCreations == 1; }));
  EXPECT_EQ(0, g_checkingBalance);

  ASSERT_EQ(0, SyncFromAnotherProcess("start"));
  ASSERT_TRUE(WriteDeviceFile(kChecking, synced));
  ASSERT_EQ(0, SyncFromAnotherProcess("end"));
  // The pending byte is polled only; the program thread owns the model.
  ASSERT_TRUE(WaitUntil([this] { return model_.IsReloadPending(); }));
  // The loop looks for a reload before each message it hands on.
  g_reached = false;
  PostMessageW(g_home, kNoteReached, 0, 0);
  ASSERT_TRUE(WaitUntil([] { return g_reached.load(); }));
  EXPECT_EQ(1, g_homeCreations) << "no reload while another window is active";

  PostMessageW(g_home, kActivateHome, 0, 0);
  PostMessageW(g_home, WM_NULL, 0, 0);
  ASSERT_TRUE(WaitUntil([] { return g_homeCreations == 2; }));
  EXPECT_EQ(31400, g_checkingBalance) << "the home view sees the synchronised data";
  EXPECT_EQ(1, g_refreshShown.load());
  EXPECT_EQ(1, g_homeCreationsWhenRefreshShown.load()) << "the refresh screen comes before the reload";
  Close();
  EXPECT_EQ(synced, ReadDeviceFile(kChecking));
}

// The sync's end may be the last message for a while: the reload of an
// active view comes without the user touching anything.
TEST_F(ProgramTest, SyncEndReloadsTheActiveViewWithoutFurtherInput) {
  const ByteVector synced = PrepareSyncedChecking();
  WithHomeView();
  Start();
  ASSERT_TRUE(WaitUntil([] { return g_homeCreations == 1; }));
  ASSERT_EQ(0, SyncFromAnotherProcess("start"));
  ASSERT_TRUE(WriteDeviceFile(kChecking, synced));
  ASSERT_EQ(0, SyncFromAnotherProcess("end"));
  ASSERT_TRUE(WaitUntil([] { return g_homeCreations == 2; }));
  EXPECT_EQ(31400, g_checkingBalance);
}

TEST_F(ProgramTest, ExitWithAReloadPendingWritesNothing) {
  Start();  // no view: the reload never comes
  ASSERT_EQ(0, SyncFromAnotherProcess("start"));
  const ByteVector synced = ReadDeviceFile(kSavings);
  ASSERT_TRUE(WriteDeviceFile(kChecking, synced));
  ASSERT_EQ(0, SyncFromAnotherProcess("end"));
  ASSERT_TRUE(WaitUntil([this] { return model_.IsReloadPending(); }));
  // Another sync start is answered without saving.
  EXPECT_EQ(0, SyncFromAnotherProcess("start"));
  EXPECT_EQ(synced, ReadDeviceFile(kChecking));
  Close();
  EXPECT_EQ(synced, ReadDeviceFile(kChecking));
}

// The built program on its own device root, up, with the data it holds.
class ProgramProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(0, program.Pid()) << "build KoravelPPC first";
    ASSERT_TRUE(program.WaitUntilUp());
    inMemory = ReadDeviceFile(kChecking);
    ASSERT_FALSE(inMemory.empty());
  }

  platform::headless::Session session;
  e2e::Koravel program;
  ByteVector inMemory;
};

// SIGTERM ends it through the same exit as WM_CLOSE, which saves the data.
TEST_F(ProgramProcess, TerminationSignalSavesTheData) {
  ASSERT_TRUE(WriteDeviceFile(kChecking, ReadDeviceFile(kSavings)));
  EXPECT_EQ(0, program.Stop());
  EXPECT_EQ(inMemory, ReadDeviceFile(kChecking));
}

// The screen's window closed while a message box asks (Delete an account?):
// the program leaves the box unanswered, saves its data and ends.
TEST_F(ProgramProcess, AWindowClosedUnderAMessageBoxSavesAndEnds) {
  const ByteVector savings = ReadDeviceFile(kSavings);
  // Menu, Edit Accounts; the fourth row, Savings; Menu, Delete.
  ASSERT_TRUE(program.Do("softkey right") && program.WaitForWindow("PopupMenu ") && program.ChooseMenuItem(1, 5));
  ASSERT_TRUE(program.ChooseMenuItem(0, 7) && program.WaitForWindow("EditAccounts \"")) << program.Tree();
  const std::optional<e2e::Box> header = e2e::FindWindow(program.Tree(), "SysHeader32 ");
  ASSERT_TRUE(header.has_value());
  ASSERT_TRUE(program.Tap(header->x(), header->bottom + 6));
  for (int row = 0; row < 3; ++row) ASSERT_TRUE(program.Do("key down"));
  ASSERT_TRUE(program.Do("softkey right") && program.WaitForWindow("PopupMenu ") && program.ChooseMenuItem(2, 3));
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"Yes\"")) << program.Tree();
  ASSERT_TRUE(WriteDeviceFile(kChecking, savings));
  program.Do("close");
  EXPECT_EQ(0, program.WaitForExit());
  EXPECT_EQ(inMemory, ReadDeviceFile(kChecking)) << "the data in memory were written";
  EXPECT_EQ(savings, ReadDeviceFile(kSavings)) << "the account was not deleted";
}

}  // namespace
