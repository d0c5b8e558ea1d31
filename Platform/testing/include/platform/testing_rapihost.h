// For tests: the built rapihost command run as the desktop host would run
// it, on the test's device root.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

#include "platform/testing_programs.h"

namespace platform::test {

// Runs "rapihost ARGUMENTS"; its standard output and exit code (-1 when it
// did not end normally).
inline std::pair<std::string, int> RunRapiHost(const std::string& arguments) {
  const std::string command = BuiltProgramFolder() + "/rapihost " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  const int status = pipe ? pclose(pipe) : -1;
  return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Calls an export of the desktop-sync hook library through the command;
// what it printed, or "failed".
inline std::string RunSyncHookExport(const char* exportName) {
  const auto [text, code] = RunRapiHost(std::string("'\\Windows\\KoravelSyncDV.dll' ") + exportName);
  return code == 0 ? text : "failed";
}

}  // namespace platform::test
