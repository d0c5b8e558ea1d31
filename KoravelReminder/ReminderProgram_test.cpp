/*
 * Drives the reminder program inside a headless session with a virtual clock, and once as a real
 * process. Each test writes the status and due time to the registry as the main program would,
 * starts the program, and moves time either by Advance, which runs the timers, or by WaitForTimer,
 * which jumps the clock and calls the timer handler itself. Results are read from the notice
 * window, the armed seconds in the context and the registry values. A test that starts the program
 * twice must call Finish in between, because Start turns away a second copy.
 */
#include "ReminderProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ReminderRegistry.h"
#include "platform/headless_driver.h"
#include "platform/test_hooks.h"
#include "platform/testing_programs.h"
#include "platform/win32.h"
#include "resources/ReminderResources.h"

namespace {

namespace pt = platform::headless;

// Has to be the same path as in ReminderRegistry.cpp, or the program would not see the values set
// here.
constexpr const char16_t* kReminderKey = u"Software\\Quillon\\Koravel HandHeld\\Today_PlugIn";
constexpr DWORD kHour = 3600;
constexpr DWORD kDay = 86400;

// Creates the key when it is missing, which the program's own writes do not do. A failed assertion
// leaves this helper alone, not the calling test.
void WriteValue(const char16_t* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kReminderKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

DWORD ReadValue(const char16_t* name) {
  HKEY key = nullptr;
  // Returned when the key or value is missing, so that a missing value is not taken for a stored
  // 0.
  DWORD value = 0xFFFFFFFF;
  DWORD size = sizeof value;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kReminderKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return value;
  RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return value;
}

void SetReminder(DWORD status, DWORD nearest) {
  WriteValue(u"Reminder Status", status);
  WriteValue(u"Nearest Date Time", nearest);
}

void Broadcast(const char16_t* name) {
  // The message is only queued here; the pump delivers it, so callers can check its effect right
  // after this returns.
  PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(name), 0, 0);
  pt::PumpUntilIdle();
}

// Equal strings register to equal ids, so these two must match those in ReminderProgram::Start
// letter for letter.
constexpr const char16_t* kStart =
    u"KV_START_REMINDER_NOTIFICATION-{F02FFEDF-351F-4266-97ED-217AA8AD7A60}";
constexpr const char16_t* kStop =
    u"KV_STOP_REMINDER_NOTIFICATION-{EFD617B9-D386-47de-9A5F-CF104470940A}";

// The session is a member, so it outlives TearDown and Finish still has it for destroying windows
// and timers. started_ tells TearDown whether there is a program to finish.
class ReminderProgramTest : public ::testing::Test {
 protected:
  static pt::SessionOptions Options() {
    pt::SessionOptions options;
    options.virtualClock = true;
    return options;
  }
  void SetUp() override { RegisterReminderResources(); }
  void TearDown() override {
    if (started_) ReminderProgram::Finish();
  }

  void StartProgram() {
    started_ = ReminderProgram::Start(nullptr);
    ASSERT_TRUE(started_);
    pt::PumpUntilIdle();
  }
  static HWND Notice() { return pt::FindWindowByClass(u"UpcomingTransactionReminder"); }
  static void Advance(DWORD seconds) {
    // In steps, as a long-running device would see its timers.
    for (DWORD left = seconds; left > 0;) {
      // Advance(7300) moves the clock by 3600, 3600 and 100 seconds.
      const DWORD step = left > kHour ? kHour : left;
      pt::AdvanceClock(step * 1000);
      left -= step;
    }
    pt::PumpUntilIdle();
  }
  // Moves "now" without running the timers; then FireTimer acts as the
  // pending timer's firing.
  static void JumpClock(DWORD seconds) {
    // SYSTEMTIME has no arithmetic, so the sum is made in FILETIME's units of 100 ns. One hour
    // adds 36,000,000,000 of them, more than 32 bits hold, hence the 64-bit union.
    SYSTEMTIME now;
    GetSystemTime(&now);
    FILETIME t{};
    SystemTimeToFileTime(&now, &t);
    ULARGE_INTEGER ticks{};
    ticks.u.LowPart = t.dwLowDateTime;
    ticks.u.HighPart = t.dwHighDateTime;
    ticks.QuadPart += static_cast<unsigned long long>(seconds) * 10000000ull;
    t = FILETIME{ticks.u.LowPart, ticks.u.HighPart};
    FileTimeToSystemTime(&t, &now);
    platform::test::SetFixedSystemTime(now);
  }
  // Needs a started program, as Context() is null otherwise; 0 means that no timer is pending.
  static DWORD TimerSeconds() { return ReminderProgram::Context()->timerSeconds; }
  // Runs the pending timer's time out and fires it.
  static void WaitForTimer() {
    // Read before the handler runs, because OnReminderTimer stops the timer and sets this to 0.
    const DWORD seconds = TimerSeconds();
    // With nothing armed, the call below would act out a firing that could not happen.
    ASSERT_NE(seconds, 0u);
    JumpClock(seconds);
    ReminderProgram::OnReminderTimer(ReminderProgram::Context());
    pt::PumpUntilIdle();
  }
  static void Command(UINT id) {
    // Sent, not posted, so the notice has handled the command before the pump runs what it left
    // behind.
    SendMessageW(Notice(), WM_COMMAND, id, 0);
    pt::PumpUntilIdle();
  }

  pt::Session session_{Options()};
  bool started_ = false;
};

TEST_F(ReminderProgramTest, AReminderDueAtStartIsShownFiveSecondsLater) {
  // Overdue by a minute, so Start arms kStartDelaySeconds and the notice may not be up before
  // those 5 seconds are over.
  SetReminder(1, PalmNow() - 60);
  StartProgram();
  EXPECT_EQ(Notice(), nullptr);
  Advance(5);
  HWND notice = Notice();
  ASSERT_NE(notice, nullptr);
  WCHAR title[64] = {};
  GetWindowTextW(notice, title, 64);
  EXPECT_EQ(std::u16string(title), u"KoravelReminder");
  HWND text = pt::FindWindowByText(
      u"There are several upcoming transactions due in Koravel application.", notice);
  EXPECT_NE(text, nullptr);
  // The picture's red day at (5, 25) + (28, 30) of the client area.
  POINT day{5 + 28, 25 + 30};
  // The point (33, 55) is relative to the notice, while ScreenPixel is asked in screen
  // coordinates.
  ClientToScreen(notice, &day);
  EXPECT_EQ(pt::ScreenPixel(day.x, day.y), RGB(0xD0, 0x20, 0x20));
  // The timer's due check wrote the time, and the clock has not moved since.
  EXPECT_EQ(ReadValue(u"CurrentTime"), PalmNow());
}

// The messages waiting, dispatched as the loop does; true when they
// ended it.
bool LoopEnds() {
  MSG msg;
  // PeekMessageW returns false on an empty queue where GetMessageW would wait. It does not report
  // WM_QUIT by its result, so the message itself is compared.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return true;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return false;
}

// A close of the screen's window reaches the front window, the notice
// (or the hidden window): the system ends the program, which ends its
// loop and then frees the notice with the rest.
TEST_F(ReminderProgramTest, AWindowClosedEndsTheLoop) {
  SetReminder(1, PalmNow() - 60);
  StartProgram();
  Advance(5);
  HWND notice = Notice();
  ASSERT_NE(notice, nullptr);
  PostMessageW(GetForegroundWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(LoopEnds());
  EXPECT_EQ(notice, Notice()) << "closed by the program's end, not before";
  // The first quit message was taken off the queue above, so this one shows that the hidden window
  // ends the loop by itself.
  PostMessageW(ReminderProgram::Context()->hiddenWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(LoopEnds());
  ReminderProgram::Finish();
  // Keeps TearDown from calling Finish a second time.
  started_ = false;
  EXPECT_EQ(nullptr, Notice());
}

TEST_F(ReminderProgramTest, NothingIsShownWithoutAPendingReminder) {
  struct Case {
    DWORD status;
    bool withTime;
  };
  // A reminder is pending with status 1 and a time other than 0: the first case lacks the time,
  // the second has the status cleared, and the third has a status other than 1.
  for (const Case& c : {Case{1, false}, Case{0, true}, Case{2, true}}) {
    SetReminder(c.status, c.withTime ? PalmNow() - 60 : 0);
    StartProgram();
    EXPECT_EQ(TimerSeconds(), 0u) << c.status;
    Advance(10);
    EXPECT_EQ(Notice(), nullptr) << c.status;
    // Releases the program mutex, without which the next round's Start would return false.
    ReminderProgram::Finish();
    started_ = false;
  }
}

TEST_F(ReminderProgramTest, AReminderDueLaterIsShownWhenItFallsDueEvenFarAhead) {
  SetReminder(1, PalmNow() + kHour);
  StartProgram();
  EXPECT_EQ(TimerSeconds(), kHour);
  ReminderProgram::Finish();
  // Beyond one timer's reach: armed for a day at a time.
  SetReminder(1, PalmNow() + 60 * kDay);
  StartProgram();
  int timers = 0;
  // The limit of 100 ends the loop should the notice never appear.
  for (; Notice() == nullptr && timers < 100; ++timers) {
    EXPECT_EQ(TimerSeconds(), ReminderProgram::kMaxTimerSeconds);
    WaitForTimer();
  }
  // Start arms the first day and 59 firings re-arm one day each; at the 60th the due time equals
  // now, which counts as due.
  EXPECT_EQ(timers, 60);
  EXPECT_NE(Notice(), nullptr);
}

TEST_F(ReminderProgramTest, TheStartMessageWatchesAReminderThatFallsDueLater) {
  SetReminder(0, PalmNow() + kHour);  // the main program runs
  StartProgram();
  // The time lies ahead, but status 0 means not pending, so neither the window's creation nor
  // Start arms a timer.
  EXPECT_EQ(TimerSeconds(), 0u);
  SetReminder(1, PalmNow() + kHour);  // the user left it
  // Runs the same check as a program start, which now finds the reminder pending and arms the full
  // hour.
  Broadcast(kStart);
  EXPECT_EQ(TimerSeconds(), kHour);
  WaitForTimer();
  EXPECT_NE(Notice(), nullptr);
}

TEST_F(ReminderProgramTest, ATimerFiringAfterTheMainProgramClearedTheStatusShowsNothing) {
  SetReminder(1, PalmNow() + kHour);
  StartProgram();
  // The timer stays armed; the status is read again when it fires, and that is what holds the
  // notice back.
  WriteValue(u"Reminder Status", 0);
  WaitForTimer();
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_EQ(TimerSeconds(), 0u);
}

TEST_F(ReminderProgramTest, TheStopMessageClosesTheNoticeAndTheStartMessageBringsItBack) {
  SetReminder(1, PalmNow() - 60);
  StartProgram();
  Advance(5);
  ASSERT_NE(Notice(), nullptr);
  Broadcast(kStop);
  EXPECT_EQ(Notice(), nullptr);
  Broadcast(kStart);
  // The start message arms the 5-second delay for an overdue reminder and does not show the notice
  // at once.
  EXPECT_EQ(Notice(), nullptr);
  Advance(5);
  EXPECT_NE(Notice(), nullptr);
}

TEST_F(ReminderProgramTest, DoneClearsTheReminder) {
  SetReminder(1, PalmNow() - 60);
  StartProgram();
  Advance(5);
  ASSERT_NE(Notice(), nullptr);
  // Soft key 0 is the notice's Done.
  pt::PressSoftKey(0);
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_EQ(ReadValue(u"Reminder Status"), 0u);
  EXPECT_EQ(TimerSeconds(), 0u);
}

TEST_F(ReminderProgramTest, SnoozeShowsTheNoticeAgainTenMinutesLater) {
  SetReminder(1, PalmNow() - 60);
  StartProgram();
  Advance(5);
  // Taken before the command; the clock stands still meanwhile, so the exact sum can be compared
  // below.
  const DWORD snoozedAt = PalmNow();
  Command(IDM_REMINDER_SNOOZE);
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_EQ(ReadValue(u"Snoozed Time"), snoozedAt + 600);
  EXPECT_EQ(ReadValue(u"Reminder Status"), 1u);
  // The due check looks at the nearest time and not at the snoozed one, so it is this timer that
  // holds the notice back for ten minutes.
  EXPECT_EQ(TimerSeconds(), 600u);
  WaitForTimer();
  EXPECT_NE(Notice(), nullptr);
}

TEST_F(ReminderProgramTest, ASecondCopyEndsAtOnce) {
  StartProgram();
  // The first copy holds the program mutex, so this call returns before it creates a context or
  // window.
  EXPECT_FALSE(ReminderProgram::Start(nullptr));
}

class ReminderGotoTest : public ReminderProgramTest {
 protected:
  std::string MainProgramLog() const {
    const std::string path = session_.deviceRoot() + "/main-program.log";
    // The main program is a process of its own, so its log appears some time after Goto. It is
    // renamed into place, so once it exists its text is complete.
    platform::test::WaitUntil([&] { return std::filesystem::exists(path); });
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void SetInstallFolder(const std::u16string& folder) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Quillon\\Koravel HandHeld", 0, nullptr, 0,
                    KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, u"KoravelInstallDir", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
  }
};

TEST_F(ReminderGotoTest, GotoStartsTheMainProgramFromTheInstallFolder) {
  ASSERT_TRUE(platform::test::LinkProgram(session_.deviceRoot(), "Program Files/Test Install",
                                          "KoravelPPC", "reminder_MainProgram_child"));
  SetInstallFolder(u"\\Program Files\\Test Install");
  SetReminder(1, PalmNow() - 60);
  StartProgram();
  Advance(5);
  Command(IDM_REMINDER_GOTO);
  // One line per argument: the main program was started with the single argument N.
  EXPECT_EQ(MainProgramLog(), "N\n");
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_EQ(ReadValue(u"Reminder Status"), 0u);
}

TEST_F(ReminderGotoTest, AFailedGotoKeepsTheReminder) {
  SetInstallFolder(u"\\Program Files\\Nowhere");
  SetReminder(1, PalmNow() - 60);
  StartProgram();
  Advance(5);
  Command(IDM_REMINDER_GOTO);
  // Nothing could be started from that folder, so the notice stays up and the status stays 1 for
  // another try.
  EXPECT_NE(Notice(), nullptr);
  EXPECT_EQ(ReadValue(u"Reminder Status"), 1u);
}

TEST(ReminderProcess, ASecondProgramEndsAtOnceWithoutTouchingTheRegistry) {
  platform::test::ScopedDeviceRoot root;
  // Held by the test itself, this mutex makes the started process find a running copy.
  HANDLE mutex =
      CreateMutexW(nullptr, TRUE, u"KoravelReminder-{C9F48CE2-4AD0-4f95-9507-0696017B990E}");
  ASSERT_NE(mutex, nullptr);
  ASSERT_TRUE(platform::test::LinkProgram(root.path(), "Program Files/Test", "KoravelReminder",
                                          "KoravelReminder"));
  SetReminder(1, PalmNow() - 60);
  // Any due check would overwrite this with the current time, so a 7 at the end shows that none
  // ran.
  WriteValue(u"CurrentTime", 7);
  // CreateProcessW takes its command line as a writable buffer, so this is an array and not a
  // literal.
  WCHAR noArguments[] = u"";
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessW(u"\\Program Files\\Test\\KoravelReminder.exe", noArguments, nullptr,
                             nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  ASSERT_EQ(WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
  // Starts as 1, so a failed query of the exit code cannot pass for the expected 0.
  DWORD code = 1;
  GetExitCodeProcess(info.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(ReadValue(u"CurrentTime"), 7u);
  CloseHandle(info.hProcess);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace
