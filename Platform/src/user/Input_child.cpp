// Second process of the input tests: its screen window is closed while it
// has a front window ("front") or once its windows are gone ("none"), as a
// program in its exit. Exit code 10, plus 1 when the front window was sent
// WM_CLOSE and 2 when the process was asked to end by SIGTERM.
#include <signal.h>

#include <ctime>
#include <string>

#include "platform/test_hooks.h"
#include "platform/win32.h"
#include "user/Input.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  // Held for sigtimedwait below; blocked before any thread starts, as a
  // program that takes its SIGTERM on a thread of its own.
  sigset_t terminate;
  sigemptyset(&terminate);
  sigaddset(&terminate, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &terminate, nullptr);
  platform::test::SetDeviceRoot(argv[1]);
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"CloseChild";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, u"CloseChild", u"Front", WS_VISIBLE, 0, 26, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  if (window == nullptr) return 2;
  if (std::string(argv[2]) == "none") DestroyWindow(window);
  platform::user::InjectClose();
  bool closed = false;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) closed = closed || msg.hwnd == window;
  timespec wait{closed ? 0 : 10, 0};
  const bool terminated = sigtimedwait(&terminate, nullptr, &wait) == SIGTERM;
  return 10 + (closed ? 1 : 0) + (terminated ? 2 : 0);
}
