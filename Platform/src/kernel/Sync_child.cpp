// A second process for the cross-process tests. The first argument names
// what it does; the exit code tells the test what it saw.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/kernel.h"

namespace {

constexpr DWORD kLongWait = 60000;

std::u16string Wide(const char* text) { return platform::Utf8ToUtf16(text); }

HANDLE OpenEvent(const char* name, bool manual) {
  return CreateEventW(nullptr, manual ? TRUE : FALSE, FALSE, Wide(name).c_str());
}

void Signal(const char* name) {
  HANDLE event = OpenEvent(name, true);
  SetEvent(event);
  CloseHandle(event);
}

// hold-mutex NAME READY QUIT: owns the mutex until QUIT is set; 3 when the
// mutex existed already.
int HoldMutex(char** argv) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, Wide(argv[2]).c_str());
  if (mutex == nullptr) return 2;
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  if (existed && WaitForSingleObject(mutex, kLongWait) > WAIT_ABANDONED_0) return 4;
  HANDLE quit = OpenEvent(argv[4], true);
  Signal(argv[3]);
  WaitForSingleObject(quit, kLongWait);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  return existed ? 3 : 0;
}

// probe-mutex NAME: 1 when the mutex exists, 0 when not.
int ProbeMutex(char** argv) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, Wide(argv[2]).c_str());
  if (mutex == nullptr) return 2;
  const int existed = GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0;
  CloseHandle(mutex);
  return existed;
}

// open-mutex NAME: 0 when it opened the mutex another process holds, 6 when
// no process had it, 2 on any other failure.
int OpenExistingMutex(char** argv) {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, Wide(argv[2]).c_str());
  if (mutex == nullptr) return GetLastError() == ERROR_FILE_NOT_FOUND ? 6 : 2;
  CloseHandle(mutex);
  return 0;
}

// wait-event NAME MANUAL READY MS: 0 when the event came, 1 on time-out.
int WaitEvent(char** argv) {
  HANDLE event = OpenEvent(argv[2], std::atoi(argv[3]) != 0);
  if (event == nullptr) return 2;
  Signal(argv[4]);
  const DWORD result = WaitForSingleObject(event, static_cast<DWORD>(std::atoi(argv[5])));
  return result == WAIT_OBJECT_0 ? 0 : result == WAIT_TIMEOUT ? 1 : 2;
}

// set-event NAME: 0 when it set an event that existed, 5 when it was new.
int SetNamedEvent(char** argv) {
  HANDLE event = OpenEvent(argv[2], false);
  if (event == nullptr) return 2;
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  SetEvent(event);
  CloseHandle(event);
  return existed ? 0 : 5;
}

// report FILE ARGS...: writes the module path and each argument, one a line,
// to FILE below the device root.
int Report(int argc, char** argv) {
  std::ofstream out(platform::DeviceRoot() + "/" + argv[2], std::ios::binary);
  WCHAR module[MAX_PATH];
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  out << platform::Utf16ToUtf8(module) << '\n';
  for (int i = 3; i < argc; ++i) out << argv[i] << '\n';
  return out.good() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
  if (mode == "sleep" && argc > 2) {
    Sleep(static_cast<DWORD>(std::atoi(argv[2])));
    return 0;
  }
  if (mode == "hold-mutex" && argc > 4) return HoldMutex(argv);
  if (mode == "probe-mutex" && argc > 2) return ProbeMutex(argv);
  if (mode == "open-mutex" && argc > 2) return OpenExistingMutex(argv);
  if (mode == "wait-event" && argc > 5) return WaitEvent(argv);
  if (mode == "set-event" && argc > 2) return SetNamedEvent(argv);
  if (mode == "report" && argc > 2) return Report(argc, argv);
  std::fprintf(stderr, "unknown mode\n");
  return 100;
}
