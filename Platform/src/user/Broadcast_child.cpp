// Second process of the broadcast tests: two top-level windows (one hidden)
// that wait for copies of a registered message and a direct post.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/test_hooks.h"
#include "platform/win32.h"
#include "user/Broadcast.h"

namespace {

UINT gPing = 0;
int gCopies = 0;
int gDirect = 0;
std::string gRoot;

void WriteFile(const std::string& name, const std::string& text) {
  std::string temp = gRoot + "/" + name + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "w");
  if (!f) return;
  std::fputs(text.c_str(), f);
  std::fclose(f);
  std::rename(temp.c_str(), (gRoot + "/" + name).c_str());
}

LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == gPing && wParam == 11 && lParam == 22) ++gCopies;
  if (message == WM_APP + 1) ++gDirect;
  if (message == WM_TIMER) PostQuitMessage(3);
  if (gCopies == 2 && gDirect == 1) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  gRoot = argv[1];
  platform::test::SetDeviceRoot(gRoot);
  gPing = RegisterWindowMessageW(u"UI_TEST_PING");
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = u"ChildListener";
  RegisterClassW(&wc);
  HWND shown = CreateWindowExW(0, u"ChildListener", u"Listener", WS_VISIBLE, 0, 26, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
  HWND hidden = CreateWindowExW(0, u"ChildListener", u"Hidden", 0, 0, 26, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  if (!shown || !hidden) return 2;
  SetTimer(shown, 1, 30000, nullptr);
  WriteFile("child-ready", std::to_string(gPing));
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
  // The answer to the last post is still to be written: the listener ends
  // after it. Then at once: the parent reads only the exit code.
  platform::user::StopListener();
  std::_Exit(static_cast<int>(msg.wParam));
}
