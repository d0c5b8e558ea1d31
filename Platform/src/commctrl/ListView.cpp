// The list view ("SysListView32") in report mode: rows under a header,
// owner-drawn and owner-data rows, selection and focus with their
// notifications, scrolling, taps and keys. Only the visible rows are
// measured or drawn, so the cost of a paint does not depend on the count.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "commctrl/CommctrlPainter.h"
#include "commctrl/CommctrlSupport.h"
#include "commctrl/ListViewItems.h"
#include "platform/kernel.h"

namespace platform::commctrl {
namespace {

constexpr UINT kDoubleTapMs = 500;
constexpr WPARAM kSelectionBits = LVIS_SELECTED | LVIS_FOCUSED;

struct Column {
  int left;
  int width;
  int format;
};

struct ListViewState {
  explicit ListViewState(HWND w, bool ownerData) : window(w), items(ownerData) {}
  HWND window;
  HWND header = nullptr;
  ListViewItems items;
  DWORD exStyle = 0;
  HFONT font = nullptr;
  std::array<HIMAGELIST, 3> images{};
  COLORREF background = CLR_DEFAULT;
  COLORREF textColour = CLR_DEFAULT;
  int top = 0;          // first visible row
  int xOffset = 0;      // pixels scrolled to the left
  int rowHeight = 16;
  int headerHeight = 0;
  int mark = -1;
  bool layingOut = false;
  // The pen.
  bool penDown = false;
  bool dragSent = false;
  int penItem = -1;
  POINT penStart{};
  int lastTapItem = -1;
  DWORD lastTapTime = 0;
};

ListViewState* State(HWND window) { return StateOf<ListViewState>(window); }
DWORD Style(const ListViewState& s) { return StyleOf(s.window); }
bool OwnerDraw(const ListViewState& s) { return (Style(s) & LVS_OWNERDRAWFIXED) != 0; }
bool SingleSelection(const ListViewState& s) { return (Style(s) & LVS_SINGLESEL) != 0; }
COLORREF Background(const ListViewState& s) {
  return s.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s.background;
}
COLORREF TextColour(const ListViewState& s) {
  return s.textColour == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : s.textColour;
}

// ---------------------------------------------------------------- columns
int ColumnCount(const ListViewState& s) {
  return s.header ? static_cast<int>(SendMessageW(s.header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

std::vector<Column> Columns(const ListViewState& s) {
  std::vector<Column> columns;
  int x = -s.xOffset;
  for (int i = 0, n = ColumnCount(s); i < n; ++i) {
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_FORMAT;
    SendMessageW(s.header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    columns.push_back(Column{x, item.cxy, i == 0 ? (item.fmt & ~HDF_JUSTIFYMASK) : item.fmt});
    x += item.cxy;
  }
  return columns;
}

int TotalWidth(const std::vector<Column>& columns) {
  int total = 0;
  for (const Column& c : columns) total += c.width;
  return total;
}

// ---------------------------------------------------------------- geometry
RECT Client(const ListViewState& s) {
  RECT client;
  GetClientRect(s.window, &client);
  return client;
}

int PerPage(const ListViewState& s) {
  RECT client = Client(s);
  return std::max(0, (client.bottom - s.headerHeight) / std::max(1, s.rowHeight));
}

int LastTop(const ListViewState& s) { return std::max(0, s.items.count() - PerPage(s)); }

RECT RowRect(const ListViewState& s, int index, const std::vector<Column>& columns) {
  int y = s.headerHeight + (index - s.top) * s.rowHeight;
  return RECT{-s.xOffset, y, -s.xOffset + TotalWidth(columns), y + s.rowHeight};
}

RECT CellRect(const ListViewState& s, int index, const Column& column) {
  int y = s.headerHeight + (index - s.top) * s.rowHeight;
  return RECT{column.left, y, column.left + column.width, y + s.rowHeight};
}

int SmallImageWidth(const ListViewState& s) {
  int w = 0, h = 0;
  return ImageList_GetIconSize(s.images[LVSIL_SMALL], &w, &h) ? w : 0;
}

// The rectangle LVM_GETITEMRECT / LVM_GETSUBITEMRECT give.
bool ItemPart(const ListViewState& s, int index, int subItem, int code, RECT& out) {
  if (!s.items.valid(index)) return false;
  std::vector<Column> columns = Columns(s);
  if (subItem < 0 || (subItem > 0 && subItem >= static_cast<int>(columns.size()))) return false;
  RECT row = RowRect(s, index, columns);
  if (columns.empty()) {
    out = row;
    return true;
  }
  RECT cell = CellRect(s, index, columns[static_cast<size_t>(subItem)]);
  int icon = subItem == 0 ? SmallImageWidth(s) : 0;
  switch (code) {
    case LVIR_BOUNDS: out = subItem == 0 ? row : cell; return true;
    case LVIR_ICON: out = RECT{cell.left, cell.top, cell.left + icon, cell.bottom}; return true;
    case LVIR_LABEL: out = RECT{cell.left + icon, cell.top, cell.right, cell.bottom}; return true;
    case LVIR_SELECTBOUNDS:
      out = (s.exStyle & LVS_EX_FULLROWSELECT) && subItem == 0 ? row : cell;
      return true;
    default: return false;
  }
}

// The row under a point of the client area, with the column and the part.
int HitTest(const ListViewState& s, LVHITTESTINFO& info) {
  RECT client = Client(s);
  POINT p = info.pt;
  info.iItem = info.iSubItem = -1;
  std::vector<Column> columns = Columns(s);
  if (p.y < s.headerHeight) {
    info.flags = p.y < 0 ? LVHT_ABOVE : LVHT_NOWHERE;
    return -1;
  }
  if (p.y >= client.bottom) info.flags = LVHT_BELOW;
  else if (p.x < 0) info.flags = LVHT_TOLEFT;
  else if (p.x >= client.right) info.flags = LVHT_TORIGHT;
  else info.flags = LVHT_NOWHERE;
  if (info.flags != LVHT_NOWHERE) return -1;
  int row = s.top + (p.y - s.headerHeight) / std::max(1, s.rowHeight);
  if (!s.items.valid(row)) return -1;
  int column = -1;
  for (size_t c = 0; c < columns.size(); ++c)
    if (p.x >= columns[c].left && p.x < columns[c].left + columns[c].width) column = static_cast<int>(c);
  bool fullRow = (s.exStyle & LVS_EX_FULLROWSELECT) != 0;
  if (column < 0 || (column > 0 && !fullRow)) return -1;
  info.iItem = row;
  info.iSubItem = column;
  bool onIcon = column == 0 && p.x < columns[0].left + SmallImageWidth(s);
  info.flags = onIcon ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  return row;
}

// ---------------------------------------------------------------- scrolling
void UpdateScrollBars(ListViewState& s) {
  if (s.layingOut) return;
  s.layingOut = true;
  SCROLLINFO vertical{sizeof vertical, SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                      std::max(0, s.items.count() - 1), static_cast<UINT>(PerPage(s)), s.top, 0};
  SetScrollInfo(s.window, SB_VERT, &vertical, TRUE);
  int total = TotalWidth(Columns(s));
  RECT client = Client(s);
  SCROLLINFO horizontal{sizeof horizontal, SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                        std::max(0, total - 1), static_cast<UINT>(client.right), s.xOffset, 0};
  SetScrollInfo(s.window, SB_HORZ, &horizontal, TRUE);
  s.layingOut = false;
}

void PlaceHeader(ListViewState& s) {
  if (!s.header) return;
  RECT client = Client(s);
  bool shown = (Style(s) & LVS_TYPEMASK) == LVS_REPORT && !(Style(s) & LVS_NOCOLUMNHEADER);
  RECT area = client;
  WINDOWPOS pos{};
  HDLAYOUT layout{&area, &pos};
  SendMessageW(s.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  s.headerHeight = shown ? pos.cy : 0;
  int width = std::max<int>(client.right + s.xOffset, TotalWidth(Columns(s)) + client.right);
  SetWindowPos(s.header, nullptr, -s.xOffset, 0, width, s.headerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(s.header, shown ? SW_SHOWNA : SW_HIDE);
}

void ClampScroll(ListViewState& s) {
  s.top = std::clamp(s.top, 0, LastTop(s));
  int total = TotalWidth(Columns(s));
  s.xOffset = std::clamp(s.xOffset, 0, std::max(0, total - static_cast<int>(Client(s).right)));
}

void Layout(ListViewState& s) {
  if (s.layingOut) return;
  PlaceHeader(s);
  ClampScroll(s);
  UpdateScrollBars(s);
  PlaceHeader(s);
  InvalidateRect(s.window, nullptr, TRUE);
}

void ScrollToRow(ListViewState& s, int top) {
  top = std::clamp(top, 0, LastTop(s));
  if (top == s.top) return;
  s.top = top;
  UpdateScrollBars(s);
  InvalidateRect(s.window, nullptr, TRUE);
}

void ScrollToX(ListViewState& s, int x) {
  int total = TotalWidth(Columns(s));
  x = std::clamp(x, 0, std::max(0, total - static_cast<int>(Client(s).right)));
  if (x == s.xOffset) return;
  s.xOffset = x;
  UpdateScrollBars(s);
  PlaceHeader(s);
  InvalidateRect(s.window, nullptr, TRUE);
}

void EnsureVisible(ListViewState& s, int index, bool partialOk) {
  if (!s.items.valid(index)) return;
  int perPage = std::max(1, PerPage(s));
  if (index < s.top) {
    ScrollToRow(s, index);
  } else if (index >= s.top + perPage) {
    bool partlyShown = index == s.top + perPage &&
                       s.headerHeight + (index - s.top) * s.rowHeight < Client(s).bottom;
    if (!(partialOk && partlyShown)) ScrollToRow(s, index - perPage + 1);
  }
}

void InvalidateRow(ListViewState& s, int index) {
  if (index < s.top || index > s.top + PerPage(s) + 1) return;
  RECT client = Client(s);
  int y = s.headerHeight + (index - s.top) * s.rowHeight;
  RECT r{0, y, client.right, y + s.rowHeight};
  InvalidateRect(s.window, &r, TRUE);
}

void InvalidateFrom(ListViewState& s, int index) {
  RECT client = Client(s);
  int y = std::max(s.headerHeight, s.headerHeight + (index - s.top) * s.rowHeight);
  RECT r{0, y, client.right, client.bottom};
  InvalidateRect(s.window, &r, TRUE);
}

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
  UINT after = (before & ~mask) | (state & mask);
  if (after == before) return true;
  if (!s->items.ownerData() &&
      NotifyListView(*s, LVN_ITEMCHANGING, index, 0, after, before, LVIF_STATE))
    return false;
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
  UINT losing = (takesSelection ? LVIS_SELECTED : 0u) | (takesFocus ? LVIS_FOCUSED : 0u);
  if (losing) {
    for (int other : s->items.withState(losing)) {
      if (other == index) continue;
      if (!ChangeState(window, other, 0, losing & State(window)->items.state(other))) {
        if (!State(window)) return false;
      }
      s = State(window);
      if (!s) return false;
    }
  }
  if (!State(window)) return false;
  if ((mask & LVIS_SELECTED) && (after & LVIS_SELECTED)) State(window)->mark = index;
  return ChangeState(window, index, state, mask);
}

// Selects and focuses one row alone, as a tap or a key does.
void SelectOnly(HWND window, int index) {
  ListViewState* s = State(window);
  if (!s || !s->items.valid(index)) return;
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

// ---------------------------------------------------------------- texts
std::u16string CellText(ListViewState& s, int index, int subItem) {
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

void SetCellText(ListViewItems::Item& item, int subItem, LPCWSTR text, int maxChars) {
  size_t slot = static_cast<size_t>(subItem);
  if (item.texts.size() <= slot) item.texts.resize(slot + 1);
  if (item.callbackText.size() <= slot) item.callbackText.resize(slot + 1);
  item.callbackText[slot] = text == LPSTR_TEXTCALLBACKW;
  item.texts[slot] = text == LPSTR_TEXTCALLBACKW ? std::u16string() : TextOf(text, maxChars);
}

// ---------------------------------------------------------------- drawing
bool SelectionShown(const ListViewState& s, int index) {
  return (s.items.state(index) & LVIS_SELECTED) &&
         (HasFocus(s.window) || (Style(s) & LVS_SHOWSELALWAYS));
}

void DrawRow(ListViewState& s, CommctrlPainter& painter, int index, const std::vector<Column>& columns) {
  RECT row = RowRect(s, index, columns);
  bool selected = SelectionShown(s, index);
  bool focused = HasFocus(s.window);
  RECT highlight = row;
  if (!(s.exStyle & LVS_EX_FULLROWSELECT) && !columns.empty())
    highlight = CellRect(s, index, columns[0]);
  if (selected)
    painter.fill(highlight, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  int margin = Scale(3);
  for (size_t c = 0; c < columns.size(); ++c) {
    RECT cell = CellRect(s, index, columns[c]);
    if (cell.right <= 0 || cell.left >= Client(s).right) continue;
    if (c == 0 && s.images[LVSIL_SMALL]) {
      int w = 0, h = 0;
      ImageList_GetIconSize(s.images[LVSIL_SMALL], &w, &h);
      int image = CellImage(s, index);
      if (image >= 0) painter.image(s.images[LVSIL_SMALL], image, cell.left, cell.top + (s.rowHeight - h) / 2);
      cell.left += w;
    }
    bool inHighlight = selected && (c == 0 || (s.exStyle & LVS_EX_FULLROWSELECT));
    COLORREF colour = inHighlight && focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColour(s);
    UINT align = (columns[c].format & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                 : (columns[c].format & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                      : DT_LEFT;
    RECT text{cell.left + margin, cell.top, cell.right - margin, cell.bottom};
    painter.text(text, CellText(s, index, static_cast<int>(c)),
                 align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, colour);
  }
  if (focused && s.items.focused() == index) painter.focusFrame(highlight);
}

// Returns false when the list went away while its parent drew.
bool OwnerDrawRow(HWND window, HDC dc, int index) {
  ListViewState* s = State(window);
  std::vector<Column> columns = Columns(*s);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_LISTVIEW;
  draw.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
  draw.itemID = static_cast<UINT>(index);
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = (SelectionShown(*s, index) ? ODS_SELECTED : 0u) |
                   (HasFocus(window) && s->items.focused() == index ? ODS_FOCUS : 0u);
  draw.hwndItem = window;
  draw.hDC = dc;
  draw.rcItem = RowRect(*s, index, columns);
  if (const ListViewItems::Item* item = s->items.item(index)) draw.itemData = static_cast<ULONG_PTR>(item->param);
  int saved = SaveDC(dc);
  SetBkColor(dc, Background(*s));
  SetTextColor(dc, TextColour(*s));
  SelectObject(dc, FontOrDefault(s->font));
  SendMessageW(GetParent(window), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
  if (!IsWindow(window) || !State(window)) return false;
  RestoreDC(dc, saved);
  return true;
}

void DrawGridLines(ListViewState& s, CommctrlPainter& painter, const std::vector<Column>& columns) {
  RECT client = Client(s);
  COLORREF grid = GetSysColor(COLOR_BTNFACE);
  for (int y = s.headerHeight + s.rowHeight - 1; y < client.bottom; y += s.rowHeight)
    painter.horizontalLine(client.left, client.right, y, grid);
  for (const Column& c : columns) painter.verticalLine(c.left + c.width - 1, s.headerHeight, client.bottom, grid);
}

void OnPaint(HWND window) {
  ListViewState* s = State(window);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  {
    CommctrlPainter painter(dc, FontOrDefault(s->font));
    painter.fill(paint.rcPaint, Background(*s));
    int rowHeight = std::max(1, s->rowHeight);
    int first = s->top + std::max(0, static_cast<int>(paint.rcPaint.top) - s->headerHeight) / rowHeight;
    int last = s->top + std::max(0, static_cast<int>(paint.rcPaint.bottom) - s->headerHeight - 1) / rowHeight;
    std::vector<Column> columns = Columns(*s);
    // The count is read again after each row: the parent may delete rows
    // while it draws one.
    for (int i = first; i <= last && State(window) && i < State(window)->items.count(); ++i) {
      if (OwnerDraw(*s)) {
        if (!OwnerDrawRow(window, dc, i)) return;
        s = State(window);
      } else {
        DrawRow(*s, painter, i, columns);
      }
    }
    if (s->exStyle & LVS_EX_GRIDLINES) DrawGridLines(*s, painter, Columns(*s));
  }
  EndPaint(window, &paint);
}

// ---------------------------------------------------------------- row height
int DefaultRowHeight(ListViewState& s) {
  HDC dc = GetDC(s.window);
  int height;
  {
    CommctrlPainter painter(dc, FontOrDefault(s.font));
    height = painter.lineHeight() + Scale(2);
  }
  ReleaseDC(s.window, dc);
  int w = 0, h = 0;
  if (ImageList_GetIconSize(s.images[LVSIL_SMALL], &w, &h)) height = std::max(height, h + 1);
  return height;
}

// Owner-drawn rows ask the parent; a height of 2 or less keeps the default.
void MeasureRows(HWND window) {
  ListViewState* s = State(window);
  int height = DefaultRowHeight(*s);
  if (OwnerDraw(*s)) {
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTVIEW;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    measure.itemHeight = static_cast<UINT>(height);
    SendMessageW(GetParent(window), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    if (!(s = State(window))) return;
    if (measure.itemHeight > 2) height = static_cast<int>(measure.itemHeight);
  }
  s->rowHeight = height;
}

// ---------------------------------------------------------------- input
void OnPenDown(HWND window, POINT p) {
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
  if (Notify(window, NM_RECOGNIZEGESTURE, &gesture.hdr)) return;
  if (!(s = State(window))) return;
  DWORD now = GetTickCount();
  if (index == s->lastTapItem && now - s->lastTapTime <= kDoubleTapMs) {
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
  if (!s->dragSent && (std::abs(p.x - s->penStart.x) > threshold || std::abs(p.y - s->penStart.y) > threshold)) {
    s->dragSent = true;
    s->lastTapItem = -1;
    NotifyListView(*s, LVN_BEGINDRAG, s->penItem, 0, 0, 0, 0, s->penStart);
    if (!(s = State(window))) return;
  }
  if (s->exStyle & LVS_EX_TRACKSELECT) {
    LVHITTESTINFO hit{p, 0, -1, -1};
    int index = HitTest(*s, hit);
    if (index >= 0 && index != s->items.focused()) SelectOnly(window, index);
  }
}

void OnPenUp(HWND window, POINT p) {
  ListViewState* s = State(window);
  if (!s->penDown) return;
  s->penDown = false;
  LVHITTESTINFO hit{p, 0, -1, -1};
  int index = HitTest(*s, hit);
  NotifyActivate(*s, NM_CLICK, index, p);
}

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
  Notify(window, LVN_KEYDOWN, &down.hdr);
  ListViewState* s = State(window);
  if (!s) return;
  int focused = s->items.focused();
  int perPage = std::max(1, PerPage(*s));
  int bottom = s->top + perPage - 1;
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
  int pos = vertical ? s.top : s.xOffset;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = info.nTrackPos; break;
    case SB_TOP: pos = 0; break;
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
  UINT state = (in->mask & LVIF_STATE) ? (in->state & in->stateMask) : 0;
  int index = s->items.insert(in->iItem, std::move(item));
  if (s->mark >= index) ++s->mark;
  Layout(*s);
  NotifyListView(*s, LVN_INSERTITEM, index, 0, 0, 0, 0);
  if (state && State(window)) SetRowState(window, index, state, in->stateMask);
  return index;
}

LRESULT OnDeleteItem(HWND window, int index) {
  ListViewState* s = State(window);
  if (!s->items.valid(index)) return FALSE;
  NotifyListView(*s, LVN_DELETEITEM, index, 0, 0, 0, 0);
  if (!(s = State(window)) || !s->items.valid(index)) return FALSE;
  s->items.erase(index);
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
  if (item->mask & LVIF_IMAGE) item->iImage = stored ? stored->image : -1;
  if (item->mask & LVIF_PARAM) item->lParam = stored ? stored->param : 0;
  return TRUE;
}

LRESULT OnSetItem(HWND window, const LVITEMW* in) {
  ListViewState* s = State(window);
  if (!in || !s->items.valid(in->iItem) || in->iSubItem < 0) return FALSE;
  if (ListViewItems::Item* item = s->items.item(in->iItem)) {
    if (in->mask & LVIF_TEXT) SetCellText(*item, in->iSubItem, in->pszText, -1);
    if ((in->mask & LVIF_IMAGE) && in->iSubItem == 0) item->image = in->iImage;
    if ((in->mask & LVIF_PARAM) && in->iSubItem == 0) item->param = in->lParam;
  }
  InvalidateRow(*s, in->iItem);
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
  if (in->state & LVIS_FOCUSED) mask &= ~LVIS_FOCUSED;
  if ((in->state & LVIS_SELECTED) && (SingleSelection(*s) || s->items.ownerData())) mask &= ~LVIS_SELECTED;
  UINT setting = in->state & mask;
  if (!setting) {
    for (int row : s->items.withState(mask)) {
      if (!ChangeState(window, row, 0, mask)) break;
    }
    return TRUE;
  }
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

// ---------------------------------------------------------------- columns
LRESULT OnInsertColumn(ListViewState& s, int index, const LVCOLUMNW* column) {
  if (!column || index < 0) return -1;
  HDITEMW item{};
  item.mask = HDI_FORMAT | HDI_WIDTH;
  item.fmt = column->mask & LVCF_FMT ? (column->fmt & (LVCFMT_JUSTIFYMASK | LVCFMT_IMAGE)) : 0;
  item.cxy = column->mask & LVCF_WIDTH ? column->cx : Scale(50);
  if (column->mask & LVCF_TEXT) {
    item.mask |= HDI_TEXT;
    item.pszText = column->pszText;
    item.fmt |= HDF_STRING;
  }
  if (column->mask & LVCF_IMAGE) {
    item.mask |= HDI_IMAGE;
    item.iImage = column->iImage;
  }
  LRESULT at = SendMessageW(s.header, HDM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  Layout(s);
  return at;
}

LRESULT OnGetColumn(ListViewState& s, int index, LVCOLUMNW* column) {
  if (!column || index < 0 || index >= ColumnCount(s)) return FALSE;
  HDITEMW item{};
  item.mask = HDI_FORMAT | HDI_WIDTH | HDI_IMAGE | ((column->mask & LVCF_TEXT) ? HDI_TEXT : 0);
  item.pszText = column->pszText;
  item.cchTextMax = column->cchTextMax;
  SendMessageW(s.header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  if (column->mask & LVCF_FMT) column->fmt = item.fmt & (LVCFMT_JUSTIFYMASK | LVCFMT_IMAGE);
  if (column->mask & LVCF_WIDTH) column->cx = item.cxy;
  if (column->mask & LVCF_SUBITEM) column->iSubItem = index;
  if (column->mask & LVCF_IMAGE) column->iImage = item.iImage;
  if (column->mask & LVCF_ORDER) column->iOrder = index;
  return TRUE;
}

LRESULT OnSetColumn(ListViewState& s, int index, const LVCOLUMNW* column) {
  if (!column || index < 0 || index >= ColumnCount(s)) return FALSE;
  HDITEMW item{};
  if (column->mask & LVCF_FMT) {
    item.mask |= HDI_FORMAT;
    item.fmt = (column->fmt & (LVCFMT_JUSTIFYMASK | LVCFMT_IMAGE)) | HDF_STRING;
  }
  if (column->mask & LVCF_WIDTH) {
    item.mask |= HDI_WIDTH;
    item.cxy = column->cx;
  }
  if (column->mask & LVCF_TEXT) {
    item.mask |= HDI_TEXT;
    item.pszText = column->pszText;
  }
  if (column->mask & LVCF_IMAGE) {
    item.mask |= HDI_IMAGE;
    item.iImage = column->iImage;
  }
  SendMessageW(s.header, HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  Layout(s);
  return TRUE;
}

int AutoWidth(ListViewState& s, int index, bool useHeader) {
  HDC dc = GetDC(s.window);
  int width = 0;
  {
    CommctrlPainter painter(dc, FontOrDefault(s.font));
    WCHAR text[260] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(s.header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    if (useHeader) width = painter.textWidth(text);
    if (!s.items.ownerData())
      for (int i = 0; i < s.items.count(); ++i) width = std::max(width, painter.textWidth(CellText(s, i, index)));
  }
  ReleaseDC(s.window, dc);
  return width + 2 * Scale(3);
}

LRESULT OnSetColumnWidth(ListViewState& s, int index, int width) {
  int count = ColumnCount(s);
  if (index < 0 || index >= count) return FALSE;
  if (width == LVSCW_AUTOSIZE) width = AutoWidth(s, index, false);
  else if (width == LVSCW_AUTOSIZE_USEHEADER) {
    width = AutoWidth(s, index, true);
    if (index == count - 1) {
      std::vector<Column> columns = Columns(s);
      width = std::max(width, static_cast<int>(Client(s).right) - (columns.back().left + s.xOffset));
    }
  }
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  item.cxy = std::max(0, width);
  SendMessageW(s.header, HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  Layout(s);
  return TRUE;
}

LRESULT OnGetColumnWidth(ListViewState& s, int index) {
  if (index < 0 || index >= ColumnCount(s)) return 0;
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  SendMessageW(s.header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return item.cxy;
}

LRESULT OnHeaderNotify(HWND window, WPARAM wParam, NMHDR* header) {
  LRESULT answer = SendMessageW(GetParent(window), WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(header));
  ListViewState* s = State(window);
  if (!s) return answer;
  switch (header->code) {
    case HDN_ITEMCHANGEDW:
    case HDN_ENDTRACKW: Layout(*s); break;
    case HDN_ITEMCLICKW:
      if (!(Style(*s) & LVS_NOSORTHEADER))
        NotifyListView(*s, LVN_COLUMNCLICK, -1, reinterpret_cast<NMHEADERW*>(header)->iItem, 0, 0, 0);
      break;
    default: break;
  }
  return answer;
}

LRESULT OnSetImageList(ListViewState& s, WPARAM type, HIMAGELIST list) {
  if (type == LVSIL_HEADER) return SendMessageW(s.header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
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
      int rows = dy / std::max(1, s.rowHeight);
      if (dy != 0 && rows == 0) rows = dy > 0 ? 1 : -1;
      ScrollToRow(s, s.top + rows);
      ScrollToX(s, s.xOffset + index);
      return TRUE;
    }
    case LVM_REDRAWITEMS:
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
    case LVM_SETCOLUMNWIDTH: return OnSetColumnWidth(s, index, static_cast<short>(LOWORD(lParam)));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(s.header);
    case LVM_SETIMAGELIST: return OnSetImageList(s, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETIMAGELIST:
      if (wParam == LVSIL_HEADER) return SendMessageW(s.header, HDM_GETIMAGELIST, 0, 0);
      return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(s.images[wParam]) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD previous = s.exStyle;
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

LRESULT CALLBACK ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    AttachState(window, new ListViewState(window, (create->style & LVS_OWNERDATA) != 0));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  ListViewState* s = State(window);
  if (!s) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: OnCreate(window, reinterpret_cast<CREATESTRUCTW*>(lParam)); return 0;
    case WM_DESTROY: OnDestroy(*s); return 0;
    case WM_NCDESTROY: DetachState<ListViewState>(window); return 0;
    case WM_PAINT: OnPaint(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
    case WM_STYLECHANGED: Layout(*s); return 0;
    case WM_SETFONT: OnSetFont(window, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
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

void RegisterListViewClass() { RegisterControlClass(WC_LISTVIEWW, ListViewProc, CS_DBLCLKS); }

}  // namespace platform::commctrl
