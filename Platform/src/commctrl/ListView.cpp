// The list view ("SysListView32") in report mode: rows under a header,
// owner-drawn and owner-data rows, selection and focus with their
// notifications, scrolling, taps and keys. Only the visible rows are
// measured or drawn, so the cost of a paint does not depend on the count.
#include <algorithm>
#include <string>
#include <vector>

#include "commctrl/ListViewState.h"
#include "platform/kernel.h"

namespace platform::commctrl {
namespace listview {

// ---------------------------------------------------------------- texts
std::u16string CellText(ListViewState& s, int index, int subItem) {
  // The parent is asked for the text of a row without a stored item and of a cell set to
  // LPSTR_TEXTCALLBACKW. Other cells answer from the store, and one that was not set gives an
  // empty text.
  const ListViewItems::Item* item = s.items.item(index);
  bool callback = !item || (static_cast<size_t>(subItem) < item->callbackText.size() &&
                            item->callbackText[static_cast<size_t>(subItem)]);
  if (!callback) {
    if (static_cast<size_t>(subItem) < item->texts.size()) return item->texts[static_cast<size_t>(subItem)];
    return {};
  }
  WCHAR buffer[260] = {};
  NMLVDISPINFOW info{};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  info.item.iSubItem = subItem;
  info.item.pszText = buffer;
  info.item.cchTextMax = 260;
  Notify(s.window, LVN_GETDISPINFOW, &info.hdr);
  // The parent may fill buffer or point pszText at text of its own, so the answer is read through
  // pszText. The buffer starts zeroed, which leaves an empty text when the parent does nothing.
  return TextOf(info.item.pszText, 260);
}

int CellImage(ListViewState& s, int index) {
  const ListViewItems::Item* item = s.items.item(index);
  if (item && item->image != I_IMAGECALLBACK) return item->image;
  NMLVDISPINFOW info{};
  info.item.mask = LVIF_IMAGE;
  info.item.iItem = index;
  info.item.iImage = -1;
  Notify(s.window, LVN_GETDISPINFOW, &info.hdr);
  return info.item.iImage;
}

// subItem must not be negative; the callers see to that. Both vectors grow to reach it, so setting
// cell 3 of a row with one text leaves cells 1 and 2 empty.
void SetCellText(ListViewItems::Item& item, int subItem, LPCWSTR text, int maxChars) {
  size_t slot = static_cast<size_t>(subItem);
  if (item.texts.size() <= slot) item.texts.resize(slot + 1);
  if (item.callbackText.size() <= slot) item.callbackText.resize(slot + 1);
  // LPSTR_TEXTCALLBACKW is a marker and not a readable pointer, so it is compared and kept away
  // from TextOf. Setting a real text clears the flag of an earlier callback.
  item.callbackText[slot] = text == LPSTR_TEXTCALLBACKW;
  item.texts[slot] = text == LPSTR_TEXTCALLBACKW ? std::u16string() : TextOf(text, maxChars);
}

namespace {

constexpr UINT kDoubleTapMs = 500;
constexpr WPARAM kSelectionBits = LVIS_SELECTED | LVIS_FOCUSED;

// ---------------------------------------------------------- notifications
LRESULT NotifyListView(ListViewState& s, UINT code, int item, int subItem, UINT newState,
                       UINT oldState, UINT changed, POINT point = {0, 0}) {
  NMLISTVIEW n{};
  n.iItem = item;
  n.iSubItem = subItem;
  n.uNewState = newState;
  n.uOldState = oldState;
  n.uChanged = changed;
  n.ptAction = point;
  if (const ListViewItems::Item* it = s.items.item(item)) n.lParam = it->param;
  // The parent may delete rows or destroy the window while it handles this, so a caller that goes
  // on afterwards has to fetch the state again with State(window).
  return Notify(s.window, code, &n.hdr);
}

void NotifyActivate(ListViewState& s, UINT code, int item, POINT point) {
  NMITEMACTIVATE n{};
  n.iItem = item;
  n.iSubItem = 0;
  n.uNewState = s.items.state(item);
  n.ptAction = point;
  if (const ListViewItems::Item* it = s.items.item(item)) n.lParam = it->param;
  Notify(s.window, code, &n.hdr);
}

// One row's state change, told before (a plain list may refuse it) and after.
// Returns false when the row or the window is gone or the change refused.
bool ChangeState(HWND window, int index, UINT state, UINT mask) {
  ListViewState* s = State(window);
  if (!s || !s->items.valid(index)) return false;
  UINT before = s->items.state(index);
  // Bits outside mask are kept. A row with focus (1) and selection (2) has before = 3, and state 0
  // with mask 2 gives after = 1.
  UINT after = (before & ~mask) | (state & mask);
  if (after == before) return true;
  if (!s->items.ownerData() &&
      NotifyListView(*s, LVN_ITEMCHANGING, index, 0, after, before, LVIF_STATE))
    return false;
  // The LVN_ITEMCHANGING handler may have removed the row or the window, so both are checked again
  // before the row is written.
  s = State(window);
  if (!s || !s->items.valid(index)) return false;
  s->items.setState(index, state, mask);
  InvalidateRow(*s, index);
  NotifyListView(*s, LVN_ITEMCHANGED, index, 0, after, before, LVIF_STATE);
  return State(window) != nullptr;
}

// Sets the state of one row as LVM_SETITEMSTATE does: a row that gains the
// focus takes it from the row that had it, and in a single-selection list a
// row that gains the selection takes it from the others. The rows that lose
// are told first.
bool SetRowState(HWND window, int index, UINT state, UINT mask) {
  ListViewState* s = State(window);
  if (!s || !s->items.valid(index)) return false;
  UINT after = (s->items.state(index) & ~mask) | (state & mask);
  bool takesSelection = (mask & LVIS_SELECTED) && (after & LVIS_SELECTED) && SingleSelection(*s);
  bool takesFocus = (mask & LVIS_FOCUSED) && (after & LVIS_FOCUSED);
  // A row that gains both in a single-selection list takes both bits from the others; in a
  // multiple-selection list it takes only the focus.
  UINT losing = (takesSelection ? LVIS_SELECTED : 0u) | (takesFocus ? LVIS_FOCUSED : 0u);
  if (losing) {
    for (int other : s->items.withState(losing)) {
      if (other == index) continue;
      // Another row is asked to drop only the bits it holds. False can mean a refusal, after which
      // the loop goes on, or a window that is gone, which ends it.
      if (!ChangeState(window, other, 0, losing & State(window)->items.state(other))) {
        if (!State(window)) return false;
      }
      s = State(window);
      if (!s) return false;
    }
  }
  if (!State(window)) return false;
  // The mark moves before this row's own notifications, so a parent that sends
  // LVM_GETSELECTIONMARK while handling them is given this row.
  if ((mask & LVIS_SELECTED) && (after & LVIS_SELECTED)) State(window)->mark = index;
  return ChangeState(window, index, state, mask);
}

// Selects and focuses one row alone, as a tap or a key does.
void SelectOnly(HWND window, int index) {
  ListViewState* s = State(window);
  if (!s || !s->items.valid(index)) return;
  // The other rows lose their bits before index gains them. Their handlers may remove rows, which
  // is why ChangeState checks index again at the end.
  for (int other : s->items.withState(kSelectionBits)) {
    if (other == index) continue;
    ChangeState(window, other, 0, kSelectionBits);
    if (!(s = State(window))) return;
  }
  s->mark = index;
  ChangeState(window, index, kSelectionBits, kSelectionBits);
}

void DeselectAll(HWND window) {
  ListViewState* s = State(window);
  if (!s) return;
  for (int row : s->items.withState(LVIS_SELECTED)) {
    ChangeState(window, row, 0, LVIS_SELECTED);
    if (!(s = State(window))) return;
  }
}

// ---------------------------------------------------------------- input
void OnPenDown(HWND window, POINT p) {
  // SetFocus reaches the parent through WM_SETFOCUS and NM_SETFOCUS, so the state is fetched only
  // after it.
  if (GetFocus() != window) SetFocus(window);
  ListViewState* s = State(window);
  if (!s) return;
  LVHITTESTINFO hit{p, 0, -1, -1};
  int index = HitTest(*s, hit);
  if (index < 0) {
    if (p.y >= s->headerHeight) DeselectAll(window);
    return;
  }
  SelectOnly(window, index);
  if (!(s = State(window))) return;
  EnsureVisible(*s, index, false);
  NMRGINFO gesture{};
  gesture.ptAction = p;
  gesture.dwItemSpec = static_cast<DWORD>(index);
  // The tapped row is already selected when the parent is asked. A nonzero answer ends the tap
  // here: it does not count towards a double tap and does not set penDown.
  if (Notify(window, NM_RECOGNIZEGESTURE, &gesture.hdr)) return;
  if (!(s = State(window))) return;
  DWORD now = GetTickCount();
  // The unsigned difference holds across the wrap of the tick count: from 0xFFFFFF00 to 0x00000064
  // it is 0x164, which is 356 ms and within the 500.
  if (index == s->lastTapItem && now - s->lastTapTime <= kDoubleTapMs) {
    // Forgetting the row keeps a third quick tap from pairing with the second.
    s->lastTapItem = -1;
    NotifyActivate(*s, NM_DBLCLK, index, p);
    if (!(s = State(window))) return;
    NotifyActivate(*s, LVN_ITEMACTIVATE, index, p);
    return;
  }
  s->lastTapItem = index;
  s->lastTapTime = now;
  s->penDown = true;
  s->dragSent = false;
  s->penItem = index;
  s->penStart = p;
}

void OnPenMove(HWND window, POINT p, WPARAM keys) {
  ListViewState* s = State(window);
  // The pen-up may have gone to a gesture recogniser the parent ran.
  if (!(keys & MK_LBUTTON)) s->penDown = false;
  if (!s->penDown) return;
  int threshold = Scale(5);
  // Passing the threshold on either axis is enough, and dragSent limits LVN_BEGINDRAG to one per
  // press. It names the row and point where the pen went down. Clearing lastTapItem keeps the drag
  // from counting as the first half of a double tap.
  if (!s->dragSent && (std::abs(p.x - s->penStart.x) > threshold || std::abs(p.y - s->penStart.y) > threshold)) {
    s->dragSent = true;
    s->lastTapItem = -1;
    NotifyListView(*s, LVN_BEGINDRAG, s->penItem, 0, 0, 0, 0, s->penStart);
    if (!(s = State(window))) return;
  }
  if (s->exStyle & LVS_EX_TRACKSELECT) {
    LVHITTESTINFO hit{p, 0, -1, -1};
    int index = HitTest(*s, hit);
    // SelectOnly is skipped while the pen stays on the focused row, so small moves within it send
    // no notifications.
    if (index >= 0 && index != s->items.focused()) SelectOnly(window, index);
  }
}

void OnPenUp(HWND window, POINT p) {
  ListViewState* s = State(window);
  if (!s->penDown) return;
  // Cleared before the parent is told, as its NM_CLICK handler may destroy the window and s with
  // it.
  s->penDown = false;
  LVHITTESTINFO hit{p, 0, -1, -1};
  int index = HitTest(*s, hit);
  NotifyActivate(*s, NM_CLICK, index, p);
}

// Callers may pass an index outside the rows: VK_UP on row 0 passes -1, which is clamped to 0. An
// empty list returns first, because std::clamp needs an upper bound that is not below the lower
// one.
void MoveFocusTo(HWND window, int index) {
  ListViewState* s = State(window);
  if (!s || s->items.count() == 0) return;
  index = std::clamp(index, 0, s->items.count() - 1);
  SelectOnly(window, index);
  if ((s = State(window))) EnsureVisible(*s, index, false);
}

void OnKeyDown(HWND window, UINT key) {
  NMLVKEYDOWN down{};
  down.wVKey = static_cast<WORD>(key);
  // The parent hears of the key first, and the key then acts on the rows and focus as the parent
  // left them. Its answer is not used.
  Notify(window, LVN_KEYDOWN, &down.hdr);
  ListViewState* s = State(window);
  if (!s) return;
  int focused = s->items.focused();
  int perPage = std::max(1, PerPage(*s));
  int bottom = s->top + perPage - 1;
  // A page step is one row short of a page, but at least 1. With top 10 and 8 rows a page, bottom
  // is 17: VK_NEXT goes from row 12 to 17, and from 17 to 17 + 7 = 24.
  int step = std::max(1, perPage - 1);
  switch (key) {
    case VK_UP: MoveFocusTo(window, focused < 0 ? 0 : focused - 1); break;
    case VK_DOWN: MoveFocusTo(window, focused < 0 ? 0 : focused + 1); break;
    case VK_HOME: MoveFocusTo(window, 0); break;
    case VK_END: MoveFocusTo(window, s->items.count() - 1); break;
    // A page key goes to the edge of the page, and a page further from there.
    case VK_PRIOR: MoveFocusTo(window, focused == s->top ? focused - step : s->top); break;
    case VK_NEXT: MoveFocusTo(window, focused == bottom ? focused + step : bottom); break;
    case VK_LEFT: ScrollToX(*s, s->xOffset - Scale(10)); break;
    case VK_RIGHT: ScrollToX(*s, s->xOffset + Scale(10)); break;
    case VK_RETURN:
      NotifySimple(window, NM_RETURN);
      if ((s = State(window)) && s->items.valid(s->items.focused()))
        NotifyActivate(*s, LVN_ITEMACTIVATE, s->items.focused(), POINT{0, 0});
      break;
    default: break;
  }
}

void OnScroll(ListViewState& s, int bar, WPARAM wParam) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(s.window, bar, &info);
  bool vertical = bar == SB_VERT;
  int line = vertical ? 1 : Scale(10);
  int page = vertical ? std::max(1, PerPage(s)) : std::max(1, static_cast<int>(Client(s).right));
  // Vertical positions count rows, horizontal ones count pixels.
  int pos = vertical ? s.top : s.xOffset;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    // wParam has room for only 16 bits of the thumb position, so the full value comes from
    // nTrackPos.
    case SB_THUMBPOSITION: pos = info.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    // Nothing here limits pos. For the vertical bar this is one past the last row, and the limit
    // is left to ScrollToRow and ScrollToX.
    case SB_BOTTOM: pos = vertical ? s.items.count() : 1 << 30; break;
    default: return;
  }
  if (vertical)
    ScrollToRow(s, pos);
  else
    ScrollToX(s, pos);
}

// ---------------------------------------------------------------- items
LRESULT OnInsertItem(HWND window, const LVITEMW* in) {
  ListViewState* s = State(window);
  if (!in || in->iItem < 0 || in->iSubItem != 0) return -1;
  ListViewItems::Item item;
  if (in->mask & LVIF_TEXT) SetCellText(item, 0, in->pszText, in->cchTextMax > 0 ? in->cchTextMax : -1);
  if (in->mask & LVIF_IMAGE) item.image = in->iImage;
  if (in->mask & LVIF_PARAM) item.param = in->lParam;
  // The state is kept out of the stored item and applied through SetRowState after LVN_INSERTITEM,
  // so that it takes the focus from other rows and sends the usual state notifications.
  UINT state = (in->mask & LVIF_STATE) ? (in->state & in->stateMask) : 0;
  int index = s->items.insert(in->iItem, std::move(item));
  // The mark stays on its row: a mark of 3 becomes 4 when a row goes in at 2.
  if (s->mark >= index) ++s->mark;
  Layout(*s);
  NotifyListView(*s, LVN_INSERTITEM, index, 0, 0, 0, 0);
  if (state && State(window)) SetRowState(window, index, state, in->stateMask);
  return index;
}

LRESULT OnDeleteItem(HWND window, int index) {
  ListViewState* s = State(window);
  if (!s->items.valid(index)) return FALSE;
  // The parent is told while the row is still stored, so lParam carries the row's param. Its
  // handler may change the list, hence the second check.
  NotifyListView(*s, LVN_DELETEITEM, index, 0, 0, 0, 0);
  if (!(s = State(window)) || !s->items.valid(index)) return FALSE;
  s->items.erase(index);
  // Deleting row 3 moves a mark of 5 to 4, while deleting row 5 itself leaves no mark.
  if (s->mark == index) s->mark = -1;
  else if (s->mark > index) --s->mark;
  if (s->lastTapItem == index) s->lastTapItem = -1;
  ClampScroll(*s);
  UpdateScrollBars(*s);
  InvalidateFrom(*s, index);
  return TRUE;
}

LRESULT OnDeleteAllItems(HWND window) {
  ListViewState* s = State(window);
  // A nonzero answer means the parent wants no LVN_DELETEITEM for the single rows. Otherwise the
  // rows stay stored until the loop ends, so their params can still be sent.
  bool quiet = NotifyListView(*s, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0) != 0;
  if (!(s = State(window))) return FALSE;
  if (!quiet && !s->items.ownerData()) {
    for (int i = 0; i < s->items.count(); ++i) {
      NotifyListView(*s, LVN_DELETEITEM, i, 0, 0, 0, 0);
      if (!(s = State(window))) return FALSE;
    }
  }
  s->items.clear();
  s->top = 0;
  s->mark = s->lastTapItem = -1;
  Layout(*s);
  return TRUE;
}

LRESULT OnSetItemCount(ListViewState& s, int count, LPARAM flags) {
  s.items.setCount(count);
  if (!s.items.ownerData()) return TRUE;
  if (s.mark >= s.items.count()) s.mark = -1;
  ClampScroll(s);
  UpdateScrollBars(s);
  if (!(flags & LVSICF_NOINVALIDATEALL)) InvalidateRect(s.window, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetItem(ListViewState& s, LVITEMW* item) {
  if (!item || !s.items.valid(item->iItem)) return FALSE;
  if (item->mask & LVIF_TEXT) CopyText(CellText(s, item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
  if (item->mask & LVIF_STATE) item->state = s.items.state(item->iItem) & item->stateMask;
  const ListViewItems::Item* stored = s.items.item(item->iItem);
  // Image and param come from the store alone, with -1 and 0 for a row that has no stored item.
  // Only the text goes through CellText and may be asked from the parent.
  if (item->mask & LVIF_IMAGE) item->iImage = stored ? stored->image : -1;
  if (item->mask & LVIF_PARAM) item->lParam = stored ? stored->param : 0;
  return TRUE;
}

LRESULT OnSetItem(HWND window, const LVITEMW* in) {
  ListViewState* s = State(window);
  if (!in || !s->items.valid(in->iItem) || in->iSubItem < 0) return FALSE;
  if (ListViewItems::Item* item = s->items.item(in->iItem)) {
    if (in->mask & LVIF_TEXT) SetCellText(*item, in->iSubItem, in->pszText, -1);
    // Image and param belong to the whole row, so they are taken only with sub-item 0, whereas
    // text can be set in other columns too.
    if ((in->mask & LVIF_IMAGE) && in->iSubItem == 0) item->image = in->iImage;
    if ((in->mask & LVIF_PARAM) && in->iSubItem == 0) item->param = in->lParam;
  }
  InvalidateRow(*s, in->iItem);
  // The state goes last because its notifications may destroy the window, after which s must not
  // be used.
  if ((in->mask & LVIF_STATE) && in->iSubItem == 0) return SetRowState(window, in->iItem, in->state, in->stateMask);
  return TRUE;
}

LRESULT OnSetItemState(HWND window, int index, const LVITEMW* in) {
  ListViewState* s = State(window);
  if (!in) return FALSE;
  if (index >= 0) return SetRowState(window, index, in->state, in->stateMask) ? TRUE : FALSE;
  // Every row. The focus cannot go to every row, nor the selection of a
  // single-selection list; an owner-data list only clears.
  UINT mask = in->stateMask;
  // The bit leaves mask, not state, so the rows keep what they have. Setting focus and selection
  // (mask 3) on the rows of a multiple-selection list that stores them leaves mask 2, and only the
  // selection changes.
  if (in->state & LVIS_FOCUSED) mask &= ~LVIS_FOCUSED;
  if ((in->state & LVIS_SELECTED) && (SingleSelection(*s) || s->items.ownerData())) mask &= ~LVIS_SELECTED;
  UINT setting = in->state & mask;
  if (!setting) {
    for (int row : s->items.withState(mask)) {
      if (!ChangeState(window, row, 0, mask)) break;
    }
    return TRUE;
  }
  // The state and the row count are fetched on each turn, as the change before may have removed
  // rows or the window.
  for (int i = 0; (s = State(window)) && i < s->items.count(); ++i) ChangeState(window, i, in->state, mask);
  return TRUE;
}

LRESULT OnGetItemText(ListViewState& s, int index, LVITEMW* item) {
  if (!item || !s.items.valid(index)) return 0;
  return CopyText(CellText(s, index, item->iSubItem), item->pszText, item->cchTextMax);
}

LRESULT OnSetItemText(ListViewState& s, int index, const LVITEMW* in) {
  if (!in || !s.items.valid(index) || in->iSubItem < 0) return FALSE;
  if (ListViewItems::Item* item = s.items.item(index)) SetCellText(*item, in->iSubItem, in->pszText, -1);
  InvalidateRow(s, index);
  return TRUE;
}

LRESULT OnGetNextItem(ListViewState& s, int start, UINT flags) {
  UINT bits = 0;
  if (flags & LVNI_FOCUSED) bits |= LVIS_FOCUSED;
  if (flags & LVNI_SELECTED) bits |= LVIS_SELECTED;
  if (flags & LVNI_CUT) bits |= LVIS_CUT;
  if (flags & LVNI_DROPHILITED) bits |= LVIS_DROPHILITED;
  bool up = (flags & LVNI_ABOVE) != 0;
  return s.items.next(start, bits, up);
}

LRESULT OnHeaderNotify(HWND window, WPARAM wParam, NMHDR* header) {
  // The parent hears the header first, and its answer goes back to the header, so it can refuse a
  // change the header asks about.
  LRESULT answer = SendMessageW(GetParent(window), WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(header));
  ListViewState* s = State(window);
  if (!s) return answer;
  switch (header->code) {
    case HDN_ITEMCHANGEDW:
    case HDN_ENDTRACKW: Layout(*s); break;
    case HDN_ITEMCLICKW:
      // A column click has no row, so the item is sent as -1 and the column goes in the sub-item.
      if (!(Style(*s) & LVS_NOSORTHEADER))
        NotifyListView(*s, LVN_COLUMNCLICK, -1, reinterpret_cast<NMHEADERW*>(header)->iItem, 0, 0, 0);
      break;
    default: break;
  }
  return answer;
}

LRESULT OnSetImageList(ListViewState& s, WPARAM type, HIMAGELIST list) {
  if (type == LVSIL_HEADER) return SendMessageW(s.header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
  // type indexes s.images, so it is checked against the last slot. The header's own list was
  // passed on above. The list replaced here is returned and not destroyed.
  if (type > LVSIL_STATE) return 0;
  HIMAGELIST previous = s.images[type];
  s.images[type] = list;
  if (type == LVSIL_SMALL && !OwnerDraw(s)) s.rowHeight = DefaultRowHeight(s);
  Layout(s);
  return reinterpret_cast<LRESULT>(previous);
}

// ---------------------------------------------------------------- lifetime
void OnCreate(HWND window, const CREATESTRUCTW* create) {
  ListViewState* s = State(window);
  DWORD headerStyle = WS_CHILD | HDS_HORZ | ((create->style & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
  s->header = CreateWindowExW(0, WC_HEADERW, u"", headerStyle, 0, 0, 0, 0, window, nullptr,
                              create->hInstance, nullptr);
  MeasureRows(window);
  if ((s = State(window))) Layout(*s);
}

void OnDestroy(ListViewState& s) {
  // With LVS_SHAREIMAGELISTS the lists belong to the program. Otherwise they go with the window,
  // and one set for two types is destroyed once, as ImageList_Destroy returns FALSE for a handle
  // it no longer has.
  if (Style(s) & LVS_SHAREIMAGELISTS) return;
  for (HIMAGELIST list : s.images)
    if (list) ImageList_Destroy(list);
  s.images = {};
}

void OnSetFont(HWND window, HFONT font, bool redraw) {
  ListViewState* s = State(window);
  s->font = font;
  SendMessageW(s->header, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
  MeasureRows(window);
  if ((s = State(window))) Layout(*s);
}

LRESULT OnMessage(HWND window, ListViewState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  // Many messages carry a row or column in wParam. The cast to int turns a -1 sent there back into
  // -1, which LVM_SETITEMSTATE takes as all rows.
  int index = static_cast<int>(wParam);
  switch (message) {
    case LVM_GETITEMCOUNT: return s.items.count();
    case LVM_SETITEMCOUNT: return OnSetItemCount(s, index, lParam);
    case LVM_INSERTITEMW: return OnInsertItem(window, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_DELETEITEM: return OnDeleteItem(window, index);
    case LVM_DELETEALLITEMS: return OnDeleteAllItems(window);
    case LVM_GETITEMW: return OnGetItem(s, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMW: return OnSetItem(window, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMTEXTW: return OnGetItemText(s, index, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMTEXTW: return OnSetItemText(s, index, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_SETITEMSTATE: return OnSetItemState(window, index, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMSTATE: return s.items.state(index) & static_cast<UINT>(lParam);
    case LVM_GETNEXTITEM: return OnGetNextItem(s, index, static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT: return s.items.selectedCount();
    case LVM_GETSELECTIONMARK: return s.mark;
    case LVM_SETSELECTIONMARK: {
      int previous = s.mark;
      s.mark = static_cast<int>(lParam);
      return previous;
    }
    case LVM_ENSUREVISIBLE:
      if (!s.items.valid(index)) return FALSE;
      EnsureVisible(s, index, lParam != 0);
      return TRUE;
    case LVM_GETTOPINDEX: return s.top;
    case LVM_GETCOUNTPERPAGE: return PerPage(s);
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      return rect && ItemPart(s, index, 0, rect->left, *rect);
    }
    case LVM_GETSUBITEMRECT: {
      // The rectangle is input as well as output: on entry top holds the sub-item and left the
      // part wanted. LVM_GETITEMRECT reads left in the same way.
      auto* rect = reinterpret_cast<RECT*>(lParam);
      return rect && ItemPart(s, index, rect->top, rect->left, *rect);
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      return info ? HitTest(s, *info) : -1;
    }
    case LVM_SCROLL: {
      int dy = static_cast<int>(lParam);
      // dy is in pixels, but the list scrolls by whole rows. With rows 20 high, 50 gives 2 rows,
      // and -7 gives 0, which becomes -1 so that a small scroll still moves.
      int rows = dy / std::max(1, s.rowHeight);
      if (dy != 0 && rows == 0) rows = dy > 0 ? 1 : -1;
      ScrollToRow(s, s.top + rows);
      ScrollToX(s, s.xOffset + index);
      return TRUE;
    }
    case LVM_REDRAWITEMS:
      // The range is cut to the rows in view, so a huge one costs no more than a page. Row top +
      // PerPage is included for a row partly visible at the bottom.
      for (int i = std::max(index, s.top); i <= static_cast<int>(lParam) && i <= s.top + PerPage(s); ++i)
        InvalidateRow(s, i);
      return TRUE;
    case LVM_UPDATE: InvalidateRow(s, index); return TRUE;
    case LVM_INSERTCOLUMNW: return OnInsertColumn(s, index, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_DELETECOLUMN: {
      LRESULT done = SendMessageW(s.header, HDM_DELETEITEM, wParam, 0);
      Layout(s);
      return done;
    }
    case LVM_GETCOLUMNW: return OnGetColumn(s, index, reinterpret_cast<LVCOLUMNW*>(lParam));
    case LVM_SETCOLUMNW: return OnSetColumn(s, index, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_GETCOLUMNWIDTH: return OnGetColumnWidth(s, index);
    // The low word is read as signed, so the special widths LVSCW_AUTOSIZE (-1) and
    // LVSCW_AUTOSIZE_USEHEADER (-2) keep their values.
    case LVM_SETCOLUMNWIDTH: return OnSetColumnWidth(s, index, static_cast<short>(LOWORD(lParam)));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(s.header);
    case LVM_SETIMAGELIST: return OnSetImageList(s, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETIMAGELIST:
      if (wParam == LVSIL_HEADER) return SendMessageW(s.header, HDM_GETIMAGELIST, 0, 0);
      return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(s.images[wParam]) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD previous = s.exStyle;
      // A zero mask replaces the whole extended style; any other changes only the bits it names.
      DWORD mask = wParam ? static_cast<DWORD>(wParam) : ~0u;
      s.exStyle = (s.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
      InvalidateRect(window, nullptr, TRUE);
      return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return s.exStyle;
    case LVM_GETBKCOLOR: return Background(s);
    case LVM_SETBKCOLOR:
      s.background = static_cast<COLORREF>(lParam);
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case LVM_GETTEXTCOLOR: return TextColour(s);
    case LVM_SETTEXTCOLOR:
      s.textColour = static_cast<COLORREF>(lParam);
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case LVM_GETTEXTBKCOLOR: return Background(s);
    case LVM_SETTEXTBKCOLOR: return TRUE;
    case LVM_GETORIGIN: return FALSE;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Messages after which the columns a paint read may no longer hold.
bool ChangesColumns(UINT message) {
  switch (message) {
    case LVM_INSERTCOLUMNW:
    case LVM_DELETECOLUMN:
    case LVM_SETCOLUMNW:
    case LVM_SETCOLUMNWIDTH:
    case LVM_SCROLL:
    case WM_HSCROLL:
    // The header reports its changes through WM_NOTIFY, for example when the user drags a column
    // edge.
    case WM_NOTIFY: return true;
    default: return false;
  }
}

LRESULT CALLBACK ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state is attached here, in one of the first messages, so that WM_CREATE finds it.
  // LVS_OWNERDATA is read only now, so changing that style later does not change how rows are
  // kept.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    AttachState(window, new ListViewState(window, (create->style & LVS_OWNERDATA) != 0));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  ListViewState* s = State(window);
  if (!s) return DefWindowProcW(window, message, wParam, lParam);
  // The columns are dropped before the message is handled, so a paint that runs during the
  // handling does not find the old ones.
  if (ChangesColumns(message)) s->paintColumns.reset();
  switch (message) {
    case WM_CREATE: OnCreate(window, reinterpret_cast<CREATESTRUCTW*>(lParam)); return 0;
    case WM_DESTROY: OnDestroy(*s); return 0;
    // The state is kept past WM_DESTROY because the header, a child window, is destroyed between
    // the two messages. From here on State(window) must not be relied on.
    case WM_NCDESTROY: DetachState<ListViewState>(window); return 0;
    case WM_PAINT: OnPaint(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
    case WM_STYLECHANGED: Layout(*s); return 0;
    case WM_SETFONT: OnSetFont(window, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(FontOrDefault(s->font));
    case WM_SETFOCUS:
      InvalidateRect(window, nullptr, TRUE);
      NotifySimple(window, NM_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, TRUE);
      NotifySimple(window, NM_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE: return 0x0001 | 0x0080;  // arrows and characters
    case WM_KEYDOWN: OnKeyDown(window, static_cast<UINT>(wParam)); return 0;
    case WM_LBUTTONDOWN: OnPenDown(window, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: OnPenMove(window, PointOf(lParam), wParam); return 0;
    case WM_LBUTTONUP: OnPenUp(window, PointOf(lParam)); return 0;
    case WM_VSCROLL: OnScroll(*s, SB_VERT, wParam); return 0;
    case WM_HSCROLL: OnScroll(*s, SB_HORZ, wParam); return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header && header->hwndFrom == s->header) return OnHeaderNotify(window, wParam, header);
      return 0;
    }
    default: return OnMessage(window, *s, message, wParam, lParam);
  }
}

}  // namespace
}  // namespace listview

// Has to run before the first list view is created, as CreateWindowExW fails for a class that is
// not registered.
void RegisterListViewClass() { RegisterControlClass(WC_LISTVIEWW, listview::ListViewProc, CS_DBLCLKS); }

}  // namespace platform::commctrl
