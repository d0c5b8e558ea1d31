// The list view's columns, kept by its header.
#include <algorithm>

#include "commctrl/ListViewState.h"

namespace platform::commctrl::listview {
// Gives back the header's own answer, or -1 for a null column or a negative index. Fields missing
// from the caller's mask get defaults: left-aligned format and a scaled width of 50.
LRESULT OnInsertColumn(ListViewState& s, int index, const LVCOLUMNW* column) {
  if (!column || index < 0) return -1;
  HDITEMW item{};
  item.mask = HDI_FORMAT | HDI_WIDTH;
  // The LVCFMT justify and image bits have the same values as their HDF counterparts, so they pass
  // to the header untranslated; other LVCFMT bits are cut off.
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
  // A new column changes the total width, hence the horizontal scroll range and the header's
  // placement.
  Layout(s);
  return at;
}

LRESULT OnGetColumn(ListViewState& s, int index, LVCOLUMNW* column) {
  if (!column || index < 0 || index >= ColumnCount(s)) return FALSE;
  HDITEMW item{};
  // Text is asked for only when the caller set LVCF_TEXT, because only then do pszText and
  // cchTextMax describe a buffer. The header gets that buffer directly.
  item.mask = HDI_FORMAT | HDI_WIDTH | HDI_IMAGE | ((column->mask & LVCF_TEXT) ? HDI_TEXT : 0);
  item.pszText = column->pszText;
  item.cchTextMax = column->cchTextMax;
  SendMessageW(s.header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  if (column->mask & LVCF_FMT) column->fmt = item.fmt & (LVCFMT_JUSTIFYMASK | LVCFMT_IMAGE);
  if (column->mask & LVCF_WIDTH) column->cx = item.cxy;
  // Cells are looked up by column position, so the sub-item is simply the index.
  if (column->mask & LVCF_SUBITEM) column->iSubItem = index;
  if (column->mask & LVCF_IMAGE) column->iImage = item.iImage;
  if (column->mask & LVCF_ORDER) column->iOrder = index;
  return TRUE;
}

// Only fields named in the mask reach the header; the others keep their values there.
LRESULT OnSetColumn(ListViewState& s, int index, const LVCOLUMNW* column) {
  if (!column || index < 0 || index >= ColumnCount(s)) return FALSE;
  HDITEMW item{};
  if (column->mask & LVCF_FMT) {
    item.mask |= HDI_FORMAT;
    // The format is replaced as a whole, so HDF_STRING has to be put back or the header would stop
    // showing the column's text.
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

namespace {
int AutoWidth(ListViewState& s, int index, bool useHeader) {
  HDC dc = GetDC(s.window);
  int width = 0;
  {
    // The inner block ends the painter's life before ReleaseDC gives up the DC it draws with.
    CommctrlPainter painter(dc, FontOrDefault(s.font));
    WCHAR text[260] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(s.header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    if (useHeader) width = painter.textWidth(text);
    // Rows of an owner-data list are left out: they hold no texts, and there may be very many to
    // ask the parent for.
    if (!s.items.ownerData())
      for (int i = 0; i < s.items.count(); ++i) width = std::max(width, painter.textWidth(CellText(s, i, index)));
  }
  ReleaseDC(s.window, dc);
  // Room for the margin DrawRow leaves on both sides of a text: with Scale(3) at 3, a text 40 wide
  // gives 46.
  return width + 2 * Scale(3);
}

}  // namespace

// The two LVSCW values are negative markers, so they are turned into pixels before the clamp to
// zero further down.
LRESULT OnSetColumnWidth(ListViewState& s, int index, int width) {
  int count = ColumnCount(s);
  if (index < 0 || index >= count) return FALSE;
  if (width == LVSCW_AUTOSIZE) width = AutoWidth(s, index, false);
  else if (width == LVSCW_AUTOSIZE_USEHEADER) {
    width = AutoWidth(s, index, true);
    if (index == count - 1) {
      std::vector<Column> columns = Columns(s);
      // The last column also fills the client area. Its left is already scrolled, so xOffset is
      // added back: client width 240, left 130 and xOffset 20 give at least 240 - 150 = 90.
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
  // While rows are painted, a parent asking for widths is answered from the cached columns,
  // without a message to the header.
  if (s.paintColumns && index >= 0 && index < static_cast<int>(s.paintColumns->size()))
    return (*s.paintColumns)[static_cast<size_t>(index)].width;
  if (index < 0 || index >= ColumnCount(s)) return 0;
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  SendMessageW(s.header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return item.cxy;
}

}  // namespace platform::commctrl::listview
