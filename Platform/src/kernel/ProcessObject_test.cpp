/*
 * Tests of starting, waiting for and ending processes, mostly through the public calls and with a
 * real child program linked into a temporary device root. The child is steered by its command
 * line: it exits with a given code, sleeps, or reports its arguments to a file below the root,
 * which the test then reads back. The last test uses FindDeviceProgram and ProcessObject directly,
 * because it has to change the disk between the lookup and the start.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DeviceProgram.h"
#include "ProcessObject.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/test_hooks.h"
#include "platform/testing_programs.h"

namespace {

// Milliseconds. An upper bound for a hung child; a wait returns as soon as the process ends.
constexpr DWORD kLongWait = 60000;
constexpr char16_t kChild[] = u"\\Program Files\\Test\\SyncChild.exe";

class ProcessTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so a child that was not built shows up
  // as this message.
  void SetUp() override {
    ASSERT_TRUE(platform::test::LinkProgram(root_.path(), "Program Files/Test", "SyncChild", "kernel_Sync_child"))
        << "build kernel_Sync_child first";
  }

  // The command line is taken by value because CreateProcessW wants a writable buffer. The caller
  // owns the returned process handle; on failure the result is null and the last error is left for
  // the caller to check.
  HANDLE Start(const char16_t* application, std::u16string commandLine) {
    PROCESS_INFORMATION information{};
    if (!CreateProcessW(application, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        nullptr, &information))
      return nullptr;
    CloseHandle(information.hThread);
    return information.hProcess;
  }

  DWORD RunToEnd(const char16_t* application, const std::u16string& commandLine) {
    HANDLE process = Start(application, commandLine);
    // 0xDEAD lies outside the 0-255 a child can exit with, so a failed start cannot pass for an
    // expected code.
    if (process == nullptr) return 0xDEAD;
    EXPECT_EQ(WaitForSingleObject(process, kLongWait), WAIT_OBJECT_0);
    DWORD code = 0xDEAD;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    CloseHandle(process);
    return code;
  }

  // A file that is missing reads as empty text, so a report that was never written fails the
  // comparison.
  std::string ReadFile(const std::string& name) {
    std::ifstream in(root_.path() + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Googletest builds a new fixture object for each test, so no test sees another's files.
  platform::test::ScopedDeviceRoot root_;
};

TEST_F(ProcessTest, ExitCodeArrivesWhenTheProcessEnds) {
  EXPECT_EQ(RunToEnd(kChild, u"exit 0"), 0u);
  EXPECT_EQ(RunToEnd(kChild, u"exit 7"), 7u);
  // 255 is the largest status an exiting child can pass on.
  EXPECT_EQ(RunToEnd(kChild, u"exit 255"), 255u);
}

TEST_F(ProcessTest, RunningProcessIsStillActiveUntilTerminated) {
  HANDLE process = Start(kChild, u"sleep 60000");
  ASSERT_NE(process, nullptr);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(process, 100), WAIT_TIMEOUT);
  EXPECT_TRUE(TerminateProcess(process, 1234));
  EXPECT_EQ(WaitForSingleObject(process, kLongWait), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  // 1234 does not fit an exit status, and SIGKILL alone would read as 137, so this value can only
  // come from the TerminateProcess call.
  EXPECT_EQ(code, 1234u);
  EXPECT_FALSE(TerminateProcess(process, 1));  // already ended
  CloseHandle(process);
}

TEST_F(ProcessTest, ArgumentsAreSplitAsOnWindows) {
  // The report holds the program's path and then one argument per line: quotes join two words, \"
  // is a literal quote, "" is an empty argument that leaves a blank line, and U+00E9 arrives as
  // the UTF-8 bytes C3 A9.
  EXPECT_EQ(RunToEnd(kChild, u"report args.txt \"two words\" a\\\"b {3F6B}-x \"\" \xE9"), 0u);
  EXPECT_EQ(ReadFile("args.txt"), "\\Program Files\\Test\\SyncChild.exe\ntwo words\na\"b\n{3F6B}-x\n\n\xC3\xA9\n");
}

TEST_F(ProcessTest, ProgramPathsResolveAsOnTheDevice) {
  // Folders are matched without regard to case; the path reported is the one on disk.
  EXPECT_EQ(RunToEnd(u"\\program files\\test\\syncchild.exe", u"report lower.txt"), 0u);
  EXPECT_EQ(ReadFile("lower.txt"), "\\Program Files\\Test\\SyncChild.exe\n");
  // Without an application name the command line starts with the program.
  EXPECT_EQ(RunToEnd(nullptr, u"\"\\Program Files\\Test\\SyncChild.exe\" exit 9"), 9u);
  // A bare name is a program of \Windows.
  ASSERT_TRUE(platform::test::LinkProgram(root_.path(), "Windows", "peghelp", "kernel_Sync_child"));
  EXPECT_EQ(RunToEnd(u"peghelp.exe", u"report help.txt Koravel.htm#Transactions"), 0u);
  EXPECT_EQ(ReadFile("help.txt"), "\\Windows\\peghelp.exe\nKoravel.htm#Transactions\n");
}

TEST_F(ProcessTest, MissingProgramsAreNotFound) {
  // In turn: a missing file, a missing folder, a wrong extension and a bare name.
  for (const char16_t* missing : {u"\\Program Files\\Test\\Nothing.exe", u"\\Nowhere\\SyncChild.exe",
                                  u"\\Program Files\\Test\\SyncChild.txt", u"nothing.exe"}) {
    SetLastError(0);
    EXPECT_EQ(Start(missing, u""), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
  // For a path that climbs above the root only failure with some error is required, not a
  // particular code.
  EXPECT_EQ(Start(u"\\..\\SyncChild.exe", u""), nullptr);
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(ProcessTest, WaitReturnsTheLowestEndedProcess) {
  HANDLE processes[3] = {Start(kChild, u"sleep 60000"), Start(kChild, u"exit 3"), Start(kChild, u"exit 4")};
  for (HANDLE process : processes) ASSERT_NE(process, nullptr);
  // Waiting for both short children first fixes the state: 1 and 2 have ended and 0 still sleeps,
  // so the joint wait must give index 1. Once 0 ends it gives 0, though that process ended last,
  // and the earlier waits have used nothing up.
  EXPECT_EQ(WaitForSingleObject(processes[2], kLongWait), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(processes[1], kLongWait), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(3, processes, FALSE, kLongWait), WAIT_OBJECT_0 + 1);
  TerminateProcess(processes[0], 0);
  EXPECT_EQ(WaitForSingleObject(processes[0], kLongWait), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(3, processes, FALSE, kLongWait), WAIT_OBJECT_0);
  for (HANDLE process : processes) CloseHandle(process);
}

TEST_F(ProcessTest, ShellExecuteStartsProgramsWithParameters) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = u"open";
  info.lpFile = kChild;
  info.lpParameters = u"report shell.txt \"a b\"";
  info.lpDirectory = u"";
  ASSERT_TRUE(ShellExecuteExW(&info));
  ASSERT_NE(info.hProcess, nullptr);
  // ShellExecute reports success as a value above 32; lower values are error codes.
  EXPECT_GT(reinterpret_cast<intptr_t>(info.hInstApp), 32);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, kLongWait), WAIT_OBJECT_0);
  CloseHandle(info.hProcess);
  EXPECT_EQ(ReadFile("shell.txt"), "\\Program Files\\Test\\SyncChild.exe\na b\n");

  info.lpVerb = u"print";
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));
  info.lpVerb = nullptr;
  info.lpFile = u"\\Program Files\\Test\\Missing.exe";
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(reinterpret_cast<intptr_t>(info.hInstApp), SE_ERR_FNF);
  // The structure is reused and held the first run's closed handle, so null shows that a failed
  // call cleared it.
  EXPECT_EQ(info.hProcess, nullptr);
}

TEST_F(ProcessTest, CurrentProcessPseudoHandle) {
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(GetCurrentProcess(), &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

// The program found is the one started: its folder swapped for a link to
// another folder afterwards changes nothing.
TEST(ProgramSwap, TheProgramFoundIsTheOneStartedWhateverItsFolderBecame) {
  namespace fs = std::filesystem;
  platform::test::ScopedDeviceRoot root;
  // An array rather than a pointer to a literal, because mkdtemp writes the final name over the
  // X's.
  char beyond[] = "/tmp/koravel-beyond-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(beyond));
  const fs::path tools = fs::path(root.path()) / "Program Files" / "Tools";
  fs::create_directories(tools);
  // The exit code tells which program ran: /bin/true gives 0, and /bin/false, placed at the same
  // relative path outside the root, gives 1.
  fs::create_symlink("/bin/true", tools / "Check");
  fs::create_directories(fs::path(beyond) / "Tools");
  fs::create_symlink("/bin/false", fs::path(beyond) / "Tools" / "Check");

  platform::detail::DeviceProgram program;
  ASSERT_EQ(ERROR_SUCCESS, platform::detail::FindDeviceProgram(u"\\Program Files\\Tools\\Check.exe", program));
  // From here the path that was looked up leads to /bin/false, while `program` still refers to the
  // file found earlier.
  fs::rename(tools, tools.string() + ".old");
  fs::create_symlink(fs::path(beyond) / "Tools", tools);
  DWORD error = ERROR_SUCCESS;
  // Start rather than Launch, which would repeat the lookup after the swap.
  auto process = platform::detail::ProcessObject::Start(program, {}, error);
  ASSERT_NE(nullptr, process) << error;
  EXPECT_TRUE(platform::test::WaitUntil([&] { return process->finished(); }));
  EXPECT_EQ(0u, process->exitCode()) << "the program found ran, not the one beyond the link";
  fs::remove_all(beyond);
}

}  // namespace
