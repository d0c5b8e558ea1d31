/*
 * Shows pop-up menus as a chain of windows, one for each open level, and reports how the chain
 * ended. OpenPopupMenu creates the outermost level and publishes the chain in gOpen; submenus join
 * the same chain. PopupProc hands stylus and key input to OnPointer and OnKey, which lead to a
 * selection, a scroll, a deeper level or Finish. Finish destroys the windows and then calls the
 * callback with the command or 0. TrackPopupMenuEx turns this into a blocking call by running a
 * modal loop until that callback has fired.
 */
#include "shell/PopupMenu.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controls/ControlPainter.h"
#include "controls/ControlSupport.h"
#include "controls/ModalLoop.h"
#include "gdi/ScreenConfig.h"
#include "platform/headless_driver.h"

namespace platform::shell {
namespace {

using controls::ControlPainter;
using controls::Scale;

constexpr LPCWSTR kPopupClass = u"PopupMenu";

// A copy of one menu item, taken when its level is created. Later changes to the HMENU do not
// reach an open level, so the owner must make them while handling WM_INITMENUPOPUP.
struct MenuItemView {
  UINT flags;
  // 0 for an item that opens a submenu.
  UINT id;
  HMENU submenu;
  std::u16string text;
  // Measured from the top of the first row, without strip or scrolling; Shown converts it to
  // client coordinates.
  RECT rect;
};

// Shared by the levels of one menu through their PopupState and by gOpen. The finished flag lets
// the callback run once at most, however many paths try to end the menu.
struct Chain {
  HWND owner;
  MenuEnded ended;
  std::vector<HWND> levels;  // outermost first
  bool finished = false;
};

// What one level's window needs, reached through its GWL_USERDATA and deleted on WM_NCDESTROY. Any
// call that may destroy the window therefore also ends the life of references to this.
struct PopupState {
  HMENU menu;
  std::shared_ptr<Chain> chain;
  std::vector<MenuItemView> items;
  // Index into items, or -1 for none.
  int selected = -1;
  // A menu taller than the screen shows its items between two scroll strips.
  int strip = 0;
  // Pixels of content hidden above the band. It stays 0 in a menu that fits, where strip is 0 too.
  int scroll = 0;
  int contentHeight = 0;
};

// Guards the gOpen pointer. It is not recursive, so Finish must not be called while it is held.
std::mutex gOpenMutex;
std::shared_ptr<Chain> gOpen;

// Null until WM_NCCREATE has stored the pointer and again after WM_NCDESTROY, so callers check it.
PopupState* StateOf(HWND popup) { return reinterpret_cast<PopupState*>(GetWindowLongW(popup, GWL_USERDATA)); }

// Greyed items count as selectable: the keys stop on them, but PaintItem gives them no highlight
// and Choose ignores them.
bool Selectable(const MenuItemView& item) { return !(item.flags & MF_SEPARATOR); }
bool Enabled(const MenuItemView& item) { return !(item.flags & (MF_GRAYED | MF_DISABLED)); }

int ItemHeight() { return Scale(20); }

// Width and height come back as the outer window size, with 2 pixels for the border. With a widest
// label of 60 at single scale the window is 60 + 36 + 2 = 98 wide and the rows 96. The right edges
// are filled in last because the width is known only after all labels are measured.
std::vector<MenuItemView> ReadItems(HMENU menu, int& width, int& height) {
  std::vector<MenuItemView> items;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, controls::SystemControlFont());
  int count = GetMenuItemCount(menu);
  int y = 0, widest = 0, itemHeight = ItemHeight(), separatorHeight = Scale(7);
  for (int i = 0; i < count; ++i) {
    MenuItemView item{};
    item.flags = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    item.submenu = (item.flags & MF_POPUP) ? GetSubMenu(menu, i) : nullptr;
    item.id = item.submenu ? 0 : GetMenuItemID(menu, i);
    // Holds 127 characters and the terminator; a longer label is cut.
    WCHAR text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    item.text = text;
    int h = (item.flags & MF_SEPARATOR) ? separatorHeight : itemHeight;
    item.rect = RECT{0, y, 0, y + h};
    y += h;
    SIZE size{};
    if (!item.text.empty()) GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
    widest = std::max<int>(widest, size.cx);
    items.push_back(item);
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  width = widest + Scale(36) + 2;
  height = y + 2;
  for (auto& item : items) item.rect.right = width - 2;
  return items;
}

// Aligns the menu to the point and then pushes it back onto the screen. A 98-pixel menu asked for
// at x 200 on a 240-pixel screen lands at 142. The inner max keeps the upper bound from going
// below 0, which std::clamp does not allow, so an oversized menu starts at 0.
RECT Place(POINT at, UINT flags, int width, int height) {
  gdi::ScreenConfig screen = gdi::CurrentScreen();
  int x = at.x, y = at.y;
  if (flags & TPM_RIGHTALIGN) x -= width;
  else if (flags & TPM_CENTERALIGN) x -= width / 2;
  if (flags & TPM_BOTTOMALIGN) y -= height;
  else if (flags & TPM_VCENTERALIGN) y -= height / 2;
  x = std::clamp(x, 0, std::max(0, screen.width - width));
  y = std::clamp(y, 0, std::max(0, screen.height - height));
  return RECT{x, y, x + width, y + height};
}

// Ends the menu once; later calls return at the flag. The chain is taken by value because callers
// pass state.chain, and that state is deleted with its window below. Callers must not touch their
// state after this returns.
void Finish(std::shared_ptr<Chain> chain, UINT command) {
  if (chain->finished) return;
  chain->finished = true;
  std::vector<HWND> levels = chain->levels;
  // Deepest level first, the reverse of the order they were opened in.
  for (auto it = levels.rbegin(); it != levels.rend(); ++it)
    if (IsWindow(*it)) DestroyWindow(*it);
  {
    std::lock_guard lock(gOpenMutex);
    // Clears the global only if it still names this chain, so another menu's entry is left alone.
    if (gOpen == chain) gOpen.reset();
  }
  if (GetCapture() && std::find(levels.begin(), levels.end(), GetCapture()) != levels.end()) ReleaseCapture();
  // Comes last, when the windows are gone and the lock is released, so the callback can open
  // another menu.
  if (chain->ended) chain->ended(command);
}

// Closes the levels deeper than this one.
void CloseBelow(HWND popup) {
  PopupState* state = StateOf(popup);
  if (!state) return;
  auto& levels = state->chain->levels;
  auto at = std::find(levels.begin(), levels.end(), popup);
  if (at == levels.end()) return;
  std::vector<HWND> deeper(at + 1, levels.end());
  // The list is shortened before the windows go, so it names no destroyed window while their
  // messages are handled.
  levels.erase(at + 1, levels.end());
  for (auto it = deeper.rbegin(); it != deeper.rend(); ++it) DestroyWindow(*it);
  // The deeper level held the capture, so this one has to take it back to keep hearing taps
  // outside itself.
  SetCapture(popup);
}

int ClientHeight(HWND popup) {
  RECT client;
  GetClientRect(popup, &client);
  return client.bottom;
}

// The items' band between the scroll strips, in client coordinates.
int BandTop(const PopupState& state) { return state.strip; }
int BandBottom(HWND popup, const PopupState& state) { return ClientHeight(popup) - state.strip; }

// At single scale, a row at 300 with a strip of 12 and a scroll of 26 is shown at 286.
RECT Shown(const PopupState& state, const MenuItemView& item) {
  RECT r = item.rect;
  OffsetRect(&r, 0, state.strip - state.scroll);
  return r;
}

// Limits the offset so that the last row can reach the bottom of the band but not rise above it.
// With 320 pixels of rows in a band of 294, the greatest scroll is 26.
void ScrollTo(HWND popup, PopupState& state, int scroll) {
  int most = std::max(0, state.contentHeight - (BandBottom(popup, state) - BandTop(state)));
  scroll = std::clamp(scroll, 0, most);
  if (scroll == state.scroll) return;
  state.scroll = scroll;
  InvalidateRect(popup, nullptr, TRUE);
}

// Scrolls by the least that shows the whole row. For a row from 300 to 320 and a band of 294, the
// offset becomes 26.
void ScrollIntoView(HWND popup, PopupState& state, int index) {
  if (!state.strip || index < 0) return;
  const RECT& r = state.items[static_cast<size_t>(index)].rect;
  int band = BandBottom(popup, state) - BandTop(state);
  if (r.top < state.scroll) ScrollTo(popup, state, r.top);
  else if (r.bottom > state.scroll + band) ScrollTo(popup, state, r.bottom - band);
}

HWND CreateLevel(HMENU menu, const std::shared_ptr<Chain>& chain, POINT at, UINT flags) {
  int width = 0, height = 0;
  auto* state = new PopupState{menu, chain, ReadItems(menu, width, height), -1};
  // The height without the border, taken before the window is cut to the screen, as scrolling
  // needs the full length of the rows.
  state->contentHeight = height - 2;
  int screenHeight = gdi::CurrentScreen().height;
  if (height > screenHeight) {
    height = screenHeight;
    state->strip = Scale(12);
  }
  RECT r = Place(at, flags, width, height);
  HWND popup = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, u"", WS_POPUP | WS_BORDER, r.left,
                               r.top, width, height, chain->owner, nullptr, nullptr, state);
  if (!popup) {
    delete state;
    return nullptr;
  }
  chain->levels.push_back(popup);
  // Shown without activation, so the owner stays the active window.
  ShowWindow(popup, SW_SHOWNA);
  // With the capture, the deepest level also receives taps that fall outside it, which OnPointer
  // then passes on or takes as a dismissal.
  SetCapture(popup);
  return popup;
}

void OpenSubmenu(HWND popup, PopupState& state, int index) {
  MenuItemView& item = state.items[static_cast<size_t>(index)];
  if (!item.submenu || !Enabled(item)) return;
  CloseBelow(popup);
  // Sent before the items are read, since the owner may change or grey them in its handler.
  SendMessageW(state.chain->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.submenu), MAKELPARAM(index, FALSE));
  RECT r;
  GetWindowRect(popup, &r);
  int width = 0, height = 0;
  // Only the width matters here, to choose a side; CreateLevel reads the items again for the
  // window itself.
  ReadItems(item.submenu, width, height);
  gdi::ScreenConfig screen = gdi::CurrentScreen();
  bool fitsRight = r.right + width <= screen.width;
  // Overlaps the parent by 2 pixels on either side. With a parent from 140 to 238 on a 240-pixel
  // screen, an 80-pixel submenu does not fit on the right, so its right edge goes to 142 and its
  // left to 62.
  POINT at{fitsRight ? r.right - 2 : r.left + 2, r.top + Shown(state, item).top};
  CreateLevel(item.submenu, state.chain, at, fitsRight ? TPM_LEFTALIGN : TPM_RIGHTALIGN);
}

// No item, a separator or a disabled item leaves the menu open and unchanged. Otherwise a submenu
// opens, or the menu ends and the state is freed.
void Choose(HWND popup, PopupState& state, int index) {
  if (index < 0) return;
  MenuItemView& item = state.items[static_cast<size_t>(index)];
  if (!Selectable(item) || !Enabled(item)) return;
  if (item.submenu) {
    OpenSubmenu(popup, state, index);
    return;
  }
  Finish(state.chain, item.id);
}

int ItemAt(HWND popup, const PopupState& state, POINT p) {
  // Rows scrolled out of the band still have rectangles that reach under the strips, so the strips
  // are ruled out first.
  if (p.y < BandTop(state) || p.y >= BandBottom(popup, state)) return -1;
  for (size_t i = 0; i < state.items.size(); ++i) {
    const RECT r = Shown(state, state.items[i]);
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

void Select(HWND popup, PopupState& state, int index) {
  if (state.selected == index) return;
  state.selected = index;
  InvalidateRect(popup, nullptr, TRUE);
}

// A point of the stylus in another level, or outside every level.
bool PassToOtherLevel(HWND popup, PopupState& state, POINT client, bool down) {
  POINT screen = client;
  ClientToScreen(popup, &screen);
  for (HWND level : state.chain->levels) {
    if (level == popup) continue;
    RECT r;
    GetWindowRect(level, &r);
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
      // This can destroy the popup and free its state when the tapped level is an outer one, so
      // nothing below uses either of them.
      CloseBelow(level);
      POINT p = screen;
      ScreenToClient(level, &p);
      SendMessageW(level, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
      return true;
    }
  }
  return false;
}

void OnPointer(HWND popup, PopupState& state, POINT p, bool down) {
  RECT client;
  GetClientRect(popup, &client);
  // Client coordinates -1 and client.right are the one-pixel border. A tap there counts as inside,
  // so it clears the selection without closing the menu.
  bool inside = p.x >= -1 && p.y >= -1 && p.x <= client.right && p.y <= client.bottom;
  if (!inside) {
    // Only a press outside dismisses. A release there is ignored, such as that of a press begun
    // before the menu opened.
    if (!PassToOtherLevel(popup, state, p, down) && down) Finish(state.chain, 0);
    return;
  }
  if (state.strip && (p.y < BandTop(state) || p.y >= BandBottom(popup, state))) {
    // One row for each press; the release on a strip does nothing.
    if (down) ScrollTo(popup, state, state.scroll + (p.y < BandTop(state) ? -ItemHeight() : ItemHeight()));
    return;
  }
  int index = ItemAt(popup, state, p);
  // The press marks the row and the release chooses, so after a slide it is the row under the
  // release that counts.
  Select(popup, state, index);
  if (!down) Choose(popup, state, index);
}

void MoveSelection(HWND popup, PopupState& state, int step) {
  int count = static_cast<int>(state.items.size());
  if (!count) return;
  int index = state.selected;
  for (int tries = 0; tries < count; ++tries) {
    // With nothing selected, Down starts at the first row and Up at the last. Adding count keeps
    // the remainder from going negative: in four rows, Up from 0 gives (0 - 1 + 4) % 4 = 3. The
    // loop is bounded by count, so a menu of separators alone does not hang it.
    index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
    if (Selectable(state.items[static_cast<size_t>(index)])) break;
  }
  Select(popup, state, index);
  ScrollIntoView(popup, state, index);
}

void OnKey(HWND popup, PopupState& state, UINT key) {
  bool submenu = state.chain->levels.size() > 1 && state.chain->levels.back() == popup &&
                 state.chain->levels.front() != popup;
  switch (key) {
    case VK_UP: MoveSelection(popup, state, -1); break;
    case VK_DOWN: MoveSelection(popup, state, 1); break;
    case VK_RIGHT:
      if (state.selected >= 0 && state.items[static_cast<size_t>(state.selected)].submenu)
        OpenSubmenu(popup, state, state.selected);
      break;
    case VK_LEFT:
      if (submenu) {
        HWND parent = state.chain->levels[state.chain->levels.size() - 2];
        // Destroys this very window and its state, so neither may be used afterwards.
        CloseBelow(parent);
      }
      break;
    case VK_RETURN: Choose(popup, state, state.selected); break;
    case VK_ESCAPE: Finish(state.chain, 0); break;
    default: break;
  }
}

void PaintItem(ControlPainter& painter, const MenuItemView& item, const RECT& r, bool selected) {
  if (item.flags & MF_SEPARATOR) {
    int y = (r.top + r.bottom) / 2;
    painter.line(r.left + Scale(4), y, r.right - Scale(4), y, GetSysColor(COLOR_GRAYTEXT));
    return;
  }
  if (selected && Enabled(item)) painter.fill(r, GetSysColor(COLOR_HIGHLIGHT));
  COLORREF ink = !Enabled(item) ? GetSysColor(COLOR_GRAYTEXT)
                 : selected     ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                : GetSysColor(COLOR_MENUTEXT);
  // Kept free on both sides, for the check mark and the submenu arrow. The two margins fit in the
  // 36 that ReadItems adds to the widest label.
  int markWidth = Scale(16);
  if (item.flags & MF_CHECKED) {
    int size = Scale(9), top = (r.top + r.bottom - size) / 2;
    painter.checkMark(RECT{r.left + Scale(4), top, r.left + Scale(4) + size, top + size}, ink);
  }
  RECT text{r.left + markWidth, r.top, r.right - markWidth, r.bottom};
  painter.text(text, item.text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, ink);
  if (item.submenu) {
    int cy = (r.top + r.bottom) / 2, half = Scale(3), x = r.right - Scale(8);
    POINT points[3] = {{x - half, cy - half}, {x - half, cy + half}, {x + 1, cy}};
    HBRUSH brush = CreateSolidBrush(ink);
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ oldBrush = SelectObject(painter.dc(), brush), oldPen = SelectObject(painter.dc(), pen);
    Polygon(painter.dc(), points, 3);
    // The old objects go back first, because a brush or pen must not be deleted while selected
    // into a DC.
    SelectObject(painter.dc(), oldBrush);
    SelectObject(painter.dc(), oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }
}

void PaintScrollStrips(HWND popup, ControlPainter& painter, const PopupState& state) {
  RECT client;
  GetClientRect(popup, &client);
  int most = state.contentHeight - (BandBottom(popup, state) - BandTop(state));
  auto ink = [](bool can) { return GetSysColor(can ? COLOR_MENUTEXT : COLOR_GRAYTEXT); };
  // An arrow turns grey when there is nothing more to scroll to on its side.
  painter.upArrow(RECT{0, 0, client.right, state.strip}, ink(state.scroll > 0));
  painter.downArrow(RECT{0, client.bottom - state.strip, client.right, client.bottom}, ink(state.scroll < most));
}

void OnPaint(HWND popup, PopupState& state) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(popup, &ps);
  RECT client;
  GetClientRect(popup, &client);
  {
    ControlPainter painter(dc, controls::SystemControlFont());
    painter.fill(client, GetSysColor(COLOR_MENU));
    int saved = SaveDC(dc);
    // Keeps half-scrolled rows out of the strips. The clip is lifted again before the strips are
    // drawn.
    IntersectClipRect(dc, 0, BandTop(state), client.right, BandBottom(popup, state));
    for (size_t i = 0; i < state.items.size(); ++i)
      PaintItem(painter, state.items[i], Shown(state, state.items[i]), static_cast<int>(i) == state.selected);
    RestoreDC(dc, saved);
    if (state.strip) PaintScrollStrips(popup, painter, state);
  }
  EndPaint(popup, &ps);
}

// The macros keep the sign, which matters because captured points left of or above the window are
// negative.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT CALLBACK PopupProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
  PopupState* state = StateOf(popup);
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongW(popup, GWL_USERDATA,
                     reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
      return TRUE;
    case WM_NCDESTROY: {
      delete state;
      SetWindowLongW(popup, GWL_USERDATA, 0);
      return 0;
    }
    case WM_PAINT:
      if (state) OnPaint(popup, *state);
      return 0;
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
      if (state) OnPointer(popup, *state, PointOf(lParam), true);
      return 0;
    case WM_LBUTTONUP:
      if (state) OnPointer(popup, *state, PointOf(lParam), false);
      return 0;
    case WM_KEYDOWN:
      if (state) OnKey(popup, *state, static_cast<UINT>(wParam));
      return 0;
    // Losing the capture does not close the menu.
    case WM_CAPTURECHANGED: return 0;
    default: return DefWindowProcW(popup, message, wParam, lParam);
  }
}

}  // namespace

// Must run before the first menu is opened; without the class no level window can be created.
void RegisterPopupMenuClass() {
  WNDCLASSW wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = PopupProc;
  wc.lpszClassName = kPopupClass;
  RegisterClassW(&wc);
}

HWND OpenPopupMenu(HMENU menu, HWND owner, POINT at, UINT flags, MenuEnded ended) {
  if (!IsMenu(menu)) return nullptr;
  // An earlier menu ends first, and its callback receives 0 before the new one appears.
  DismissMenus();
  auto chain = std::make_shared<Chain>();
  chain->owner = owner;
  chain->ended = std::move(ended);
  HWND popup = CreateLevel(menu, chain, at, flags);
  // On failure the callback is never called, so a caller must look at the returned handle instead
  // of waiting.
  if (!popup) return nullptr;
  std::lock_guard lock(gOpenMutex);
  gOpen = chain;
  return popup;
}

HWND OpenMenuLevel() {
  std::lock_guard lock(gOpenMutex);
  return gOpen && !gOpen->levels.empty() ? gOpen->levels.back() : nullptr;
}

void DismissMenus() {
  std::shared_ptr<Chain> open;
  {
    std::lock_guard lock(gOpenMutex);
    // Copied out so that the lock is released before Finish, which takes the same mutex.
    open = gOpen;
  }
  if (open) Finish(open, 0);
}

}  // namespace platform::shell

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
  using namespace platform::shell;
  if (!IsMenu(menu)) return FALSE;
  UINT command = 0;
  // A scripted answer replaces the whole interaction: no window opens and the owner gets no
  // WM_INITMENUPOPUP.
  if (std::optional<int> answer = platform::headless::TakeScriptedModalAnswer()) {
    command = static_cast<UINT>(*answer);
  } else {
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    auto done = std::make_shared<bool>(false);
    HWND popup = OpenPopupMenu(menu, owner, POINT{x, y}, flags, [done, &command](UINT chosen) {
      command = chosen;
      *done = true;
    });
    if (!popup) return FALSE;
    platform::controls::RunModalLoop(popup, [done] { return *done; }, false);
  }
  // Here 0 means that nothing was chosen, and no WM_COMMAND is sent. Without this flag the result
  // is TRUE even after a dismissal.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  if (command && owner && !(flags & TPM_NONOTIFY)) SendMessageW(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return TRUE;
}
