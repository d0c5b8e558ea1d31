/*
 * Shows an on-screen keyboard as a topmost window and turns taps on it into keyboard input. The
 * window class must be registered before the panel is first opened. Painting and tapping both work
 * out the keys from the current board and the client area, so what is drawn is what can be hit. A
 * tap types its key and then picks the next board, while an edit taking the focus picks the board
 * that suits it. Opening and closing are announced to the top-level windows, which can ask
 * SHSipInfo for the space left.
 */
#include "shell/InputPanel.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "controls/ControlPainter.h"
#include "controls/ControlSupport.h"
#include "gdi/ScreenConfig.h"
#include "platform/kernel.h"
#include "shell/InputPanelLayout.h"
#include "shell/MenuBar.h"
#include "user/Input.h"

namespace platform::shell {
namespace {

using controls::ControlPainter;
using controls::Scale;

constexpr LPCWSTR kPanelClass = u"SipWndClass";

using Board = InputPanelLayout::Board;
using Key = InputPanelLayout::Key;

// Guards gPanel and the switching of gOpen. gOpen and gBoard are atomic, so they can be read
// without it.
std::mutex gPanelMutex;
std::atomic<bool> gOpen{false};
std::atomic<Board> gBoard{Board::kLetters};
HWND gPanel = nullptr;

std::vector<Key> PanelKeys(HWND panel) {
  RECT client;
  GetClientRect(panel, &client);
  return InputPanelLayout::Keys(gBoard, client);
}

void Repaint() {
  std::lock_guard lock(gPanelMutex);
  // No erase is asked for, since OnPaint fills the whole client area.
  if (gPanel != nullptr) InvalidateRect(gPanel, nullptr, FALSE);
}

void SetBoard(Board board) {
  // The exchange returns the former board, so choosing the same one again repaints nothing.
  if (gBoard.exchange(board) != board) Repaint();
}

void OnPaint(HWND panel) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(panel, &ps);
  RECT client;
  GetClientRect(panel, &client);
  {
    // The inner block destroys the painter while the device context is still valid, before
    // EndPaint.
    ControlPainter painter(dc, controls::SystemControlFont());
    painter.fill(client, GetSysColor(COLOR_BTNFACE));
    const bool capitals = gBoard == Board::kCapitals;
    for (const Key& key : PanelKeys(panel)) {
      // One pixel in on each side, so the background shows between keys: a box from 0 to 20 gets a
      // face from 1 to 19.
      const RECT face{key.box.left + 1, key.box.top + 1, key.box.right - 1, key.box.bottom - 1};
      const bool lit = capitals && key.kind == Key::Kind::kShift;
      painter.fill(face, GetSysColor(lit ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      painter.frame(face, GetSysColor(COLOR_BTNSHADOW));
      painter.text(key.box, key.label, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                   GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    }
  }
  EndPaint(panel, &ps);
}

void PressKey(UINT key) {
  user::InjectKeyDown(key);
  user::InjectKeyUp(key);
}

// A key of the panel reaches the focused control as the keyboard's keys do:
// its key down and up, with Shift for a capital; a character that no key
// types comes as that character.
void Type(const Key& key) {
  switch (key.kind) {
    case Key::Kind::kBackspace: PressKey(VK_BACK); return;
    case Key::Kind::kEnter: PressKey(VK_RETURN); return;
    case Key::Kind::kCharacter: {
      UINT code = 0;
      bool shift = false;
      if (!user::KeyOfCharacter(key.character, code, shift)) {
        user::InjectChar(key.character);
        return;
      }
      // Shift must be down before the key and released after it, or the character comes out in the
      // wrong case and Shift stays held.
      if (shift) user::InjectKeyDown(VK_SHIFT);
      PressKey(code);
      if (shift) user::InjectKeyUp(VK_SHIFT);
      return;
    }
    // Keys that only switch the board type nothing; OnTap handles them through After.
    default: return;
  }
}

void OnTap(HWND panel, POINT p) {
  const std::vector<Key> keys = PanelKeys(panel);
  const Key* key = InputPanelLayout::KeyAt(keys, p);
  if (key == nullptr) return;
  // Without a focus nothing is typed, yet the board still changes.
  if (GetFocus() != nullptr) Type(*key);
  SetBoard(InputPanelLayout::After(gBoard, *key));
}

bool IsEdit(HWND window) {
  WCHAR name[16] = {};
  GetClassNameW(window, name, 15);
  return lstrcmpiW(name, u"EDIT") == 0;
}

// An edit that takes the focus brings up the keypad when it holds numbers,
// else the letters.
void FollowFocus(HWND focus) {
  if (focus == nullptr || !IsEdit(focus)) return;
  // Windows of other threads are left alone, so the SendMessageW below need not wait for another
  // thread.
  if (GetWindowThreadProcessId(focus, nullptr) != GetCurrentThreadId()) return;
  const bool numbers = SendMessageW(focus, EM_GETINPUTMODE, 0, 0) == IM_NUMBERS ||
                       (GetWindowLongW(focus, GWL_STYLE) & ES_NUMBER) != 0;
  SetBoard(numbers ? Board::kNumbers : Board::kLetters);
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

// Gives the panel's place whether or not it is open. On a screen 320 high with a bar of 26 and a
// panel of 80, it runs from 214 to 294.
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
    // Asking for the present state does nothing and sends no message.
    if (gOpen == open) return;
    gOpen = open;
    // Taking the handle out under the lock keeps Repaint from using a window that is about to go.
    if (!open) std::swap(closing, gPanel);
  }
  // Destruction happens outside the lock, because it can run window procedures and the mutex is
  // not recursive.
  if (closing && IsWindow(closing)) {
    // The panel belongs to the thread that opened it, which destroys it.
    if (GetWindowThreadProcessId(closing, nullptr) == GetCurrentThreadId())
      DestroyWindow(closing);
    else
      user::RunOnWindowThread(closing, [closing] { DestroyWindow(closing); });
  }
  if (open) {
    RECT r = InputPanelRect();
    // WS_EX_NOACTIVATE leaves the focus with the edit, which is where the taps' characters must
    // go.
    HWND panel = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPanelClass, u"", WS_POPUP | WS_VISIBLE, r.left,
                                 r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    std::lock_guard lock(gPanelMutex);
    gPanel = panel;
  }
  // Posted after the state and the window have changed, so a listener that asks back sees the new
  // visible desktop.
  PostMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
}

void RegisterInputPanelClass() {
  WNDCLASSW wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = PanelProc;
  wc.lpszClassName = kPanelClass;
  RegisterClassW(&wc);
}

void InputPanelFollowsFocus(HWND focus) { FollowFocus(focus); }

InputPanelLayout::Board InputPanelBoard() { return gBoard; }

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
    // Only the on flag is used; the rectangles passed in are ignored.
    case SPI_SETSIPINFO: SetInputPanelOpen((sip->fdwFlags & SIPF_ON) != 0); return TRUE;
    default: return FALSE;
  }
}

BOOL SHSipPreference(HWND window, SIPSTATE state) {
  (void)window;
  // Other states change nothing and still report success.
  if (state == SIP_UP) SetInputPanelOpen(true);
  if (state == SIP_DOWN || state == SIP_FORCEDOWN) SetInputPanelOpen(false);
  return TRUE;
}
