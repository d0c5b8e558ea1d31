// The control tool's work: picks the program to drive on the device root,
// sends it one command and prints (or writes) the answer.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/types.h"

class ControlTool {
 public:
  enum Exit { kOk = 0, kUsage = 1, kNoProgram = 2, kFailed = 3 };

  // Arguments without the program name: [--root DIR] [--pid PID]
  // [--program NAME] COMMAND [ARGS...].
  int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

  static void Usage(std::ostream& err);

 private:
  bool ParseOptions(const std::vector<std::string>& arguments, size_t& next, std::ostream& err);
  int List(std::ostream& out);
  // The one program the options name; kOk or the exit code on failure.
  int ChooseProgram(DWORD& pid, std::ostream& err);
  int Send(DWORD pid, const std::vector<std::string>& command, std::ostream& out, std::ostream& err);

  static std::string ProgramName(DWORD pid);

  DWORD pid_ = 0;
  std::string program_;
};
