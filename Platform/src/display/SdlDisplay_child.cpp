// Runs a window under the SDL backend (with whatever SDL video driver the
// environment names) for a moment; exit code 0 when SDL was in use.
#include <chrono>
#include <cstring>
#include <thread>

#include "display/DisplayHooks.h"
#include "platform/win32.h"

int main() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"SdlSmoke";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&wc);
  HWND w = CreateWindowExW(0, u"SdlSmoke", u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  if (!w) return 2;
  MSG msg;
  for (int i = 0; i < 30; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    InvalidateRect(w, nullptr, TRUE);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::_Exit(std::strcmp(platform::display::DisplayName(), "sdl") == 0 ? 0 : 1);
}
