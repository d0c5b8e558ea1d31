// For the hook's tests: starts the main program's stand-in on the test's
// device root and stops it again.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32.h"
#include "platform/testing_programs.h"

class StandInProgram {
 public:
  StandInProgram(const std::string& root, const char* mode) : root_(root) {
    // Manual-reset, so a signal stays set. The child opens the same events by these names, which
    // are fixed, so two instances alive together would share them.
    ready_ = CreateEventW(nullptr, TRUE, FALSE, u"standin-ready");
    quit_ = CreateEventW(nullptr, TRUE, FALSE, u"standin-quit");
    if (!platform::test::LinkProgram(root, "Program Files/Test", "MainStandIn",
                                     "syncdv_MainStandIn_child"))
      return;
    // The child reads these as argv[1] to argv[3]: mode, ready event, quit event.
    std::u16string arguments = platform::Utf8ToUtf16(std::string(mode)) +
                               u" standin-ready standin-quit";
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(u"\\Program Files\\Test\\MainStandIn.exe", arguments.data(), nullptr,
                        nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info))
      return;
    process_ = info.hProcess;
    HANDLE both[] = {ready_, process_};
    // Waiting on the process too notices a child that exits early: its index gives WAIT_OBJECT_0 +
    // 1, so started_ stays false without using up the 60 seconds.
    started_ = WaitForMultipleObjects(2, both, FALSE, 60000) == WAIT_OBJECT_0;
  }
  ~StandInProgram() {
    Stop();
    CloseHandle(ready_);
    CloseHandle(quit_);
  }
  StandInProgram(const StandInProgram&) = delete;
  StandInProgram& operator=(const StandInProgram&) = delete;

  bool started() const { return started_; }

  // Ends the stand-in; its exit code, or -1.
  int Stop() {
    if (process_ == nullptr) return -1;
    SetEvent(quit_);
    DWORD code = static_cast<DWORD>(-1);
    // A child that has already left by itself still yields its exit code; after a timeout the code
    // stays -1.
    if (WaitForSingleObject(process_, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process_, &code);
    CloseHandle(process_);
    process_ = nullptr;
    return static_cast<int>(code);
  }

  std::string Log() const {
    std::ifstream in(root_ + "/standin.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Waits until the log holds `line`.
  bool WaitForLog(const std::string& line) const {
    // The added newline makes a half-written line not count.
    return platform::test::WaitUntil([&] { return Log().find(line + "\n") != std::string::npos; });
  }

  bool DataFileWritten() const {
    return std::filesystem::exists(root_ + "/My Documents/standin-data.kvd");
  }

 private:
  std::string root_;
  HANDLE ready_ = nullptr;
  HANDLE quit_ = nullptr;
  HANDLE process_ = nullptr;
  bool started_ = false;
};
