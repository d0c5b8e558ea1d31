// Drawing the list view's rows, its own or by the parent, and their height.
#include <algorithm>

#include "commctrl/ListViewState.h"

namespace platform::commctrl::listview {
namespace {

// Without the focus, a selected row is drawn as a plain one unless the list has LVS_SHOWSELALWAYS.
bool SelectionShown(const ListViewState& s, int index) {
  return (s.items.state(index) & LVIS_SELECTED) &&
         (HasFocus(s.window) || (Style(s) & LVS_SHOWSELALWAYS));
}

void DrawRow(ListViewState& s, CommctrlPainter& painter, int index, const std::vector<Column>& columns) {
  RECT row = RowRect(s, index, columns);
  bool selected = SelectionShown(s, index);
  bool focused = HasFocus(s.window);
  RECT highlight = row;
  // Without full-row select the highlight, and with it the focus frame, covers only the first
  // cell.
  if (!(s.exStyle & LVS_EX_FULLROWSELECT) && !columns.empty())
    highlight = CellRect(s, index, columns[0]);
  if (selected)
    painter.fill(highlight, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  int margin = Scale(3);
  for (size_t c = 0; c < columns.size(); ++c) {
    RECT cell = CellRect(s, index, columns[c]);
    // Cells scrolled out of sight are skipped before their text or image is fetched, which may
    // mean asking the parent.
    if (cell.right <= 0 || cell.left >= Client(s).right) continue;
    if (c == 0 && s.images[LVSIL_SMALL]) {
      int w = 0, h = 0;
      ImageList_GetIconSize(s.images[LVSIL_SMALL], &w, &h);
      int image = CellImage(s, index);
      if (image >= 0) painter.image(s.images[LVSIL_SMALL], image, cell.left, cell.top + (s.rowHeight - h) / 2);
      // The text moves right by the image width even for a row without an image, so the texts of
      // the column line up.
      cell.left += w;
    }
    bool inHighlight = selected && (c == 0 || (s.exStyle & LVS_EX_FULLROWSELECT));
    // The highlight's text colour goes with the focused highlight only; on the grey one the normal
    // text colour stays.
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
  // Takes the window and not the state, since the parent's drawing code may destroy the list and
  // the state with it.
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
  // Owner-data rows have no item, so their itemData stays 0.
  if (const ListViewItems::Item* item = s->items.item(index)) draw.itemData = static_cast<ULONG_PTR>(item->param);
  // Saved before the colours and font are set, so whatever the parent changes in the DC is undone
  // before the next row.
  int saved = SaveDC(dc);
  SetBkColor(dc, Background(*s));
  SetTextColor(dc, TextColour(*s));
  SelectObject(dc, FontOrDefault(s->font));
  SendMessageW(GetParent(window), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
  // Has to come right after the message: from here on neither the old state pointer nor the DC may
  // be used if the list is gone.
  if (!IsWindow(window) || !State(window)) return false;
  RestoreDC(dc, saved);
  return true;
}

void DrawGridLines(ListViewState& s, CommctrlPainter& painter, const std::vector<Column>& columns) {
  RECT client = Client(s);
  COLORREF grid = GetSysColor(COLOR_BTNFACE);
  // Each line lies on the last pixel of a row, and the lines go on below the last item down to the
  // client's edge.
  for (int y = s.headerHeight + s.rowHeight - 1; y < client.bottom; y += s.rowHeight)
    painter.horizontalLine(client.left, client.right, y, grid);
  for (const Column& c : columns) painter.verticalLine(c.left + c.width - 1, s.headerHeight, client.bottom, grid);
}

}  // namespace

void OnPaint(HWND window) {
  ListViewState* s = State(window);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  {
    CommctrlPainter painter(dc, FontOrDefault(s->font));
    painter.fill(paint.rcPaint, Background(*s));
    int rowHeight = std::max(1, s->rowHeight);
    // Only rows touching the update area are drawn. With top 5, a header of 20, rows of 16 and an
    // area from 52 to 84, first is 5 + 32 / 16 = 7 and last is 5 + 63 / 16 = 8. The bottom is
    // exclusive, hence the - 1; without it row 9 would be drawn too.
    int first = s->top + std::max(0, static_cast<int>(paint.rcPaint.top) - s->headerHeight) / rowHeight;
    int last = s->top + std::max(0, static_cast<int>(paint.rcPaint.bottom) - s->headerHeight - 1) / rowHeight;
    std::vector<Column> columns = Columns(*s);
    // From here Columns and OnGetColumnWidth answer from this copy, also when the parent calls in
    // while drawing a row.
    s->paintColumns = columns;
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
    // Drawn after the rows, so that highlights don't cover the lines.
    if (s->exStyle & LVS_EX_GRIDLINES) DrawGridLines(*s, painter, Columns(*s));
    // Dropped at the end, or later calls would go on seeing these widths and this scroll position.
    s->paintColumns.reset();
  }
  EndPaint(window, &paint);
}

int DefaultRowHeight(ListViewState& s) {
  HDC dc = GetDC(s.window);
  int height;
  {
    CommctrlPainter painter(dc, FontOrDefault(s.font));
    height = painter.lineHeight() + Scale(2);
  }
  ReleaseDC(s.window, dc);
  int w = 0, h = 0;
  // An image needs its height plus one pixel: a text height of 17 with images of 16 stays 17,
  // while images of 32 give 33.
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
    // Filled in beforehand, so a parent that leaves the message alone keeps the default height.
    measure.itemHeight = static_cast<UINT>(height);
    SendMessageW(GetParent(window), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // The parent may have destroyed the list while answering, so the state is looked up again
    // before it is written.
    if (!(s = State(window))) return;
    if (measure.itemHeight > 2) height = static_cast<int>(measure.itemHeight);
  }
  // Only the height is stored; the scroll range and the picture follow at the next Layout.
  s->rowHeight = height;
}

}  // namespace platform::commctrl::listview
