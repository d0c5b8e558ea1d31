// Stands in for the main program's sync side in the hook's tests. Holds the
// single-instance mutex and a top-level window, and on "KV_SYNC_START"
// writes a data file, then sets the sync event (unless told to stay silent).
// "KV_SYNC_END" counts only after a served start. Each step is logged, one
// line each, to "standin.log" in the device root.
//
// Arguments: answer|silent|exit-on-start READY-EVENT QUIT-EVENT
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32.h"

namespace {

enum class Mode { Answer, Silent, ExitOnStart };

Mode gMode = Mode::Answer;
UINT gStart = 0;
UINT gEnd = 0;
bool gStartServed = false;
bool gExit = false;

void Log(const char* line) {
  const std::string path = platform::DeviceRoot() + "/standin.log";
  if (FILE* f = std::fopen(path.c_str(), "a")) {
    std::fprintf(f, "%s\n", line);
    std::fclose(f);
  }
}

void WriteDataFile() {
  const std::string path = platform::DeviceRoot() + "/My Documents/standin-data.kvd";
  if (FILE* f = std::fopen(path.c_str(), "w")) {
    std::fputs("saved\n", f);
    std::fclose(f);
  }
  Log("saved");
}

void OnSyncStart() {
  if (gMode == Mode::ExitOnStart) {
    Log("leaving");
    gExit = true;
    return;
  }
  if (gMode == Mode::Silent) {
    Log("start-unanswered");
    return;
  }
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE,
                              u"KVSyncEvent-{185F1A81-B59B-4607-BE35-C29E00100613}");
  WriteDataFile();
  SetEvent(event);
  CloseHandle(event);
  gStartServed = true;
  Log("event-set");
}

void OnSyncEnd() {
  if (!gStartServed) {
    Log("end-ignored");
    return;
  }
  gStartServed = false;
  Log("reload");
}

LRESULT CALLBACK StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == gStart) OnSyncStart();
  if (message == gEnd) OnSyncEnd();
  return DefWindowProcW(window, message, wParam, lParam);
}

Mode ModeOf(const char* text) {
  if (std::strcmp(text, "silent") == 0) return Mode::Silent;
  if (std::strcmp(text, "exit-on-start") == 0) return Mode::ExitOnStart;
  return Mode::Answer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  gMode = ModeOf(argv[1]);
  HANDLE mutex =
      CreateMutexW(nullptr, TRUE, u"Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE}");
  if (mutex == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) return 3;
  gStart = RegisterWindowMessageW(u"KV_SYNC_START");
  gEnd = RegisterWindowMessageW(u"KV_SYNC_END");
  WNDCLASSW wc{};
  wc.lpfnWndProc = StandInProc;
  wc.lpszClassName = u"SyncStandIn";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, u"SyncStandIn", u"", 0, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) return 4;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, platform::Utf8ToUtf16(argv[2]).c_str());
  HANDLE quit = CreateEventW(nullptr, TRUE, FALSE, platform::Utf8ToUtf16(argv[3]).c_str());
  SetEvent(ready);
  while (!gExit) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &quit, FALSE, INFINITE, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) break;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  DestroyWindow(window);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  CloseHandle(ready);
  CloseHandle(quit);
  return 0;
}
