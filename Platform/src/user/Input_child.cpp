// Second process of the input tests: its screen window is closed while it
// has a front window ("front"), while a modal box is up over that window
// ("box") or once its windows are gone ("none"), as a program in its exit.
// Exit code 10, plus 1 when a window was sent WM_CLOSE and 2 when the
// process was asked to end by SIGTERM.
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
  if (std::string(argv[2]) == "box") {
    // As a message box shows itself: in front, its owner disabled.
    HWND box = CreateWindowExW(0, u"CloseChild", u"Box", WS_POPUP | WS_VISIBLE, 10, 60, 80, 40, window, nullptr,
                               nullptr, nullptr);
    if (box == nullptr) return 2;
    EnableWindow(window, FALSE);
    SetForegroundWindow(box);
  }
  platform::user::InjectClose();
  bool closed = false;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) closed = closed || msg.hwnd != nullptr;
  timespec wait{closed ? 0 : 10, 0};
  const bool terminated = sigtimedwait(&terminate, nullptr, &wait) == SIGTERM;
  return 10 + (closed ? 1 : 0) + (terminated ? 2 : 0);
}
