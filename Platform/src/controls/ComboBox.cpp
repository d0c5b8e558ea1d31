// COMBOBOX as a drop-down list: a field showing the selection and a list
// dropped below it, or above it near the screen's bottom. Notifications
// come only from what the user does.
#include <algorithm>

#include "controls/ControlClasses.h"
#include "controls/ControlPainter.h"
#include "controls/ControlSupport.h"
#include "controls/ItemList.h"

namespace platform::controls {
namespace {

constexpr LPCWSTR kDropListClass = u"ComboLBox";

// selected is the choice the program sees; highlighted is the lit row of the open list and becomes
// the choice only when accepted. Both are -1 for none. droppedHeight includes the field, and list
// is null while closed.
struct ComboState {
  ItemList items;
  int selected = -1;
  int highlighted = -1;
  int droppedWidth = 0;
  int droppedHeight = 0;
  int top = 0;  // the first row the open list shows
  HWND list = nullptr;
  HFONT font = nullptr;
  bool focused = false;
};

int ItemHeight() { return Scale(18); }
// The height the closed control is held to; anything taller is taken as room for the list.
int FieldHeight() { return Scale(20); }
int ArrowWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

void Redraw(HWND window) { InvalidateRect(window, nullptr, TRUE); }

// ------------------------------------------------------------ the list
HWND ComboOfList(HWND list) { return reinterpret_cast<HWND>(GetWindowLongW(list, GWL_USERDATA)); }

// Ends an open list. userChoice false closes it silently and keeps the selection; true reports to
// the parent. Accepting item 3 while 1 is selected sends CBN_SELCHANGE, CBN_SELENDOK and
// CBN_CLOSEUP; accepting the item already selected omits the first. Cancelling sends
// CBN_SELENDCANCEL and CBN_CLOSEUP.
void CloseList(HWND combo, ComboState& state, bool userChoice, bool accepted) {
  if (!state.list) return;
  HWND list = state.list;
  // Cleared before the window goes, so that a call coming back here during the release, the
  // destruction or a notification finds nothing to close.
  state.list = nullptr;
  if (GetCapture() == list) ReleaseCapture();
  DestroyWindow(list);
  if (!userChoice) return;
  if (accepted && state.highlighted != state.selected && state.items.valid(state.highlighted)) {
    // Stored before CBN_SELCHANGE, because the parent will ask for the new selection in its
    // handler.
    state.selected = state.highlighted;
    Redraw(combo);
    NotifyParent(combo, CBN_SELCHANGE);
  }
  NotifyParent(combo, accepted ? CBN_SELENDOK : CBN_SELENDCANCEL);
  NotifyParent(combo, CBN_CLOSEUP);
}

// Counts whole rows and gives at least 1, so paging always moves and the arithmetic on rows holds
// in a very low list.
int VisibleRows(HWND list) {
  RECT client;
  GetClientRect(list, &client);
  return std::max(1, static_cast<int>(client.bottom) / ItemHeight());
}

void UpdateListScroll(HWND list, ComboState& state) {
  int rows = VisibleRows(list);
  // Keeps the last page full: 10 items in 4 rows allow top from 0 to 6. Callers may therefore set
  // top out of range and leave the correction to this line.
  state.top = std::clamp(state.top, 0, std::max(0, state.items.count() - rows));
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, state.items.count() - 1),
                  static_cast<UINT>(rows), state.top, 0};
  SetScrollInfo(list, SB_VERT, &info, TRUE);  // shows the bar only while rows are out of sight
  InvalidateRect(list, nullptr, TRUE);
}

// Scrolls no further than needed. With 4 rows and top 0, lighting item 6 gives top 6 - 4 + 1 = 3,
// so it becomes the last row. With nothing lit, top stays unless the clamp moves it.
void ShowHighlighted(HWND list, ComboState& state) {
  int rows = VisibleRows(list);
  if (state.highlighted >= 0 && state.highlighted < state.top) state.top = state.highlighted;
  if (state.highlighted >= state.top + rows) state.top = state.highlighted - rows + 1;
  UpdateListScroll(list, state);
}

// The width that shows the widest item whole beside the list's bar, if any.
int WidthForItems(HWND combo, const ComboState& state, bool withBar) {
  int widest = 0;
  HDC dc = GetDC(combo);
  {
    // The inner block ends the painter before its dc is released.
    ControlPainter painter(dc, FontOrSystem(state.font));
    for (int i = 0; i < state.items.count(); ++i) widest = std::max(widest, painter.textWidth(state.items.at(i).text));
  }
  ReleaseDC(combo, dc);
  // PaintList insets the text by Scale(3) on the left; the same is kept free on the right, and 2
  // pixels go to the borders.
  return widest + 2 * Scale(3) + 2 + (withBar ? GetSystemMetrics(SM_CXVSCROLL) : 0);
}

// Where the list goes and how many rows it gets; OpenList turns this into pixels.
struct ListPlace {
  int rows;
  bool above;
};

// Whole rows only, as many as the dropped height asks for and the screen
// holds: below the field, or above it when they do not fit below and there
// is more room above.
ListPlace PlaceList(const RECT& field, int droppedHeight, int count) {
  // The field's own height comes off first: a dropped height of 100 with a field of 20 leaves 80 /
  // 18 = 4 rows. Fewer items shorten the list, and an empty one still gets one row.
  int wanted = std::min(std::max(1, (droppedHeight - (field.bottom - field.top)) / ItemHeight()), std::max(1, count));
  // The 2 pixels are the list's borders. On a screen 320 high, a field from 280 to 300 has room
  // for 18 / 18 = 1 row below and 278 / 18 = 15 above, so 4 wanted rows go above.
  int below = (GetSystemMetrics(SM_CYSCREEN) - field.bottom - 2) / ItemHeight();
  int above = (static_cast<int>(field.top) - 2) / ItemHeight();
  // Below is preferred, even when too short, unless there is more room above.
  if (wanted <= below || below >= above) return ListPlace{std::max(1, std::min(wanted, below)), false};
  return ListPlace{std::min(wanted, above), true};
}

// Order matters here: the parent is told first, then everything is measured, and the list is shown
// only once it is complete.
void OpenList(HWND combo, ComboState& state, bool notify) {
  if (state.list) return;
  if (notify) NotifyParent(combo, CBN_DROPDOWN);
  // The parent may have destroyed the combo in its handler; state would be gone with it, so this
  // check comes before any further use.
  if (!IsWindow(combo)) return;
  RECT r;
  GetWindowRect(combo, &r);  // after CBN_DROPDOWN, which may have moved the control
  // The items are counted after CBN_DROPDOWN too, so a parent may fill the list in that handler.
  ListPlace place = PlaceList(r, state.droppedHeight, state.items.count());
  int height = place.rows * ItemHeight() + 2;
  // A list longer than its room always scrolls: the stylus must reach every item.
  bool withBar = state.items.count() > place.rows;
  int screen = GetSystemMetrics(SM_CXSCREEN);
  // The dropped width is a minimum: the list is also at least as wide as the field and its widest
  // item, but no wider than the screen. That cap keeps the upper bound of the clamp below from
  // going negative.
  int width = std::min(screen, std::max({state.droppedWidth, static_cast<int>(r.right - r.left),
                                         WidthForItems(combo, state, withBar)}));
  int left = std::clamp(static_cast<int>(r.left), 0, screen - width);  // a wider list stays on the screen
  // The list opens with the current choice lit, so accepting at once changes nothing.
  state.highlighted = state.selected;
  state.top = 0;
  DWORD style = WS_POPUP | WS_BORDER | (withBar ? WS_VSCROLL : 0);
  int top = place.above ? r.top - height : r.bottom;
  state.list = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kDropListClass, u"", style, left, top, width,
                               height, combo, nullptr, nullptr, nullptr);
  // The window is still hidden, so it has its link to the combo before it first paints.
  SetWindowLongW(state.list, GWL_USERDATA, reinterpret_cast<LONG_PTR>(combo));
  // Scrolls to the selected item, which top = 0 may have left out of sight.
  ShowHighlighted(state.list, state);
  // Shown without being activated: the combo must keep the focus, both to receive the keys and
  // because losing it closes the list.
  ShowWindow(state.list, SW_SHOWNA);
  // Sends every tap to the list, including those outside it, which is how ListPointer learns that
  // the user tapped elsewhere.
  SetCapture(state.list);
}

void PaintList(HWND list) {
  HWND combo = ComboOfList(list);
  auto* state = StateOf<ComboState>(combo);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(list, &ps);
  RECT client;
  GetClientRect(list, &client);
  // Without state nothing is drawn, but BeginPaint and EndPaint still run, as otherwise WM_PAINT
  // would keep coming back.
  if (state) {
    ControlPainter painter(dc, FontOrSystem(state->font));
    painter.fill(client, GetSysColor(COLOR_WINDOW));
    int top = state->top;
    for (int i = top; i < state->items.count(); ++i) {
      RECT row{0, (i - top) * ItemHeight(), client.right, (i - top + 1) * ItemHeight()};
      // A row that is partly in view is still drawn; the first one wholly below the edge ends the
      // loop.
      if (row.top >= client.bottom) break;
      bool lit = i == state->highlighted;
      if (lit) painter.fill(row, GetSysColor(COLOR_HIGHLIGHT));
      RECT text{row.left + Scale(3), row.top, row.right, row.bottom};
      painter.text(text, state->items.at(i).text, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                   GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    }
  }
  EndPaint(list, &ps);
}

// A press lights the row under it and a release there accepts it. The row is worked out anew on
// release, so the item under the release point is the one taken.
void ListPointer(HWND list, POINT p, bool down) {
  HWND combo = ComboOfList(list);
  auto* state = StateOf<ComboState>(combo);
  if (!state) return;
  RECT client;
  GetClientRect(list, &client);
  bool inside = p.x >= 0 && p.y >= 0 && p.x < client.right && p.y < client.bottom;
  if (!inside) {
    // Only a press outside cancels. The tap that opened the list is released over the field and,
    // through the capture, arrives here as a release outside; it must leave the list open.
    if (down) CloseList(combo, *state, true, false);
    return;
  }
  // With top 3 and y = 40 this is 3 + 40 / 18 = 5.
  int index = state->top + p.y / ItemHeight();
  // Empty space under the last item neither lights nor closes anything.
  if (!state->items.valid(index)) return;
  state->highlighted = index;
  InvalidateRect(list, nullptr, TRUE);
  if (!down) CloseList(combo, *state, true, true);
}

// Moves the view and leaves the lit item alone. top may run past either end here; UpdateListScroll
// brings it back.
void ListScroll(HWND list, WORD code, WORD position) {
  auto* state = StateOf<ComboState>(ComboOfList(list));
  if (!state) return;
  int rows = VisibleRows(list);
  switch (code) {
    case SB_LINEUP: --state->top; break;
    case SB_LINEDOWN: ++state->top; break;
    case SB_PAGEUP: state->top -= rows; break;
    case SB_PAGEDOWN: state->top += rows; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: state->top = position; break;
    default: return;
  }
  UpdateListScroll(list, *state);
}

LRESULT CALLBACK DropListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VSCROLL: ListScroll(list, LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_PAINT: PaintList(list); return 0;
    // PaintList fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      ListPointer(list, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_LBUTTONDOWN);
      return 0;
    default: return DefWindowProcW(list, message, wParam, lParam);
  }
}

// ------------------------------------------------------------ the field
void PaintField(HWND combo, ComboState& state) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(combo, &ps);
  RECT client;
  GetClientRect(combo, &client);
  bool enabled = IsWindowEnabled(combo);
  {
    ControlPainter painter(dc, FontOrSystem(state.font));
    // A disabled field asks its parent for the colours of static text, an enabled one for those of
    // an edit control.
    Colours colours = ParentColours(combo, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    painter.fill(client, colours.background);
    painter.frame(client, GetSysColor(COLOR_WINDOWFRAME));
    // In a control narrower than the arrow, the arrow shrinks to the field instead of reaching
    // past its left edge.
    RECT arrow{std::max(client.left, client.right - ArrowWidth()), client.top, client.right, client.bottom};
    painter.fill(RECT{arrow.left, arrow.top + 1, arrow.right - 1, arrow.bottom - 1}, GetSysColor(COLOR_BTNFACE));
    painter.line(arrow.left, arrow.top, arrow.left, arrow.bottom, GetSysColor(COLOR_WINDOWFRAME));
    painter.downArrow(arrow, enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
    RECT text{client.left + Scale(3), client.top + 1, arrow.left - 1, client.bottom - 1};
    // The focus shows as a highlighted bar, even with nothing selected; a disabled field shows
    // none.
    if (state.focused && enabled) {
      painter.fill(RECT{text.left - 1, text.top + 1, text.right, text.bottom - 1}, GetSysColor(COLOR_HIGHLIGHT));
    }
    if (state.items.valid(state.selected)) {
      COLORREF ink = !enabled ? GetSysColor(COLOR_GRAYTEXT) : state.focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : colours.text;
      painter.text(text, state.items.at(state.selected).text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, ink);
    }
  }
  EndPaint(combo, &ps);
}

// In the open list: the item lit, in sight; nothing is chosen till Enter or a tap.
void Highlight(ComboState& state, int index) {
  // An index of -1, as from a search that found nothing, is refused here, so callers need not
  // check it.
  if (!state.list || !state.items.valid(index) || index == state.highlighted) return;
  state.highlighted = index;
  ShowHighlighted(state.list, state);
}

// One arrow key press. An open list moves just the lit row; a closed one changes the selection at
// once and tells the parent.
void Step(HWND combo, ComboState& state, int step) {
  int count = state.items.count();
  if (!count) return;
  if (state.list) {
    Highlight(state, std::clamp(state.highlighted + step, 0, count - 1));
    return;
  }
  // With nothing selected, either arrow picks the first item. At the ends the clamp gives the same
  // index again, and the next line keeps that from being reported as a change.
  int next = std::clamp(state.selected < 0 ? 0 : state.selected + step, 0, count - 1);
  if (next == state.selected) return;
  state.selected = next;
  Redraw(combo);
  NotifyParent(combo, CBN_SELCHANGE);
  // No CBN_CLOSEUP follows, since no list was open.
  NotifyParent(combo, CBN_SELENDOK);
}

// Returns whether the key was used; the caller hands the others to the default handler. Home, End
// and Enter are used only while the list is open.
bool OnKeyDown(HWND combo, ComboState& state, UINT key) {
  switch (key) {
    case VK_UP: Step(combo, state, -1); return true;
    case VK_DOWN: Step(combo, state, 1); return true;
    case VK_HOME:
    case VK_END:
      if (!state.list) return false;
      Highlight(state, key == VK_HOME ? 0 : state.items.count() - 1);
      return true;
    case VK_RETURN:
      if (!state.list) return false;
      CloseList(combo, state, true, true);
      return true;
    default: return false;
  }
}

// A typed character lights the next item that begins with it, after the lit
// one and round from the top, without regard to case.
bool OnChar(ComboState& state, WCHAR typed) {
  // Control characters, such as the one Enter produces, are not searched for. A printable one
  // counts as used even if no item matches.
  if (!state.list || typed < u' ') return false;
  Highlight(state, state.items.find(state.highlighted, std::u16string(1, typed), false));
  return true;
}

// A height taller than a field is that of the field and its list; the field
// keeps any lower height it is given.
void OnSize(HWND combo, ComboState& state) {
  RECT r;
  GetWindowRect(combo, &r);
  // At 96 dpi a resize to a height of 100 stores 100 as the dropped height and cuts the field to
  // 20.
  int height = r.bottom - r.top;
  // Also ends the recursion: the SetWindowPos below can bring WM_SIZE back at exactly FieldHeight,
  // which must not overwrite droppedHeight.
  if (height <= FieldHeight()) return;
  state.droppedHeight = height;
  SetWindowPos(combo, nullptr, 0, 0, r.right - r.left, FieldHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT OnGetText(const ComboState& state, WPARAM wParam, LPARAM lParam) {
  // The text of the control is that of the selected item, or empty without a selection.
  std::u16string text = state.items.valid(state.selected) ? state.items.at(state.selected).text : u"";
  return CopyText(text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
}

void ItemsChanged(HWND combo, ComboState& state) {
  // An open list may now have fewer items than top allows for, so its scroll position is corrected
  // as well.
  if (state.list) UpdateListScroll(state.list, state);
  Redraw(combo);
}

// Handles the messages about items and the selection. None of them notifies the parent.
LRESULT OnItemMessage(HWND combo, ComboState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast to a signed type turns a wParam of (WPARAM)-1 back into -1, used for no selection or
  // a search from the start.
  auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
  auto text = [lParam] { return std::u16string(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u""); };
  switch (message) {
    case CB_ADDSTRING: {
      int at = state.items.add(text(), (StyleOf(combo) & CBS_SORT) != 0);
      // Keeps the selection on the same item: with item 2 selected, a new item at 1 moves it to 3.
      // An item added after it changes nothing, and -1 stays -1.
      if (state.selected >= at) ++state.selected;
      ItemsChanged(combo, state);
      return at;
    }
    case CB_INSERTSTRING: {
      int at = state.items.insert(index, text());
      // A refused position leaves the items and the selection as they were.
      if (at < 0) return CB_ERR;
      if (state.selected >= at) ++state.selected;
      ItemsChanged(combo, state);
      return at;
    }
    case CB_DELETESTRING:
      if (!state.items.erase(index, state.selected)) return CB_ERR;
      ItemsChanged(combo, state);
      return state.items.count();
    case CB_RESETCONTENT:
      state.items.clear();
      state.selected = state.highlighted = -1;
      ItemsChanged(combo, state);
      return CB_OKAY;
    case CB_SETCURSEL:
      // Any index out of range, -1 included, clears the selection. The return value is then
      // CB_ERR, even when clearing was the intention.
      state.selected = state.items.valid(index) ? index : -1;
      state.highlighted = state.selected;
      ItemsChanged(combo, state);
      return state.items.valid(index) ? index : CB_ERR;
    case CB_GETCURSEL: return state.selected;
    case CB_GETCOUNT: return state.items.count();
    case CB_GETLBTEXTLEN: return state.items.valid(index) ? static_cast<LRESULT>(state.items.at(index).text.size()) : CB_ERR;
    case CB_GETLBTEXT: {
      if (!state.items.valid(index) || !lParam) return CB_ERR;
      const std::u16string& t = state.items.at(index).text;
      // The message carries no buffer size, so the caller must provide room for the
      // CB_GETLBTEXTLEN result plus the closing zero.
      std::copy(t.begin(), t.end(), reinterpret_cast<LPWSTR>(lParam));
      reinterpret_cast<LPWSTR>(lParam)[t.size()] = 0;
      return static_cast<LRESULT>(t.size());
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: return state.items.find(index, text(), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
      int found = state.items.find(index, text(), false);
      // Without a match the old selection stays and the negative result is returned.
      if (found >= 0) {
        state.selected = found;
        ItemsChanged(combo, state);
      }
      return found;
    }
    case CB_SETITEMDATA:
      if (!state.items.valid(index)) return CB_ERR;
      state.items.setData(index, static_cast<ULONG_PTR>(lParam));
      return CB_OKAY;
    case CB_GETITEMDATA: return state.items.valid(index) ? static_cast<LRESULT>(state.items.at(index).data) : CB_ERR;
    default: return 0;
  }
}

LRESULT CALLBACK ComboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = StateOf<ComboState>(combo);
  // There is no state before WM_NCCREATE or after WM_NCDESTROY; the cases below rely on it being
  // there.
  if (!state && message != WM_NCCREATE) return DefWindowProcW(combo, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: {
      AttachState<ComboState>(combo);
      // WS_VSCROLL is the open list's: the closed field shows no bar.
      if (StyleOf(combo) & WS_VSCROLL) SetWindowLongW(combo, GWL_STYLE, static_cast<LONG_PTR>(StyleOf(combo) & ~WS_VSCROLL));
      return TRUE;
    }
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      // The height asked for at creation covers field and list together.
      state->droppedHeight = create->cy;
      return 0;
    }
    case WM_SIZE: OnSize(combo, *state); return 0;
    case WM_DESTROY:
      // Takes the open list down silently while the state still exists.
      CloseList(combo, *state, false, false);
      return 0;
    case WM_NCDESTROY: DetachState<ComboState>(combo); return 0;
    case WM_PAINT: PaintField(combo, *state); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETTEXT: return OnGetText(*state, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return state->items.valid(state->selected) ? static_cast<LRESULT>(state->items.at(state->selected).text.size()) : 0;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      Redraw(combo);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_ENABLE: Redraw(combo); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state->focused = message == WM_SETFOCUS;
      // Losing the focus cancels the open list, so its closing notifications arrive before
      // CBN_KILLFOCUS.
      if (!state->focused) CloseList(combo, *state, true, false);
      Redraw(combo);
      NotifyParent(combo, state->focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      // The focus comes first, so the parent hears CBN_SETFOCUS before CBN_DROPDOWN.
      if (GetFocus() != combo) SetFocus(combo);
      if (state->list)
        CloseList(combo, *state, true, false);
      else
        OpenList(combo, *state, true);
      return 0;
    case WM_KEYDOWN:
      if (OnKeyDown(combo, *state, static_cast<UINT>(wParam))) return 0;
      return DefWindowProcW(combo, message, wParam, lParam);
    case WM_CHAR:
      if (OnChar(*state, static_cast<WCHAR>(wParam))) return 0;
      return DefWindowProcW(combo, message, wParam, lParam);
    case WM_HOTKEY:
      // In WM_HOTKEY the high word of lParam is the key and the low word its modifiers. The list
      // closes on the key's release; the press is swallowed as well, so it does not go on to the
      // default handler.
      if (state->list && HIWORD(lParam) == VK_ESCAPE) {
        if (LOWORD(lParam) & MOD_KEYUP) CloseList(combo, *state, true, false);
        return 0;
      }
      return DefWindowProcW(combo, message, wParam, lParam);
    // While the list is open the combo asks for every key, so that in a dialog Enter accepts the
    // lit item instead of pressing the default button.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | (state->list ? DLGC_WANTALLKEYS : 0);
    case CB_SHOWDROPDOWN:
      // Opening from the program notifies like a tap does; closing is silent and discards the lit
      // item.
      if (wParam)
        OpenList(combo, *state, true);
      else
        CloseList(combo, *state, false, false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return state->list ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH: state->droppedWidth = static_cast<int>(wParam); return state->droppedWidth;
    case CB_GETDROPPEDWIDTH: return state->droppedWidth;
    case CB_GETITEMHEIGHT: return ItemHeight();
    case CB_GETDROPPEDCONTROLRECT:
      if (auto* out = reinterpret_cast<RECT*>(lParam)) {
        GetWindowRect(combo, out);
        out->bottom = out->top + state->droppedHeight;
      }
      return TRUE;
    default:
      // Messages in the combo range without a case above go to OnItemMessage, which answers 0 to
      // those it does not know.
      if (message >= CB_GETEDITSEL && message <= CB_SETDROPPEDWIDTH) return OnItemMessage(combo, *state, message, wParam, lParam);
      return DefWindowProcW(combo, message, wParam, lParam);
  }
}

}  // namespace

// Registers both window classes; the list's must exist before a combo is first opened.
void RegisterComboBoxClass() {
  RegisterControlClass(u"COMBOBOX", ComboProc);
  WNDCLASSW wc{};
  // A global class can be used to create windows from any module, and OpenList passes no instance.
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = DropListProc;
  wc.lpszClassName = kDropListClass;
  RegisterClassW(&wc);
}

}  // namespace platform::controls
