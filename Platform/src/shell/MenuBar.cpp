/*
 * Runs the soft-key bar, a popup window along the bottom of the screen that shows up to two menu
 * items as keys, with an optional input panel button between them. SHCreateMenuBar creates the
 * window, whose WM_NCCREATE attaches a MenuBarState, then fills that state and adds the bar to
 * gBars. Taps and posted presses meet in Press, which posts WM_COMMAND to the parent or opens a
 * submenu. MenuBarForActiveWindow searches gBars under gBarsMutex. The class must be registered
 * before the first bar is created.
 */
#include "shell/MenuBar.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "controls/ControlPainter.h"
#include "controls/ControlSupport.h"
#include "gdi/ScreenConfig.h"
#include "shell/InputPanel.h"
#include "shell/PopupMenu.h"

namespace platform::shell {
namespace {

using controls::ControlPainter;
using controls::Scale;

constexpr LPCWSTR kMenuBarClass = u"menu_worker";
// Carries a key index in wParam. Going through the bar's queue makes Press run on the thread that
// owns the bar.
constexpr UINT kPressSoftKey = WM_APP + 0x3F00;

// A key either sends a command or opens a popup; one with a popup keeps id 0.
struct SoftKey {
  UINT id = 0;
  HMENU popup = nullptr;
  std::u16string text;
  bool enabled = true;
};

// Belongs to the bar window and is deleted in WM_NCDESTROY together with `menu`. The popups in
// `keys` are submenus of `menu` and go with it, so they must not be destroyed on their own.
struct MenuBarState {
  HWND parent = nullptr;
  HMENU menu = nullptr;
  DWORD flags = 0;
  std::vector<SoftKey> keys;
  bool menuOpen = false;
};

// Guards gBars, since bars can be created and destroyed on different threads.
std::mutex gBarsMutex;
std::vector<HWND> gBars;  // newest last

// Null before WM_NCCREATE and after WM_NCDESTROY, so callers check the result.
MenuBarState* StateOf(HWND bar) { return reinterpret_cast<MenuBarState*>(GetWindowLongW(bar, GWL_USERDATA)); }

HWND TopLevel(HWND window) {
  while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
  return window;
}

// Takes a copy of the first two items; later changes made to the menu directly do not reach the
// keys. A failed count of -1 leaves the list empty.
std::vector<SoftKey> KeysOf(HMENU menu) {
  std::vector<SoftKey> keys;
  int count = std::min(GetMenuItemCount(menu), 2);
  for (int i = 0; i < count; ++i) {
    SoftKey key;
    UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    key.popup = (state & MF_POPUP) ? GetSubMenu(menu, i) : nullptr;
    key.id = key.popup ? 0 : GetMenuItemID(menu, i);
    key.enabled = !(state & (MF_GRAYED | MF_DISABLED));
    // Holds 63 characters and the terminator; a longer label is cut.
    WCHAR text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    key.text = text;
    keys.push_back(key);
  }
  return keys;
}

RECT KeyRect(HWND bar, const MenuBarState& state, int index) {
  RECT client;
  GetClientRect(bar, &client);
  int sip = (state.flags & SHCMBF_HIDESIPBUTTON) ? 0 : Scale(32);
  // If Scale(32) gives 32, a bar 240 wide has keys at 0 to 104 and 136 to 240, with the button
  // between them. An odd pixel left by the halving falls to the middle.
  int half = (client.right - sip) / 2;
  return index == 0 ? RECT{0, 0, half, client.bottom} : RECT{client.right - half, 0, client.right, client.bottom};
}

RECT SipButtonRect(HWND bar, const MenuBarState& state) {
  RECT left = KeyRect(bar, state, 0), right = KeyRect(bar, state, 1);
  return RECT{left.right, 0, right.left, left.bottom};
}

void OnPaint(HWND bar, MenuBarState& state) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(bar, &ps);
  RECT client;
  GetClientRect(bar, &client);
  {
    // The inner scope destroys the painter before EndPaint gives up the device context it draws
    // on.
    ControlPainter painter(dc, controls::SystemControlFont());
    painter.fill(client, GetSysColor(COLOR_ACTIVECAPTION));
    for (size_t i = 0; i < state.keys.size(); ++i) {
      RECT r = KeyRect(bar, state, static_cast<int>(i));
      COLORREF ink = state.keys[i].enabled ? GetSysColor(COLOR_CAPTIONTEXT) : GetSysColor(COLOR_GRAYTEXT);
      painter.text(r, state.keys[i].text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, ink);
    }
    if (!(state.flags & SHCMBF_HIDESIPBUTTON)) {
      RECT sip = SipButtonRect(bar, state);
      int w = Scale(16), h = Scale(10);
      RECT keyboard{(sip.left + sip.right - w) / 2, (sip.top + sip.bottom - h) / 2, 0, 0};
      keyboard.right = keyboard.left + w;
      keyboard.bottom = keyboard.top + h;
      painter.frame(keyboard, GetSysColor(COLOR_CAPTIONTEXT));
    }
  }
  EndPaint(bar, &ps);
}

void Press(HWND bar, MenuBarState& state, int index) {
  // A bar may have one key or none, so a press of a key it lacks is dropped here.
  if (index < 0 || index >= static_cast<int>(state.keys.size())) return;
  SoftKey& key = state.keys[static_cast<size_t>(index)];
  // While a menu is open, a press of either key only closes it. This comes before the enabled
  // check, so a greyed key closes it too.
  if (state.menuOpen) {
    DismissMenus();
    return;
  }
  if (!key.enabled) return;
  HWND parent = state.parent;
  if (!key.popup) {
    PostMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(key.id), 0), 0);
    return;
  }
  // Sent, not posted, so the parent can update the popup's items before they are shown.
  SendMessageW(parent, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(key.popup), MAKELPARAM(index, FALSE));
  // The parent's handler may have destroyed the bar, and with it `state` and `key`, so neither may
  // be touched until this check has passed.
  if (!IsWindow(bar)) return;
  RECT r = KeyRect(bar, state, index);
  POINT at{index == 0 ? r.left : r.right, 0};
  ClientToScreen(bar, &at);
  // Set before the call, so that a callback arriving during it would not have its false
  // overwritten.
  state.menuOpen = true;
  OpenPopupMenu(key.popup, parent, at, TPM_BOTTOMALIGN | (index == 0 ? TPM_LEFTALIGN : TPM_RIGHTALIGN),
                [bar, parent](UINT command) {
                  if (MenuBarState* s = StateOf(bar)) s->menuOpen = false;
                  if (command) PostMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
                });
}

// An index given through TBIF_BYINDEX is returned unchecked, so callers test the range. Otherwise
// the id decides; popup keys hold id 0, so wParam 0 can find one. No match gives -1.
int KeyIndexOf(const MenuBarState& state, WPARAM wParam, LPARAM infoParam, bool byIndexAllowed) {
  auto* info = reinterpret_cast<const TBBUTTONINFOW*>(infoParam);
  if (byIndexAllowed && info && (info->dwMask & TBIF_BYINDEX)) return static_cast<int>(wParam);
  for (size_t i = 0; i < state.keys.size(); ++i)
    if (state.keys[i].id == wParam || (state.keys[i].popup && !state.keys[i].id && wParam == 0))
      return static_cast<int>(i);
  return -1;
}

// Changes both the copy that is painted and the menu item, so that the two agree. The range check
// also absorbs a -1 from KeyIndexOf.
void SetEnabled(HWND bar, MenuBarState& state, int index, bool enabled) {
  if (index < 0 || index >= static_cast<int>(state.keys.size())) return;
  state.keys[static_cast<size_t>(index)].enabled = enabled;
  EnableMenuItem(state.menu, static_cast<UINT>(index), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
  InvalidateRect(bar, nullptr, TRUE);
}

LRESULT OnButtonInfo(HWND bar, MenuBarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* info = reinterpret_cast<TBBUTTONINFOW*>(lParam);
  int index = KeyIndexOf(state, wParam, lParam, true);
  // The two messages report failure differently: -1 for a query, because 0 is a valid index, and
  // FALSE for a change.
  if (!info || index < 0 || index >= static_cast<int>(state.keys.size())) return message == TB_GETBUTTONINFOW ? -1 : FALSE;
  SoftKey& key = state.keys[static_cast<size_t>(index)];
  if (message == TB_GETBUTTONINFOW) {
    if (info->dwMask & TBIF_STATE) info->fsState = key.enabled ? TBSTATE_ENABLED : 0;
    if (info->dwMask & TBIF_COMMAND) info->idCommand = static_cast<int>(key.id);
    if ((info->dwMask & TBIF_TEXT) && info->pszText) controls::CopyText(key.text, info->pszText, info->cchText);
    return index;
  }
  if (info->dwMask & TBIF_STATE) SetEnabled(bar, state, index, (info->fsState & TBSTATE_ENABLED) != 0);
  if ((info->dwMask & TBIF_TEXT) && info->pszText) {
    // Only the key's own copy of the label changes; the menu item keeps its string.
    key.text = info->pszText;
    InvalidateRect(bar, nullptr, TRUE);
  }
  return TRUE;
}

void OnTap(HWND bar, MenuBarState& state, POINT p) {
  for (int i = 0; i < static_cast<int>(state.keys.size()); ++i) {
    RECT r = KeyRect(bar, state, i);
    if (p.x >= r.left && p.x < r.right) {
      // Returns straight after Press, since a handler it ran may have destroyed the bar and its
      // state.
      Press(bar, state, i);
      return;
    }
  }
  if (!(state.flags & SHCMBF_HIDESIPBUTTON)) SetInputPanelOpen(!InputPanelOpen());
}

LRESULT CALLBACK MenuBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  MenuBarState* state = StateOf(bar);
  switch (message) {
    case WM_NCCREATE:
      // Attached here so that later creation messages find a state; the parent, menu and keys are
      // filled in after CreateWindowExW returns.
      SetWindowLongW(bar, GWL_USERDATA, reinterpret_cast<LONG_PTR>(new MenuBarState));
      return TRUE;
    // The bar leaves the list while its state still exists, so a search under the mutex never
    // meets a bar whose state has been deleted.
    case WM_DESTROY: {
      std::lock_guard lock(gBarsMutex);
      gBars.erase(std::remove(gBars.begin(), gBars.end(), bar), gBars.end());
      return 0;
    }
    case WM_NCDESTROY:
      if (state && state->menu) DestroyMenu(state->menu);
      delete state;
      SetWindowLongW(bar, GWL_USERDATA, 0);
      return 0;
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      if (state) OnPaint(bar, *state);
      return 0;
    case WM_LBUTTONUP:
      if (state) OnTap(bar, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case kPressSoftKey:
      if (state) Press(bar, *state, static_cast<int>(wParam));
      return 0;
    case TB_ENABLEBUTTON:
      if (!state) return FALSE;
      // lParam is the enable flag here and not a TBBUTTONINFOW, so KeyIndexOf gets 0 in its place
      // and searches by id only.
      SetEnabled(bar, *state, KeyIndexOf(*state, wParam, 0, false), LOWORD(lParam) != 0);
      return TRUE;
    case TB_ISBUTTONENABLED: {
      int index = state ? KeyIndexOf(*state, wParam, 0, false) : -1;
      return index >= 0 && state->keys[static_cast<size_t>(index)].enabled;
    }
    case TB_BUTTONCOUNT: return state ? static_cast<LRESULT>(state->keys.size()) : 0;
    case TB_GETBUTTONINFOW:
    case TB_SETBUTTONINFOW: return state ? OnButtonInfo(bar, *state, message, wParam, lParam) : 0;
    case SHCMBM_GETMENU: return reinterpret_cast<LRESULT>(state ? state->menu : nullptr);
    case SHCMBM_GETSUBMENU: {
      if (!state) return 0;
      for (size_t i = 0; i < state->keys.size(); ++i)
        if (state->keys[i].popup && GetMenuItemID(state->menu, static_cast<int>(i)) == static_cast<UINT>(lParam))
          return reinterpret_cast<LRESULT>(state->keys[i].popup);
      // With no match for the id, the first key that has a popup answers.
      for (const SoftKey& key : state->keys)
        if (key.popup) return reinterpret_cast<LRESULT>(key.popup);
      return 0;
    }
    default: return DefWindowProcW(bar, message, wParam, lParam);
  }
}

}  // namespace

int MenuBarHeight() { return Scale(26); }

void RegisterMenuBarClass() {
  WNDCLASSW wc{};
  // A global class can be used with any module's instance handle, and SHCreateMenuBar passes the
  // caller's hInstRes.
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = MenuBarProc;
  wc.lpszClassName = kMenuBarClass;
  RegisterClassW(&wc);
}

// Goes from the newest bar to the oldest, so a later visible bar of the same window wins. A bar
// also matches when its parent is a child control somewhere inside the active window.
HWND MenuBarForActiveWindow() {
  HWND active = GetActiveWindow();
  std::lock_guard lock(gBarsMutex);
  for (auto it = gBars.rbegin(); it != gBars.rend(); ++it) {
    MenuBarState* state = StateOf(*it);
    if (!state || !IsWindowVisible(*it)) continue;
    HWND top = TopLevel(state->parent);
    if (top == active || state->parent == active) return *it;
  }
  return nullptr;
}

// Only posts, so it returns before the key has acted.
void PressSoftKeyOf(HWND bar, int index) { PostMessageW(bar, kPressSoftKey, static_cast<WPARAM>(index), 0); }

}  // namespace platform::shell

using namespace platform::shell;

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  if (!info || !info->hwndParent || !IsWindow(info->hwndParent)) return FALSE;
  HMENU menu = nullptr;
  if (!(info->dwFlags & SHCMBF_EMPTYBAR)) {
    if (!(info->dwFlags & SHCMBF_HMENU)) return FALSE;
    menu = LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(info->nToolBarId));
    if (!menu) return FALSE;
  }
  platform::gdi::ScreenConfig screen = platform::gdi::CurrentScreen();
  int height = MenuBarHeight();
  DWORD style = WS_POPUP | ((info->dwFlags & SHCMBF_HIDDEN) ? 0 : WS_VISIBLE);
  // WS_EX_NOACTIVATE keeps the parent active when the bar is tapped, which MenuBarForActiveWindow
  // relies on. As the owner of this popup, the parent takes the bar with it when destroyed.
  HWND bar = CreateWindowExW(WS_EX_NOACTIVATE, u"menu_worker", u"", style, 0, screen.height - height, screen.width,
                             height, info->hwndParent, nullptr, info->hInstRes, nullptr);
  if (!bar) {
    // No state owns the menu yet, so it has to be freed here.
    if (menu) DestroyMenu(menu);
    return FALSE;
  }
  if (auto* state = reinterpret_cast<MenuBarState*>(GetWindowLongW(bar, GWL_USERDATA))) {
    state->parent = info->hwndParent;
    state->menu = menu;
    state->flags = info->dwFlags;
    if (menu) state->keys = KeysOf(menu);
  }
  {
    // Listed only once the state is filled, so a search never finds this bar without its parent.
    std::lock_guard lock(gBarsMutex);
    gBars.push_back(bar);
  }
  // The keys were set after creation, so anything painted during it lacked them.
  InvalidateRect(bar, nullptr, TRUE);
  info->hwndMB = bar;
  return TRUE;
}
