// Navigation through the controller with recording stand-in views.
#include "shell/CKVMainController.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/CKVBackgroundCommit.h"
#include "model/CKVFileAccess.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/CKVRegistry.h"
#include "platform/headless_driver.h"
#include "platform/headless_driver_dialogs.h"
#include "platform/test_hooks.h"
#include "platform/win32.h"
#include "resources/KoravelStringTable.h"
#include "resources/ProgramResources.h"
#include "shell/KVMessages.h"
#include "testing/KVTestFileAccess.h"

namespace {

std::vector<std::string> g_log;
bool g_failCreate = false;
constexpr char16_t kFakeClass[] = u"FakeView";
HWND g_windows[kLastViewId + 1] = {};

LRESULT FakeProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

HWND FakeCreate(HINSTANCE, ViewId id, LPARAM argument) {
  g_log.push_back("create " + std::to_string(id) + " arg " + std::to_string(argument));
  if (g_failCreate) return nullptr;
  g_windows[id] = CreateWindowExW(0, kFakeClass, u"", WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                  nullptr, nullptr, nullptr);
  return g_windows[id];
}
void FakeDelete(ViewId id) {
  g_log.push_back("delete " + std::to_string(id));
  if (g_windows[id]) DestroyWindow(g_windows[id]);
  g_windows[id] = nullptr;
}
void FakeSave(ViewId id, void* block) {
  g_log.push_back("save " + std::to_string(id));
  *static_cast<std::int32_t*>(block) = id * 100;
}
void FakeRestore(ViewId id, void* block) {
  g_log.push_back("restore " + std::to_string(id) + " block " +
                  std::to_string(*static_cast<std::int32_t*>(block)));
}

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterProgramResources();
    KVMessages::Register();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = FakeProc;
    windowClass.lpszClassName = kFakeClass;
    RegisterClassW(&windowClass);
    for (ViewId id = 1; id <= kLastViewId; ++id)
      KVViewTable::Register(id, KVViewOps{FakeCreate, FakeDelete, FakeSave, FakeRestore, nullptr});
    ASSERT_EQ(0, controller().Create(GetModuleHandleW(nullptr), 1));
    g_log.clear();
    g_failCreate = false;
  }
  void TearDown() override {
    controller().Destroy();
    for (ViewId id = 1; id <= kLastViewId; ++id) KVViewTable::Unregister(id);
    UnregisterClassW(kFakeClass, nullptr);
  }
  static CKVMainController& controller() { return CKVMainController::GetInstance(); }
  void Navigate(NavEvent event, LPARAM argument = 0) {
    SendMessageW(controller().GetWindow(), WM_APP_NAVIGATE, static_cast<WPARAM>(event), argument);
  }
  void Back(LPARAM argument = 0) {
    SendMessageW(controller().GetWindow(), WM_APP_BACK, 0, argument);
  }
  // True when a WM_QUIT is waiting.
  static bool QuitPosted() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return true;
      DispatchMessageW(&message);
    }
    return false;
  }
  platform::headless::Session session_;
};

TEST_F(ControllerTest, NavigationSavesPushesCreatesThenDeletes) {
  Navigate(kNavHome);
  Navigate(kHomeEditAccountsCommand, 7);  // the summary has a block
  std::vector<std::string> expected{"create 2 arg 0", "save 2", "create 13 arg 7", "delete 2"};
  EXPECT_EQ(expected, g_log);
  EXPECT_EQ(kEditAccountsView, controller().GetCurrentViewId());
  EXPECT_EQ(g_windows[kEditAccountsView], controller().GetCurrentViewWindow());
  EXPECT_EQ(1u, controller().GetBackStackDepth());
}

TEST_F(ControllerTest, BackRecreatesWithArgumentThenRestoresThenDeletes) {
  Navigate(kNavHome);
  Navigate(kHomeEditAccountsCommand);
  g_log.clear();
  Back(5);
  std::vector<std::string> expected{"create 2 arg 5", "restore 2 block 200", "delete 13"};
  EXPECT_EQ(expected, g_log);
  EXPECT_EQ(kAccountsSummaryView, controller().GetCurrentViewId());
  EXPECT_EQ(0u, controller().GetBackStackDepth());
}

TEST_F(ControllerTest, EventWithoutRowForCurrentViewDoesNothing) {
  Navigate(kNavHome);
  Navigate(kHomeEditAccountsCommand);
  g_log.clear();
  Navigate(kNavHome);  // only no view and the unlock views have a row for it
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(kEditAccountsView, controller().GetCurrentViewId());
}

TEST_F(ControllerTest, ViewWithoutBlockIsNotPushed) {
  Navigate(kNavHome);
  Navigate(kOpenAccountEvent);  // the register has a block
  Navigate(kRegisterReconcileCommand);  // reconcile setup has none
  Navigate(kReconcileSetupContinueCommand);
  EXPECT_EQ(2u, controller().GetBackStackDepth());
  g_log.clear();
  Back();
  EXPECT_EQ(kRegisterView, controller().GetCurrentViewId());
  EXPECT_EQ("create 31 arg 0", g_log.front());
}

TEST_F(ControllerTest, EleventhEntryIsRefusedAndTenBacksThenQuit) {
  Navigate(kNavHome);
  // Register -> edit payees -> home -> register again.
  // Each view left has a block, so every navigation pushes.
  Navigate(kOpenAccountEvent);
  for (int i = 0; i < 3; ++i) {
    Navigate(kRegisterEditPayeesCommand);
    Navigate(kListDoneCommand);
    Navigate(kOpenAccountEvent);
  }
  EXPECT_EQ(10u, controller().GetBackStackDepth());
  Navigate(kRegisterEditPayeesCommand);  // the eleventh: refused
  EXPECT_EQ(10u, controller().GetBackStackDepth());
  EXPECT_EQ(kEditPayeesView, controller().GetCurrentViewId());
  for (int i = 0; i < 10; ++i) Back();
  EXPECT_EQ(kAccountsSummaryView, controller().GetCurrentViewId());
  EXPECT_FALSE(QuitPosted());
  Back();
  EXPECT_EQ(kNoView, controller().GetCurrentViewId());
  EXPECT_TRUE(QuitPosted());
}

TEST_F(ControllerTest, BackOnEmptyStackWithOneOnlyDeletesTheView) {
  Navigate(kNavHome);
  g_log.clear();
  Back(1);
  EXPECT_EQ(std::vector<std::string>{"delete 2"}, g_log);
  EXPECT_EQ(kNoView, controller().GetCurrentViewId());
  EXPECT_EQ(nullptr, controller().GetCurrentViewWindow());
  EXPECT_FALSE(QuitPosted());
}

TEST_F(ControllerTest, FailedCreationKeepsTheOldViewItsIdAndTheStack) {
  Navigate(kNavHome);
  Navigate(kHomeEditAccountsCommand);  // one entry
  HWND before = controller().GetCurrentViewWindow();
  g_failCreate = true;
  Navigate(kEditAccountsNewCommand);  // fails
  EXPECT_EQ(kEditAccountsView, controller().GetCurrentViewId());
  EXPECT_EQ(before, controller().GetCurrentViewWindow());
  EXPECT_EQ(1u, controller().GetBackStackDepth());
  Back();  // re-creating the summary fails too
  EXPECT_EQ(kEditAccountsView, controller().GetCurrentViewId());
  EXPECT_EQ(before, controller().GetCurrentViewWindow());
  EXPECT_EQ(1u, controller().GetBackStackDepth());
  g_failCreate = false;
  Back();
  EXPECT_EQ(kAccountsSummaryView, controller().GetCurrentViewId());
  EXPECT_EQ(0u, controller().GetBackStackDepth());
}

TEST_F(ControllerTest, ReportWithNonZeroArgumentCreatesNothing) {
  Navigate(kNavHome);
  Navigate(kHomeReportsCommand, 1);
  EXPECT_EQ(kAccountsSummaryView, controller().GetCurrentViewId());
}

TEST(ControllerWithoutViews, EveryIdCreatesNothing) {
  platform::headless::Session session;
  KVMessages::Register();
  CKVMainController& controller = CKVMainController::GetInstance();
  ASSERT_EQ(0, controller.Create(GetModuleHandleW(nullptr), 1));
  for (ViewId id = -1; id <= 80; ++id) EXPECT_EQ(nullptr, controller.CreateView(id, 0));
  controller.Destroy();
}

// The start-up's choice, on a model of its own.
class StartViewTest : public ControllerTest {
 protected:
  void SetUp() override {
    koravel::RegisterStringTable();
    ControllerTest::SetUp();
    previous_ = CKVModel::Install(&model_);
  }
  void TearDown() override {
    CKVModel::Install(previous_);
    ControllerTest::TearDown();
  }
  // Until idle: the first start's save, run beside the home view, has ended.
  void Pump() { ASSERT_TRUE(platform::headless::PumpUntilIdle()); }
  // A start on a model of its own, its one box answered; the box's text.
  std::u16string StartAndTell() {
    platform::headless::ClearModalRecords();
    platform::headless::ScriptModalAnswer(IDOK);
    CKVModel starting;
    CKVModel* previous = CKVModel::Install(&starting);
    controller().ChooseStartView(GetModuleHandleW(nullptr));
    Pump();
    CKVModel::Install(previous);
    const std::vector<platform::headless::ModalRecord> shown = platform::headless::ModalRecords();
    EXPECT_EQ(1u, shown.size());
    return shown.empty() ? u"" : shown.front().text;
  }
  CKVModel model_;
  CKVModel* previous_ = nullptr;
};

TEST_F(StartViewTest, WithoutPasswordTheDataAreLoadedBeforeTheHomeView) {
  controller().ChooseStartView(GetModuleHandleW(nullptr));
  EXPECT_TRUE(model_.IsStarted());
  EXPECT_TRUE(model_.IsInitialized());
  EXPECT_NE(nullptr, model_.GetSettings());
  EXPECT_TRUE(g_log.empty()) << "the first view comes with the loop";
  Pump();
  EXPECT_EQ(std::vector<std::string>{"create 2 arg 0"}, g_log);
}

TEST_F(StartViewTest, WithAPasswordTheUnlockViewComesFirstAndNothingIsLoaded) {
  {
    CKVModel setter;
    ASSERT_EQ(0, setter.OpenSettings());
    ASSERT_EQ(0, setter.ChangePassword("tiger42", nullptr));
  }
  controller().ChooseStartView(GetModuleHandleW(nullptr));
  EXPECT_TRUE(model_.IsStarted());
  EXPECT_FALSE(model_.IsInitialized());
  EXPECT_EQ(nullptr, model_.GetAccountList());
  Pump();
  EXPECT_EQ(std::vector<std::string>{"create 68 arg 1"}, g_log);
}

// The start ends with its view: a commit run after it is not the start's
// first save, and a later navigation neither watches it nor tells its
// failure.
TEST_F(StartViewTest, ALaterNavigationLeavesACommitToWhoeverStartedIt) {
  {
    CKVModel setter;
    ASSERT_EQ(0, setter.OpenSettings());
    ASSERT_EQ(0, setter.ChangePassword("tiger42", nullptr));
  }
  controller().ChooseStartView(GetModuleHandleW(nullptr));
  Pump();
  ASSERT_EQ(kUnlockView, controller().GetCurrentViewId());
  platform::headless::ClearModalRecords();
  platform::headless::ScriptModalAnswer(IDOK);
  CKVBackgroundCommit::Start([] { return CKVFileStatus(ERROR_DISK_FULL, "\\My Documents\\x"); });
  Navigate(kNavHome);
  Pump();
  EXPECT_EQ(kAccountsSummaryView, controller().GetCurrentViewId());
  EXPECT_TRUE(platform::headless::ModalRecords().empty());
  EXPECT_FALSE(CKVBackgroundCommit::Finish()) << "its failure is left to whoever finishes it";
}

// A start that cannot open the data names the cause its failing file call
// carried: a save marker that can be neither read nor kept aside, a full
// storage (also when the commit the start leaves running fails), a folder
// that cannot be written.
struct StartFailure {
  const char* what;
  bool damagedMarker;
  int error;
  int failedWrite;  // 0: every step fails
  const char16_t* told;
};

class FailedStartTest : public StartViewTest, public ::testing::WithParamInterface<StartFailure> {};

constexpr char16_t kStartFullText[] =
    u"The storage card or device is full, so Koravel could not write your data. What could be read is shown; "
    u"make room on the storage card or device, then start Koravel again.";

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedStartTest,
    ::testing::Values(
        StartFailure{"DamagedMarker", true, EIO, 0,
                     u"The note of a save that was cut short could not be read or kept aside, so your data could "
                     u"not be opened whole. What could be read is shown; changes to it may not be saved."},
        StartFailure{"FullStorage", false, ENOSPC, 0, kStartFullText},
        // The marker's write, after the five account files: in the commit the start leaves running.
        StartFailure{"FullStorageAtTheCommit", false, ENOSPC, 6, kStartFullText},
        StartFailure{"ReadOnlyFolder", false, EACCES, 0,
                     u"Koravel's data folder cannot be written (it is read-only), so your data could not be opened "
                     u"whole. What could be read is shown; changes to it cannot be saved."}),
    [](const ::testing::TestParamInfo<StartFailure>& info) { return std::string(info.param.what); });

TEST_P(FailedStartTest, AStartThatCannotOpenTheDataNamesTheCause) {
  const StartFailure& c = GetParam();
  koravel::RegisterProgramResources();  // the shell's texts
  const std::string folder = "\\My Documents\\Quillon\\Koravel\\";
  ASSERT_TRUE(CreateDirectoryW(u"\\My Documents\\Quillon", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"\\My Documents\\Quillon\\Koravel", nullptr));
  if (c.damagedMarker) {
    ASSERT_TRUE(CKVFileAccess::Get().WriteWhole(folder + "DataSave.pending", {'K', 'V'}));
  }
  platform::headless::ClearModalRecords();
  {
    KVTestFileAccess failing;
    failing.FailWithError(c.error);
    if (c.failedWrite != 0)
      failing.FailWriteNumber(c.failedWrite);
    else
      failing.CrashAfterSteps(0);
    platform::headless::ScriptModalAnswer(IDOK);
    controller().ChooseStartView(GetModuleHandleW(nullptr));
    Pump();
  }
  ASSERT_EQ(1u, platform::headless::ModalRecords().size());
  EXPECT_EQ(c.told, platform::headless::ModalRecords().front().text);
}

// Makes a host file one that cannot be written, even for the superuser
// (immutable); false where the file system cannot.
bool MakeUnwritable(const std::string& path, bool unwritable) {
  if (geteuid() != 0) return ::chmod(path.c_str(), unwritable ? 0400 : 0600) == 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = unwritable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

// A start that cannot open the settings tells why: a registry that cannot
// be written is not one that cannot be read.
TEST_F(StartViewTest, ASettingsStoreThatCannotBeWrittenIsNamed) {
  koravel::RegisterProgramResources();
  const std::string file = session_.deviceRoot() + "/registry.db";
  ASSERT_EQ(0, model_.OpenSettings());
  platform::test::SetDeviceRoot(session_.deviceRoot());  // connected again at the next call
  if (!MakeUnwritable(file, true)) GTEST_SKIP() << "the file system keeps no immutable files";
  const std::u16string told = StartAndTell();
  MakeUnwritable(file, false);
  EXPECT_EQ(u"Koravel's settings cannot be written (the storage is read-only). Koravel will close and leave "
            u"your data as they are.",
            told);
}

// Another program keeps the registry past the wait: the start says so.
TEST_F(StartViewTest, ASettingsStoreHeldPastTheWaitIsNamed) {
  koravel::RegisterProgramResources();
  const std::string file = session_.deviceRoot() + "/registry.db";
  ASSERT_EQ(0, model_.OpenSettings());
  {
    // This process lets go of the database.
    platform::test::ScopedDeviceRoot other;
    CKVPreferences::StoreError();
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &holder));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; UPDATE keys SET written = 1",
                                    nullptr, nullptr, nullptr));
  platform::test::SetRegistryWait(200);
  const std::u16string told = StartAndTell();
  platform::test::SetRegistryWait(-1);
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(u"Another program kept Koravel's settings in use for too long, so Koravel cannot tell whether your "
            u"data are protected by a password. Koravel will close and leave your data as they are; close the "
            u"other program, then start Koravel again.",
            told);
}

// The box that tells of a failed first commit waits for the user: the
// program is idle while it is up, also when the commit had ended before
// the start watched it.
TEST_F(StartViewTest, TheFirstCommitsFailureBoxLeavesTheProgramIdle) {
  koravel::RegisterProgramResources();
  platform::headless::ClearModalRecords();
  bool idleUnderTheBox = false;
  {
    KVTestFileAccess failing;
    failing.FailWithError(ENOSPC);
    failing.FailWriteNumber(6);  // the marker's write, in the commit the start leaves running
    platform::headless::OnNextModal([&](HWND) {
      idleUnderTheBox = platform::headless::PumpUntilIdle(3000);
      platform::headless::PressKey(VK_RETURN);
    });
    controller().ChooseStartView(GetModuleHandleW(nullptr));
    CKVBackgroundCommit::WaitUnlessCommitting();
    Pump();
  }
  ASSERT_EQ(1u, platform::headless::ModalRecords().size());
  EXPECT_TRUE(idleUnderTheBox);
}

// The start's commit fails (as on a full volume): the settings it undid
// are written again each on its own, the profile with its defaults, the
// default account key and the reminder's status.
TEST_F(StartViewTest, SettingsUndoneByAFailedStartCommitAreWrittenAgain) {
  const std::u16string profile = u"Software\\Quillon\\Koravel HandHeld\\HandHeld - Generic";
  controller().ChooseStartView(GetModuleHandleW(nullptr));
  platform::test::FailRegistryCommits(1);
  Pump();
  platform::test::FailRegistryCommits(0);
  ASSERT_EQ(std::vector<std::string>{"create 2 arg 0"}, g_log);
  // A registry call waits for the commit, whose failure is posted by then.
  CKVRegistry::KeyExists(HKEY_CURRENT_USER, profile);
  Pump();
  EXPECT_EQ(1u, CKVRegistry::ReadDWord(HKEY_CURRENT_USER, profile, u"Show Year", 0));
  EXPECT_TRUE(CKVRegistry::KeyExists(HKEY_CURRENT_USER, profile + u"\\Preferences"));
  EXPECT_EQ(0u, CKVRegistry::ReadDWord(HKEY_CURRENT_USER, u"Software\\Quillon\\Koravel HandHeld\\Today_PlugIn",
                                       u"Reminder Status", 99));
}

}  // namespace
