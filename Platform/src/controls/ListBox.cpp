// LISTBOX: a single-selection list of strings with item data; taps and
// arrow keys select and, with LBS_NOTIFY, tell the parent.
#include <algorithm>

#include "controls/ControlClasses.h"
#include "controls/ControlPainter.h"
#include "controls/ControlSupport.h"
#include "controls/ItemList.h"

namespace platform::controls {
namespace {

// What one list box window remembers between messages. ListBoxProc attaches it at WM_NCCREATE and
// detaches it at WM_NCDESTROY; the helpers below change it in place.
struct ListBoxState {
  ItemList items;
  // Index of the chosen item, -1 for none. Insertions and deletions must shift it so that it stays
  // on the same item.
  int selected = -1;
  // Index of the item in the first visible row. Code may set it out of range as long as
  // UpdateScroll runs afterwards.
  int top = 0;
  // 0 means that no height was set, and ItemHeightOf then falls back to a scaled default.
  int itemHeight = 0;
  HFONT font = nullptr;
  bool focused = false;
};

int ItemHeightOf(const ListBoxState& state) { return state.itemHeight > 0 ? state.itemHeight : Scale(16); }

// Counts whole rows only: a client area 40 high with rows of 16 gives 2. The minimum of 1 keeps
// paging and the scroll limits meaningful in a very low window.
int VisibleRows(HWND window, const ListBoxState& state) {
  RECT client;
  GetClientRect(window, &client);
  return std::max(1, static_cast<int>(client.bottom) / ItemHeightOf(state));
}

// Brings the first row back into range, updates the scroll bar and repaints. It has to follow
// changes to the item count, the row height, the window size or the top index.
void UpdateScroll(HWND window, ListBoxState& state) {
  int rows = VisibleRows(window, state);
  // Five items in three rows allow a top of 0 to 2, so the last page stays full. When everything
  // fits, the top is forced to 0.
  state.top = std::clamp(state.top, 0, std::max(0, state.items.count() - rows));
  if (StyleOf(window) & WS_VSCROLL) {
    // The range ends at the last index and the page is the number of rows, so the thumb stops at
    // count minus rows, the same bound as the clamp above.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, state.items.count() - 1),
                    static_cast<UINT>(rows), state.top, 0};
    SetScrollInfo(window, SB_VERT, &info, TRUE);
  }
  InvalidateRect(window, nullptr, TRUE);
}

// Scrolls no further than needed: an item above the view becomes the first row, one below it the
// last. With three rows from top 0, showing index 4 sets the top to 2.
void ShowItem(HWND window, ListBoxState& state, int index) {
  int rows = VisibleRows(window, state);
  if (index < state.top) state.top = index;
  if (index >= state.top + rows) state.top = index - rows + 1;
  UpdateScroll(window, state);
}

// The common way to choose an item, for user input and for LB_SETCURSEL; byUser decides whether
// the parent may be told.
void Select(HWND window, ListBoxState& state, int index, bool byUser) {
  if (StyleOf(window) & LBS_NOSEL) return;
  // An index outside the list, such as a tap below the last item, keeps the old choice. Choosing
  // the current item again neither scrolls nor notifies.
  if (!state.items.valid(index) || index == state.selected) return;
  state.selected = index;
  ShowItem(window, state, index);
  // Sent last, so a parent that asks for the selection while handling the note already gets the
  // new one.
  if (byUser && (StyleOf(window) & LBS_NOTIFY)) NotifyParent(window, LBN_SELCHANGE);
}

void OnPaint(HWND window, ListBoxState& state) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  bool enabled = IsWindowEnabled(window);
  {
    // The inner block ends the painter's life before EndPaint gives up the device context it draws
    // on.
    ControlPainter painter(dc, FontOrSystem(state.font));
    Colours colours = ParentColours(window, dc, WM_CTLCOLORLISTBOX);
    painter.fill(client, colours.background);
    int height = ItemHeightOf(state);
    // A list one row high is a field: like the others its choice is lit only while it has the focus.
    bool showSelection = state.focused || VisibleRows(window, state) > 1;
    for (int i = state.top; i < state.items.count(); ++i) {
      RECT row{0, (i - state.top) * height, client.right, (i - state.top + 1) * height};
      // Stops at the first row wholly below the client area; a row cut by the bottom edge is still
      // drawn.
      if (row.top >= client.bottom) break;
      bool lit = i == state.selected && enabled && showSelection;
      if (lit) painter.fill(row, GetSysColor(COLOR_HIGHLIGHT));
      // Disabled wins over selected: a disabled list shows grey text and no highlight, though the
      // selection itself is kept.
      COLORREF ink = !enabled ? GetSysColor(COLOR_GRAYTEXT) : lit ? GetSysColor(COLOR_HIGHLIGHTTEXT) : colours.text;
      RECT text{row.left + Scale(2), row.top, row.right - Scale(2), row.bottom};
      painter.text(text, state.items.at(i).text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, ink);
    }
  }
  EndPaint(window, &ps);
}

// Returns true for the keys it knows, even when they change nothing, and false to pass the key on
// to default handling.
bool OnKeyDown(HWND window, ListBoxState& state, UINT key) {
  int rows = VisibleRows(window, state);
  int last = state.items.count() - 1;
  // Without a selection, Up and Down go to the first item, while the page keys count from index 0.
  int from = state.selected < 0 ? 0 : state.selected;
  int target;
  switch (key) {
    case VK_UP: target = state.selected < 0 ? 0 : from - 1; break;
    case VK_DOWN: target = state.selected < 0 ? 0 : from + 1; break;
    case VK_PRIOR: target = from - rows; break;
    case VK_NEXT: target = from + rows; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = last; break;
    default: return false;
  }
  // An empty list has last at -1, and std::clamp must not be given an upper bound below the lower
  // one. Otherwise overshoot is cut: Page Down from 3 by three rows in a list of five gives 4.
  if (last >= 0) Select(window, state, std::clamp(target, 0, last), true);
  return true;
}

// Moves the view without touching the selection. The steps may overshoot either end, since
// UpdateScroll clamps the result.
void OnVScroll(HWND window, ListBoxState& state, WORD code, WORD position) {
  int rows = VisibleRows(window, state);
  switch (code) {
    case SB_LINEUP: --state.top; break;
    case SB_LINEDOWN: ++state.top; break;
    case SB_PAGEUP: state.top -= rows; break;
    case SB_PAGEDOWN: state.top += rows; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: state.top = position; break;
    default: return;
  }
  UpdateScroll(window, state);
}

LRESULT OnItemMessage(HWND window, ListBoxState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  // Going through the signed pointer-sized type lets a WPARAM of -1 arrive as index -1.
  auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
  // A function rather than a value because lParam is a string pointer for only some of these
  // messages; a null pointer counts as an empty string.
  auto text = [lParam] { return std::u16string(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u""); };
  switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      int at = message == LB_ADDSTRING ? state.items.add(text(), (StyleOf(window) & LBS_SORT) != 0)
                                       : state.items.insert(index, text());
      if (at < 0) return LB_ERR;
      // An item put at or before the selected one pushes it down by one. With no selection, -1 is
      // below any valid position and stays.
      if (state.selected >= at) ++state.selected;
      UpdateScroll(window, state);
      return at;
    }
    case LB_DELETESTRING:
      // The erase itself corrects the selection: it moves up by one when an earlier item goes and
      // becomes -1 when the selected one goes.
      if (!state.items.erase(index, state.selected)) return LB_ERR;
      UpdateScroll(window, state);
      return state.items.count();
    case LB_RESETCONTENT:
      state.items.clear();
      state.selected = -1;
      state.top = 0;
      UpdateScroll(window, state);
      return 0;
    case LB_SETCURSEL:
      // An index that names no item clears the selection, and this is tested before LBS_NOSEL.
      if (!state.items.valid(index)) {
        state.selected = -1;
        UpdateScroll(window, state);
        return index == -1 ? 0 : LB_ERR;
      }
      if (StyleOf(window) & LBS_NOSEL) return LB_ERR;
      Select(window, state, index, false);
      return index;
    // No selection is stored as -1, which is also the value of LB_ERR, so it can be returned
    // unchanged.
    case LB_GETCURSEL: return state.selected;
    case LB_GETSEL: return index == state.selected ? 1 : 0;
    case LB_GETCOUNT: return state.items.count();
    case LB_GETTEXTLEN: return state.items.valid(index) ? static_cast<LRESULT>(state.items.at(index).text.size()) : LB_ERR;
    case LB_GETTEXT: {
      if (!state.items.valid(index) || !lParam) return LB_ERR;
      const std::u16string& t = state.items.at(index).text;
      // Copies the text and a terminator, so the caller's buffer needs one character more than
      // LB_GETTEXTLEN reports.
      std::copy(t.begin(), t.end(), reinterpret_cast<LPWSTR>(lParam));
      reinterpret_cast<LPWSTR>(lParam)[t.size()] = 0;
      return static_cast<LRESULT>(t.size());
    }
    case LB_SETITEMDATA:
      if (!state.items.valid(index)) return LB_ERR;
      state.items.setData(index, static_cast<ULONG_PTR>(lParam));
      return LB_OKAY;
    case LB_GETITEMDATA: return state.items.valid(index) ? static_cast<LRESULT>(state.items.at(index).data) : LB_ERR;
    case LB_FINDSTRING:
    // The wParam is the item to start after, and a failed search gives -1, equal to LB_ERR.
    case LB_FINDSTRINGEXACT: return state.items.find(index, text(), message == LB_FINDSTRINGEXACT);
    case LB_SETITEMHEIGHT:
      // The height is the low word of lParam. It is kept at 1 or more because row positions are
      // found by dividing by it.
      state.itemHeight = std::max(1, static_cast<int>(LOWORD(lParam)));
      UpdateScroll(window, state);
      return LB_OKAY;
    case LB_GETITEMHEIGHT: return ItemHeightOf(state);
    case LB_SETTOPINDEX:
      state.top = index;
      UpdateScroll(window, state);
      return LB_OKAY;
    case LB_GETTOPINDEX: return state.top;
    case LB_GETITEMRECT: {
      // The rectangle is relative to the scrolled view: index 4 with top 2 and rows of 16 spans 32
      // to 48. Items scrolled out of view get positions outside the client area.
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (!out || !state.items.valid(index)) return LB_ERR;
      RECT client;
      GetClientRect(window, &client);
      *out = RECT{0, (index - state.top) * ItemHeightOf(state), client.right, (index - state.top + 1) * ItemHeightOf(state)};
      return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
      int at = state.top + GET_Y_LPARAM(lParam) / ItemHeightOf(state);
      // A point below the last item yields the last index with 1 in the high word, which marks it
      // as outside.
      return state.items.valid(at) ? at : MAKELONG(std::max(0, state.items.count() - 1), 1);
    }
    default: return 0;
  }
}

LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = StateOf<ListBoxState>(window);
  // Messages can arrive before the state is attached and after it is detached; they get default
  // handling because the cases below dereference it.
  if (!state && message != WM_NCCREATE) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: AttachState<ListBoxState>(window); return TRUE;
    case WM_NCDESTROY: DetachState<ListBoxState>(window); return 0;
    case WM_PAINT: OnPaint(window, *state); return 0;
    // Claims the erasing as done, since OnPaint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: UpdateScroll(window, *state); return 0;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      UpdateScroll(window, *state);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_ENABLE: InvalidateRect(window, nullptr, TRUE); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Stored before the repaint and the notification, as painting a one-row list depends on it.
      state->focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, TRUE);
      if (StyleOf(window) & LBS_NOTIFY) NotifyParent(window, state->focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      // Focus comes first, so the parent hears LBN_SETFOCUS before any LBN_SELCHANGE from the same
      // tap.
      if (GetFocus() != window) SetFocus(window);
      int at = state->top + GET_Y_LPARAM(lParam) / ItemHeightOf(*state);
      Select(window, *state, at, true);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (StyleOf(window) & LBS_NOTIFY) NotifyParent(window, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN:
      if (OnKeyDown(window, *state, static_cast<UINT>(wParam))) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_VSCROLL: OnVScroll(window, *state, LOWORD(wParam), HIWORD(wParam)); return 0;
    // Asks a dialog to leave arrow keys and characters to the list instead of using them to move
    // between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
      if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT) return OnItemMessage(window, *state, message, wParam, lParam);
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterListBoxClass() { RegisterControlClass(u"LISTBOX", ListBoxProc); }

}  // namespace platform::controls
