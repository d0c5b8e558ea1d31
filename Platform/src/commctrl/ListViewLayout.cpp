// Where the list view's rows and columns lie, and its scrolling.
#include <algorithm>

#include "commctrl/ListViewState.h"

namespace platform::commctrl::listview {

ListViewState* State(HWND window) { return StateOf<ListViewState>(window); }
DWORD Style(const ListViewState& s) { return StyleOf(s.window); }
bool OwnerDraw(const ListViewState& s) { return (Style(s) & LVS_OWNERDRAWFIXED) != 0; }
bool SingleSelection(const ListViewState& s) { return (Style(s) & LVS_SINGLESEL) != 0; }
// CLR_DEFAULT stands for the system colour, which is looked up on each call, so a changed scheme
// shows at the next paint.
COLORREF Background(const ListViewState& s) {
  return s.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s.background;
}
COLORREF TextColour(const ListViewState& s) {
  return s.textColour == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : s.textColour;
}

// ---------------------------------------------------------------- columns
int ColumnCount(const ListViewState& s) {
  // A list without a header counts as having no columns, which makes the index checks of the
  // column messages fail early.
  return s.header ? static_cast<int>(SendMessageW(s.header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// Lefts are in client coordinates with the scroll already taken off: xOffset 30 and widths 100 and
// 80 give lefts -30 and 70. During painting the cached copy is returned instead.
std::vector<Column> Columns(const ListViewState& s) {
  if (s.paintColumns) return *s.paintColumns;
  std::vector<Column> columns;
  int x = -s.xOffset;
  for (int i = 0, n = ColumnCount(s); i < n; ++i) {
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_FORMAT;
    SendMessageW(s.header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    // The first column loses its justify bits, which leaves it left-aligned whatever the header
    // holds.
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

// Counts whole rows only: a client height of 200, a header of 20 and rows of 16 give 180 / 16 =
// 11, and the partly shown twelfth is left out.
int PerPage(const ListViewState& s) {
  RECT client = Client(s);
  return std::max(0, (client.bottom - s.headerHeight) / std::max(1, s.rowHeight));
}

// The largest top that still fills the page: 30 rows at 11 per page give 19, and a list shorter
// than a page gives 0.
int LastTop(const ListViewState& s) { return std::max(0, s.items.count() - PerPage(s)); }

// As wide as the columns together, not the client area, and not clipped: rows above top get a y
// above the header's lower edge.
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
  // Sub-item 0 passes even without columns; the row's rectangle then answers for every code.
  if (subItem < 0 || (subItem > 0 && subItem >= static_cast<int>(columns.size()))) return false;
  RECT row = RowRect(s, index, columns);
  if (columns.empty()) {
    out = row;
    return true;
  }
  RECT cell = CellRect(s, index, columns[static_cast<size_t>(subItem)]);
  // Only the first column has an icon, so for other sub-items LVIR_ICON is an empty strip and
  // LVIR_LABEL is the whole cell.
  int icon = subItem == 0 ? SmallImageWidth(s) : 0;
  switch (code) {
    // For sub-item 0 the bounds mean the entire row, not just its first cell.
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
  // Points over the header hit no row; they count as LVHT_ABOVE only when they lie above the
  // client area itself.
  if (p.y < s.headerHeight) {
    info.flags = p.y < 0 ? LVHT_ABOVE : LVHT_NOWHERE;
    return -1;
  }
  // One flag is set at most; a point outside on two sides reports the vertical one.
  if (p.y >= client.bottom) info.flags = LVHT_BELOW;
  else if (p.x < 0) info.flags = LVHT_TOLEFT;
  else if (p.x >= client.right) info.flags = LVHT_TORIGHT;
  else info.flags = LVHT_NOWHERE;
  if (info.flags != LVHT_NOWHERE) return -1;
  // With top 10, a header of 20 and rows of 16, y 60 gives 10 + 40 / 16 = row 12.
  int row = s.top + (p.y - s.headerHeight) / std::max(1, s.rowHeight);
  if (!s.items.valid(row)) return -1;
  int column = -1;
  for (size_t c = 0; c < columns.size(); ++c)
    if (p.x >= columns[c].left && p.x < columns[c].left + columns[c].width) column = static_cast<int>(c);
  bool fullRow = (s.exStyle & LVS_EX_FULLROWSELECT) != 0;
  // Without full-row select only the first column can be hit. Space right of the last column
  // belongs to no row in either mode.
  if (column < 0 || (column > 0 && !fullRow)) return -1;
  info.iItem = row;
  info.iSubItem = column;
  bool onIcon = column == 0 && p.x < columns[0].left + SmallImageWidth(s);
  info.flags = onIcon ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  return row;
}

// ---------------------------------------------------------------- scrolling
void PlaceHeader(ListViewState& s) {
  if (!s.header) return;
  RECT client = Client(s);
  bool shown = (Style(s) & LVS_TYPEMASK) == LVS_REPORT && !(Style(s) & LVS_NOCOLUMNHEADER);
  RECT area = client;
  // The header is asked for its layout, but only the height is taken from the answer; position and
  // width are worked out below.
  WINDOWPOS pos{};
  HDLAYOUT layout{&area, &pos};
  SendMessageW(s.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  // A hidden header takes no height, so the rows start at the top of the client area.
  s.headerHeight = shown ? pos.cy : 0;
  // It ends at the client area's edge, clear of the scroll bar.
  int width = static_cast<int>(client.right) + s.xOffset;
  // The header scrolls by being moved left and widened by the same amount: client width 240 and
  // xOffset 30 give x -30 and width 270, so it still ends at 240.
  SetWindowPos(s.header, nullptr, -s.xOffset, 0, width, s.headerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(s.header, shown ? SW_SHOWNA : SW_HIDE);
}

void UpdateScrollBars(ListViewState& s) {
  // SetScrollInfo can show or hide a bar and so resize the client area while it runs. The flag
  // makes a Layout or a second update arriving in the meantime return at once.
  if (s.layingOut) return;
  s.layingOut = true;
  // The highest position a bar reaches is max - page + 1, which matches LastTop: 30 rows at 11 per
  // page give 29 - 11 + 1 = 19.
  SCROLLINFO vertical{sizeof vertical, SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                      std::max(0, s.items.count() - 1), static_cast<UINT>(PerPage(s)), s.top, 0};
  SetScrollInfo(s.window, SB_VERT, &vertical, TRUE);
  int total = TotalWidth(Columns(s));
  RECT client = Client(s);
  // Same rule in pixels: a total width of 400 in a client of 240 scrolls to 399 - 240 + 1 = 160,
  // the limit ScrollToX uses.
  SCROLLINFO horizontal{sizeof horizontal, SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                        std::max(0, total - 1), static_cast<UINT>(client.right), s.xOffset, 0};
  SetScrollInfo(s.window, SB_HORZ, &horizontal, TRUE);
  s.layingOut = false;
  // A bar that came or went changed the client area.
  PlaceHeader(s);
}

// Pulls the scroll position back into range after rows went away, columns shrank or the window
// grew.
void ClampScroll(ListViewState& s) {
  s.top = std::clamp(s.top, 0, LastTop(s));
  int total = TotalWidth(Columns(s));
  s.xOffset = std::clamp(s.xOffset, 0, std::max(0, total - static_cast<int>(Client(s).right)));
}

// The order matters: the header's height decides how many rows fit, the clamp needs that number,
// and the scroll bars publish the clamped position.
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
  // An unchanged position, also one brought back by the clamp, costs neither a scroll bar update
  // nor a repaint.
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
  // Taken as at least 1, so a window too low for a whole row still scrolls to the row asked for.
  int perPage = std::max(1, PerPage(s));
  if (index < s.top) {
    ScrollToRow(s, index);
  } else if (index >= s.top + perPage) {
    // Only the row right after the last whole one can be cut off by the lower edge; with partialOk
    // that is good enough.
    bool partlyShown = index == s.top + perPage &&
                       s.headerHeight + (index - s.top) * s.rowHeight < Client(s).bottom;
    // Puts the row last on the page: index 25 at 11 per page gives top 15, showing 15 to 25.
    if (!(partialOk && partlyShown)) ScrollToRow(s, index - perPage + 1);
  }
}

void InvalidateRow(ListViewState& s, int index) {
  // Rows out of view need no repaint; the limit is loose enough to take in the partly shown row at
  // the bottom.
  if (index < s.top || index > s.top + PerPage(s) + 1) return;
  RECT client = Client(s);
  int y = s.headerHeight + (index - s.top) * s.rowHeight;
  RECT r{0, y, client.right, y + s.rowHeight};
  InvalidateRect(s.window, &r, TRUE);
}

void InvalidateFrom(ListViewState& s, int index) {
  RECT client = Client(s);
  // A start above the first visible row is held at the header's lower edge, so all visible rows
  // are repainted but not the header's strip.
  int y = std::max(s.headerHeight, s.headerHeight + (index - s.top) * s.rowHeight);
  RECT r{0, y, client.right, client.bottom};
  InvalidateRect(s.window, &r, TRUE);
}

}  // namespace platform::commctrl::listview
