// The built reminder program in its own process, driven through the
// layer's remote control, beside the built main program or a stand-in.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include "ReminderRegistry.h"
#include "platform/test_hooks.h"
#include "platform/testing_programs.h"
#include "platform/win32.h"
#include "testing/EndToEndProgram.h"

// POSIX leaves this declaration to the program; TerminateOn copies the variables from it.
extern char** environ;

namespace {

// The tests and the reminder program share their state through this key: the tests write a due
// time and status here and read back what the program made of them.
constexpr const char16_t* kReminderKey = u"Software\\Quillon\\Koravel HandHeld\\Today_PlugIn";
// The install folder in two forms: relative to the device root for linking programs, and below as
// a device path for the registry and CreateProcessW. Both must name the same folder.
const char kInstallFolder[] = "Program Files/Quillon/Koravel";
constexpr char16_t kInstallDir[] = u"\\Program Files\\Quillon\\Koravel";
// The notice's window class and title as the "tree" command prints them. It has to follow any
// change of the class name in ReminderNotice.cpp.
const char kNoticeLine[] = "UpcomingTransactionReminder \"KoravelReminder\"";

// Creates the key if it isn't there yet. A failed assertion here leaves this helper only; the
// calling test goes on, marked as failed.
void WriteValue(const char16_t* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kReminderKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

DWORD ReadValue(const char16_t* name) {
  HKEY key = nullptr;
  // Returned when the key or value is missing, so a test that expects 0 or 1 can't pass by
  // accident.
  DWORD value = 0xFFFFFFFF;
  DWORD size = sizeof value;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kReminderKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
  RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return value;
}

void SetInstallFolder() {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Quillon\\Koravel HandHeld", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &key, nullptr);
  const std::u16string folder = kInstallDir;
  // The size is in bytes and includes the ending zero: 30 characters make 62 bytes.
  RegSetValueExW(key, u"KoravelInstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                 static_cast<DWORD>((folder.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

// A picture of the screen decoded from the PNG bytes the program sent.
class Picture {
 public:
  // The bytes are copied into png_ because Read hands them out piece by piece while cairo decodes.
  // After a failure cairo returns a surface in an error state, not null, so valid() and the
  // destructor still work on it.
  explicit Picture(const std::string& png) : png_(png) {
    image_ = cairo_image_surface_create_from_png_stream(Read, this);
    if (cairo_surface_status(image_) == CAIRO_STATUS_SUCCESS) cairo_surface_flush(image_);
  }
  ~Picture() { cairo_surface_destroy(image_); }
  bool valid() const { return cairo_surface_status(image_) == CAIRO_STATUS_SUCCESS; }
  // To be called only when valid() holds, and with a position inside the picture, since neither is
  // checked.
  COLORREF pixel(int x, int y) const {
    // The stride counts bytes and can exceed the width of a row, so the row is found by bytes and
    // only then read as 32-bit pixels.
    const unsigned char* row = cairo_image_surface_get_data(image_) + y * cairo_image_surface_get_stride(image_);
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    // Cairo keeps red in bits 16 to 23, whereas a COLORREF has it in the lowest byte: 0x00FF8000
    // becomes red 255, green 128, blue 0.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Counts the matching pixels; the right and bottom edges are not part of the area, as usual for
  // a RECT.
  int count(const RECT& area, const std::function<bool(COLORREF)>& match) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += match(pixel(x, y)) ? 1 : 0;
    return n;
  }

 private:
  static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
    auto* self = static_cast<Picture*>(closure);
    // A request past the end fails the decoding, so a cut-off picture shows up as invalid instead
    // of being read beyond its bytes.
    if (self->offset_ + length > self->png_.size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, self->png_.data() + self->offset_, length);
    self->offset_ += length;
    return CAIRO_STATUS_SUCCESS;
  }
  std::string png_;
  size_t offset_ = 0;
  cairo_surface_t* image_ = nullptr;
};

// Runs the reminder under a device root of its own. A test either starts it with StartReminder,
// which keeps a process handle, or lets the main program start it and notes only its process id;
// TearDown tells the two apart by the handle.
class ReminderEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::test::LinkProgram(root_.path(), kInstallFolder, "KoravelReminder", "KoravelReminder"));
    SetInstallFolder();
  }
  void TearDown() override {
    // The main program goes first, as it starts the reminder itself.
    main_.reset();
    if (reminder_ != nullptr) {
      TerminateProcess(reminder_, 0);
      // Waits for the end so that the process is normally gone before root_ is destroyed.
      WaitForSingleObject(reminder_, 30000);
      CloseHandle(reminder_);
    } else if (reminderId_ != 0) {
      kill(static_cast<pid_t>(reminderId_), SIGKILL);  // the main program started it
    }
  }

  void LinkMainProgram(const char* built) {
    ASSERT_TRUE(platform::test::LinkProgram(root_.path(), kInstallFolder, "KoravelPPC", built));
  }
  // A reminder due a minute ago, pending.
  static void SetDueReminder() {
    WriteValue(u"Reminder Status", 1);
    // The times are counted in seconds, so this is one minute ago.
    WriteValue(u"Nearest Date Time", PalmNow() - 60);
  }

  void StartReminder() {
    // A writable array, because CreateProcessW takes its command line as a non-const pointer.
    WCHAR noArguments[] = u"";
    PROCESS_INFORMATION info{};
    const std::u16string path = std::u16string(kInstallDir) + u"\\KoravelReminder.exe";
    ASSERT_TRUE(CreateProcessW(path.c_str(), noArguments, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    CloseHandle(info.hThread);
    reminder_ = info.hProcess;
    reminderId_ = info.dwProcessId;
    // The program counts as started once it answers a command; before that, Send would give an
    // empty text.
    ASSERT_TRUE(platform::test::WaitUntil([this] { return !Send("tree").empty(); }));
  }

  // Gives an empty text when the program can't be reached or refuses the command. The tests
  // therefore treat any non-empty answer as success.
  std::string Send(const std::string& command) const {
    platform::remote::Answer answer;
    if (!platform::remote::SendCommand(reminderId_, command, answer) || !answer.ok) return "";
    return answer.body;
  }
  // Asks anew on each call. No answer counts as no notice.
  bool NoticeShown() const { return Send("tree").find(kNoticeLine) != std::string::npos; }
  // The notice comes 5 s after a start or a start message finds a reminder due.
  bool WaitForNotice() const {
    // After the notice appears, "idle" must be answered too before a test takes a picture or sends
    // keys.
    return platform::test::WaitUntil([this] { return NoticeShown(); }) && !Send("idle").empty();
  }
  bool WaitForNoNotice() const {
    return platform::test::WaitUntil([this] { return !NoticeShown(); });
  }

  std::string MainProgramLog() const {
    const std::string path = root_.path() + "/main-program.log";
    // The log appears by a rename once it is complete, so its existence is enough to wait for.
    platform::test::WaitUntil([&] { return std::filesystem::exists(path); });
    return platform::test::FileText(path);
  }

  platform::test::ScopedDeviceRoot root_;
  HANDLE reminder_ = nullptr;
  DWORD reminderId_ = 0;
  std::unique_ptr<e2e::Koravel> main_;
};

TEST_F(ReminderEndToEndTest, ADueReminderShowsTheNoticeAndDoneClearsIt) {
  SetDueReminder();
  StartReminder();
  ASSERT_TRUE(WaitForNotice());
  const std::string png = Send("screen");
  Picture picture(png);
  ASSERT_TRUE(picture.valid());
  // The expected colour comes from the system colour, not from a fixed number.
  const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
  EXPECT_EQ(picture.pixel(2, 317), caption) << "the soft-key bar";
  // The heading in the caption colour, the picture and the text below it.
  EXPECT_GT(picture.count({0, 26, 240, 46}, [](COLORREF c) { return GetBValue(c) > GetRValue(c) + 60; }), 20);
  // Counts dark pixels and asks for a minimum, so that the test doesn't depend on the exact shape
  // of the letters.
  EXPECT_GT(picture.count({0, 110, 240, 200}, [](COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) < 100; }),
            50);
  // Keeps the picture for inspection, outside the device root the fixture works in.
  if (HasFailure()) {
    std::ofstream out(platform::test::BuiltProgramFolder() + "/reminder-notice.png", std::ios::binary);
    out << png;
  }

  EXPECT_FALSE(Send("softkey left").empty());  // Done
  EXPECT_TRUE(WaitForNoNotice());
  EXPECT_EQ(ReadValue(u"Reminder Status"), 0u);
}

TEST_F(ReminderEndToEndTest, SnoozeWritesTheSnoozedTimeAndClosesTheNotice) {
  SetDueReminder();
  StartReminder();
  ASSERT_TRUE(WaitForNotice());
  // Taken before the menu is used, so that the snoozed time must lie between this plus 600 and the
  // time after closing plus 600.
  const DWORD before = PalmNow();
  EXPECT_FALSE(Send("softkey right").empty());  // Menu
  EXPECT_FALSE(Send("key down").empty());       // Snooze
  EXPECT_FALSE(Send("key enter").empty());
  EXPECT_TRUE(WaitForNoNotice());
  const DWORD snoozed = ReadValue(u"Snoozed Time");
  EXPECT_GE(snoozed, before + 600);
  EXPECT_LE(snoozed, PalmNow() + 600);
  // Snoozing leaves the reminder pending; only the time is new.
  EXPECT_EQ(ReadValue(u"Reminder Status"), 1u);
}

TEST_F(ReminderEndToEndTest, GotoStartsTheMainProgramWithN) {
  LinkMainProgram("reminder_MainProgram_child");
  SetDueReminder();
  StartReminder();
  ASSERT_TRUE(WaitForNotice());
  EXPECT_FALSE(Send("softkey right").empty());
  EXPECT_FALSE(Send("key down").empty());
  EXPECT_FALSE(Send("key down").empty());  // Goto
  EXPECT_FALSE(Send("key enter").empty());
  // The started program writes its log in its own time.
  EXPECT_TRUE(platform::test::WaitUntil([this] { return MainProgramLog() == "N\n"; })) << MainProgramLog();
  EXPECT_TRUE(WaitForNoNotice());
  // A successful Goto ends like Done and clears the status.
  EXPECT_EQ(ReadValue(u"Reminder Status"), 0u);
}

TEST_F(ReminderEndToEndTest, TheMainProgramsStartClosesTheNotice) {
  LinkMainProgram("KoravelPPC");
  SetDueReminder();
  StartReminder();
  ASSERT_TRUE(WaitForNotice());
  // Started only now, with the notice already open, so that its start is what closes it.
  main_ = std::make_unique<e2e::Koravel>();
  ASSERT_TRUE(main_->WaitUntilUp());
  ASSERT_TRUE(main_->WaitUntilIdle());
  EXPECT_TRUE(WaitForNoNotice()) << "the stop message closes the notice";
  // The status is polled because the main program and the reminder run in their own time.
  EXPECT_TRUE(platform::test::WaitUntil([] { return ReadValue(u"Reminder Status") == 0; }));
  // The main program's own start of the reminder ended as a second copy.
  EXPECT_EQ(WaitForSingleObject(reminder_, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(ReminderEndToEndTest, ExitFromTheMainProgramShowsADueReminder) {
  LinkMainProgram("KoravelPPC");
  main_ = std::make_unique<e2e::Koravel>();
  ASSERT_TRUE(main_->WaitUntilUp());
  ASSERT_TRUE(main_->WaitUntilIdle());
  // The main program started the reminder from its install folder.
  DWORD reminder = 0;
  // The main program keeps the reminder's process id to itself, so it is found by elimination: the
  // listening program that isn't the main one.
  ASSERT_TRUE(platform::test::WaitUntil([&] {
    for (DWORD pid : platform::remote::ListeningPrograms())
      if (pid != static_cast<DWORD>(main_->Pid())) reminder = pid;
    return reminder != 0;
  }));
  // From here Send reaches this process, and TearDown ends it by its id, as there is no handle.
  reminderId_ = reminder;
  // Only the time is written. The status is left to the main program, which sets it to 1 on exit,
  // as checked below.
  WriteValue(u"Nearest Date Time", PalmNow() - 60);
  EXPECT_FALSE(NoticeShown());

  // Exit: the last item of the home view's menu.
  ASSERT_FALSE(main_->Command("softkey right").empty());
  const std::string tree = main_->Command("tree");
  int left = 0, top = 0, right = 0, bottom = 0;
  // The open menu must be the first line of the tree; its four numbers are the edges on the
  // screen.
  ASSERT_EQ(std::sscanf(tree.c_str(), "PopupMenu \"\" id=0 (%d,%d,%d,%d)", &left, &top, &right, &bottom), 4) << tree;
  // Ten pixels above the lower edge falls on the last item: a menu at (100,150,230,290) is tapped
  // at (124,280).
  main_->Command("tap " + std::to_string(left + 24) + " " + std::to_string(bottom - 10));
  EXPECT_TRUE(platform::test::WaitUntil([] { return ReadValue(u"Reminder Status") == 1; }));
  EXPECT_TRUE(WaitForNotice()) << "the start message shows the due reminder";
  EXPECT_EQ(main_->Stop(), 0);
}

// The built program on the fixture's device root on a display ("headless",
// or "sdl" on SDL's display without a screen), its standard error into a
// file; ended by SIGTERM once it answers.
struct EndedBySignal {
  // The defaults are the failing values, so an early return can't pass the test's checks.
  bool reaped = false;
  int signal = 0;
  std::string log;
  bool socketLeft = true;
};

// Starts the program directly with posix_spawn, because the test needs its own environment, the
// error output and the signal that ended it.
EndedBySignal TerminateOn(const std::string& root, const std::string& display) {
  EndedBySignal ended;
  const std::string program = platform::test::BuiltProgram("KoravelReminder");
  const std::string log = root + "/reminder.log";
  std::vector<std::string> variables;
  // Inherited settings of these two variables are dropped, so each appears once with the value set
  // below. The length 16 includes the equals sign, so longer names with the same beginning are
  // kept.
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "KORAVEL_DISPLAY=", 16) != 0 && std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0)
      variables.emplace_back(*e);
  variables.push_back("KORAVEL_DISPLAY=" + display);
  variables.push_back("SDL_VIDEODRIVER=dummy");
  std::vector<char*> envp;
  // The pointers lead into the strings, so the list must be complete by now: a later push_back
  // could move them.
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Truncated at each start, so the second display's log doesn't begin with the line from the
  // first.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* args[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, args, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(0, spawned) << "build " << program;
  // Without a child the id is still 0, and kill with 0 would signal the test's own process group.
  if (spawned != 0) return ended;
  const std::string socket = root + "/run/ui-" + std::to_string(child) + ".sock";
  platform::remote::Answer answer;
  // An answer proves that the control socket existed, so its absence later means it was removed.
  EXPECT_TRUE(platform::test::WaitUntil(
      [&] { return platform::remote::SendCommand(static_cast<DWORD>(child), "tree", answer) && answer.ok; }));
  kill(child, SIGTERM);
  const platform::test::ChildEnd end = platform::test::ReapChild(child);
  ended.reaped = end.reaped;
  ended.signal = end.signal;
  // Read after the child has been reaped, when it can't write any more.
  ended.log = platform::test::FileText(log);
  ended.socketLeft = std::filesystem::exists(socket);
  return ended;
}

// Ended by the system headless and in its SDL window: a line in its log,
// no control socket left, and the next start runs.
TEST_F(ReminderEndToEndTest, ATerminationSignalEndsItWithItsLineOnEitherDisplay) {
  // Both rounds use the same device root, so whatever the first leaves behind would meet the
  // second.
  for (const char* display : {"headless", "sdl"}) {
    SCOPED_TRACE(display);
    const EndedBySignal ended = TerminateOn(root_.path(), display);
    EXPECT_TRUE(ended.reaped) << "still running";
    // The process must really die from the signal; an ordinary exit would not report one.
    EXPECT_EQ(SIGTERM, ended.signal);
    EXPECT_EQ("KoravelReminder: ended by signal 15 (SIGTERM)\n", ended.log);
    EXPECT_FALSE(ended.socketLeft);
  }
  StartReminder();
  EXPECT_FALSE(Send("tree").empty()) << "a start after the ends";
}

}  // namespace
