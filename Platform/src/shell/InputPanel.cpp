#include "shell/InputPanel.h"

#include <atomic>
#include <mutex>
#include <string>

#include "controls/ControlPainter.h"
#include "controls/ControlSupport.h"
#include "gdi/ScreenConfig.h"
#include "platform/kernel.h"
#include "shell/MenuBar.h"
#include "user/Input.h"

namespace platform::shell {
namespace {

using controls::ControlPainter;
using controls::Scale;

constexpr LPCWSTR kPanelClass = u"SipWndClass";
const char16_t* const kRows[] = {u"qwertyuiop", u"asdfghjkl", u"zxcvbnm\b", u" "};
constexpr int kRowCount = 4;

std::mutex gPanelMutex;
std::atomic<bool> gOpen{false};
HWND gPanel = nullptr;

int KeyWidth(const RECT& panel) { return (panel.right - panel.left) / 10; }
int RowHeight(const RECT& panel) { return (panel.bottom - panel.top) / kRowCount; }

RECT KeyRect(const RECT& client, int row, int column) {
  int w = KeyWidth(client), h = RowHeight(client);
  std::u16string_view keys = kRows[row];
  int left = (client.right - static_cast<int>(keys.size()) * w) / 2;
  if (keys == u" ") return RECT{client.right / 4, row * h, client.right * 3 / 4, (row + 1) * h};
  return RECT{left + column * w, row * h, left + (column + 1) * w, (row + 1) * h};
}

void OnPaint(HWND panel) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(panel, &ps);
  RECT client;
  GetClientRect(panel, &client);
  {
    ControlPainter painter(dc, controls::SystemControlFont());
    painter.fill(client, GetSysColor(COLOR_BTNFACE));
    for (int row = 0; row < kRowCount; ++row) {
      std::u16string_view keys = kRows[row];
      for (int column = 0; column < static_cast<int>(keys.size()); ++column) {
        RECT r = KeyRect(client, row, column);
        painter.fill(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, GetSysColor(COLOR_WINDOW));
        painter.frame(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, GetSysColor(COLOR_BTNSHADOW));
        char16_t c = keys[static_cast<size_t>(column)];
        std::u16string label = c == u'\b' ? u"<-" : c == u' ' ? u"space" : std::u16string(1, c);
        painter.text(r, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetSysColor(COLOR_WINDOWTEXT));
      }
    }
  }
  EndPaint(panel, &ps);
}

void OnTap(HWND panel, POINT p) {
  RECT client;
  GetClientRect(panel, &client);
  for (int row = 0; row < kRowCount; ++row) {
    std::u16string_view keys = kRows[row];
    for (int column = 0; column < static_cast<int>(keys.size()); ++column) {
      RECT r = KeyRect(client, row, column);
      if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) continue;
      if (HWND focus = GetFocus()) PostMessageW(focus, WM_CHAR, keys[static_cast<size_t>(column)], 1);
      return;
    }
  }
}

LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: OnPaint(panel); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONUP: OnTap(panel, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    default: return DefWindowProcW(panel, message, wParam, lParam);
  }
}

int PanelHeight() { return Scale(80); }

}  // namespace

bool InputPanelOpen() { return gOpen; }

RECT InputPanelRect() {
  gdi::ScreenConfig screen = gdi::CurrentScreen();
  int bottom = screen.height - MenuBarHeight();
  return RECT{0, bottom - PanelHeight(), screen.width, bottom};
}

RECT VisibleDesktop() {
  gdi::ScreenConfig screen = gdi::CurrentScreen();
  int bottom = gOpen ? InputPanelRect().top : screen.height - MenuBarHeight();
  return RECT{0, gdi::TaskBarHeight(), screen.width, bottom};
}

void SetInputPanelOpen(bool open) {
  HWND closing = nullptr;
  {
    std::lock_guard lock(gPanelMutex);
    if (gOpen == open) return;
    gOpen = open;
    if (!open) std::swap(closing, gPanel);
  }
  if (closing && IsWindow(closing)) {
    // The panel belongs to the thread that opened it, which destroys it.
    if (GetWindowThreadProcessId(closing, nullptr) == GetCurrentThreadId())
      DestroyWindow(closing);
    else
      user::RunOnWindowThread(closing, [closing] { DestroyWindow(closing); });
  }
  if (open) {
    RECT r = InputPanelRect();
    HWND panel = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPanelClass, u"", WS_POPUP | WS_VISIBLE, r.left,
                                 r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    std::lock_guard lock(gPanelMutex);
    gPanel = panel;
  }
  PostMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
}

void RegisterInputPanelClass() {
  WNDCLASSW wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = PanelProc;
  wc.lpszClassName = kPanelClass;
  RegisterClassW(&wc);
}

}  // namespace platform::shell

using namespace platform::shell;

BOOL SHSipInfo(UINT action, UINT param, void* info, UINT winIni) {
  (void)param;
  (void)winIni;
  auto* sip = static_cast<SIPINFO*>(info);
  if (!sip) return FALSE;
  switch (action) {
    case SPI_GETSIPINFO:
      sip->fdwFlags = SIPF_DOCKED | (InputPanelOpen() ? SIPF_ON : SIPF_OFF);
      sip->rcVisibleDesktop = VisibleDesktop();
      sip->rcSipRect = InputPanelRect();
      sip->dwImDataSize = 0;
      return TRUE;
    case SPI_SETSIPINFO: SetInputPanelOpen((sip->fdwFlags & SIPF_ON) != 0); return TRUE;
    default: return FALSE;
  }
}

BOOL SHSipPreference(HWND window, SIPSTATE state) {
  (void)window;
  if (state == SIP_UP) SetInputPanelOpen(true);
  if (state == SIP_DOWN || state == SIP_FORCEDOWN) SetInputPanelOpen(false);
  return TRUE;
}
