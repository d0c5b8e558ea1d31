/*
 * Paints one row of an owner-drawn list on the device context that came with the draw request. The
 * constructor decides once whether the row is highlighted and sets text colour and background
 * mode; the destructor puts both back, so a painter must live only for the one draw request.
 * PaintBackground comes first because it fills the whole row; the cell methods then find their
 * rectangle with CellRect and end in PaintText, or in DrawSmallIcon for icons.
 */
#include "screens/KVListRowPainter.h"

#include "screens/KVIconStrips.h"
#include "screens/KVTextExtent.h"

KVListRowPainter::KVListRowPainter(const DRAWITEMSTRUCT& item, const Colours& colours)
    : item_(item), colours_(colours) {
  highlighted_ = (item.itemState & ODS_SELECTED) != 0 && GetFocus() == item.hwndItem;
  previousText_ = SetTextColor(item.hDC, highlighted_ ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                      : GetSysColor(COLOR_WINDOWTEXT));
  previousMode_ = SetBkMode(item.hDC, TRANSPARENT);
}

KVListRowPainter::~KVListRowPainter() {
  SetTextColor(item_.hDC, previousText_);
  SetBkMode(item_.hDC, previousMode_);
}

void KVListRowPainter::PaintBackground() {
  COLORREF colour = highlighted_ ? GetSysColor(COLOR_HIGHLIGHT)
                    : Row() % 2 == 0 ? colours_.evenRow
                                     : colours_.oddRow;
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(item_.hDC, &item_.rcItem, brush);
  DeleteObject(brush);
  // DrawFocusRect inverts pixels, so it has to follow the fill.
  if (highlighted_) DrawFocusRect(item_.hDC, &item_.rcItem);
}

RECT KVListRowPainter::CellRect(int column) const {
  // LVM_GETSUBITEMRECT reads its input from the rectangle it fills: the column in `top`, the
  // wanted part in `left`.
  RECT cell{};
  cell.top = column;
  cell.left = LVIR_BOUNDS;
  if (!SendMessageW(item_.hwndItem, LVM_GETSUBITEMRECT, item_.itemID,
                    reinterpret_cast<LPARAM>(&cell)))
    return item_.rcItem;
  if (column == 0) {
    // Column 0's bounds are the whole row: end it where column 1 begins.
    int width = static_cast<int>(SendMessageW(item_.hwndItem, LVM_GETCOLUMNWIDTH, 0, 0));
    cell.right = cell.left + width;
  }
  cell.top = item_.rcItem.top;
  cell.bottom = item_.rcItem.bottom;
  return cell;
}

void KVListRowPainter::PaintText(const WCHAR* text, const RECT& cell, UINT align) {
  // A null text or a cell without width, as a large inset can leave, draws nothing.
  if (text == nullptr || cell.right <= cell.left) return;
  if (item_.hDC == nullptr) return;
  const std::u16string fitted = KVTextExtent::FitWithEllipsis(item_.hDC, text, cell.right - cell.left);
  RECT box = cell;
  DrawTextW(item_.hDC, fitted.c_str(), -1, &box, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void KVListRowPainter::PaintCell(int column, const WCHAR* text, UINT align, int leftInset) {
  RECT cell = CellRect(column);
  cell.left += leftInset;
  PaintText(text, cell, align);
}

void KVListRowPainter::PaintSmallIcon(int column, int icon) {
  constexpr int kIconWidth = 16;
  constexpr int kIconHeight = 15;
  const RECT cell = CellRect(column);
  // Centres the icon: in a cell 40 wide, x lies (40 - 16) / 2 = 12 from its left edge.
  const int x = cell.left + (cell.right - cell.left - kIconWidth) / 2;
  const int y = cell.top + (cell.bottom - cell.top - kIconHeight) / 2;
  KVIconStrips::DrawSmallIcon(icon, item_.hDC, RECT{x, y, x + kIconWidth, y + kIconHeight});
}

void KVListRowPainter::PaintAmount(int column, const WCHAR* text, std::int64_t amount,
                                   UINT align, int inset) {
  RECT cell = CellRect(column);
  cell.left += inset;
  cell.right -= inset;
  PaintAmountText(text, cell, amount, align);
}

void KVListRowPainter::PaintAmountText(const WCHAR* text, const RECT& cell, std::int64_t amount, UINT align) {
  const bool red = amount < 0 && !highlighted_;
  COLORREF previous = red ? SetTextColor(item_.hDC, kNegativeAmountColour) : 0;
  PaintText(text, cell, align);
  // Put back at once, so that the next cell is drawn in the row's own colour.
  if (red) SetTextColor(item_.hDC, previous);
}
