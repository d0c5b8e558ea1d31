/*
 * Does the pickers' cell arithmetic. Layout must run first, since the other methods use the row
 * count and origin it sets. Cells are numbered down each column, so index / rows_ is the column
 * and index % rows_ the row.
 */
#include "screens/lists/CPickerGrid.h"

void CPickerGrid::Layout(int clientWidth, int top) {
  const int pitch = width_ + gap_;
  columns_ = pitch > 0 ? clientWidth / pitch : 0;
  if (columns_ < 1) columns_ = 1;
  // Rounds up: 65 cells in 10 columns take 7 rows.
  rows_ = (count_ + columns_ - 1) / columns_;
  if (rows_ < 1) rows_ = 1;
  x0_ = (clientWidth - columns_ * width_ - (columns_ - 1) * gap_) / 2;
  y0_ = top;
}

POINT CPickerGrid::CellOrigin(int index) const {
  const int column = index / rows_;
  const int row = index % rows_;
  return POINT{x0_ + (width_ + gap_) * column, y0_ + (height_ + gap_) * row};
}

int CPickerGrid::Moved(int index, UINT key) const {
  const int last = count_ - 1;
  int next = index;
  switch (key) {
    case VK_DOWN: next = index + 1; break;
    // Up and down run on across columns: with 7 rows, up from cell 7 gives 6, the foot of the
    // previous column.
    case VK_UP: next = index - 1; break;
    case VK_LEFT: next = index - rows_; break;
    case VK_RIGHT: next = index + rows_; break;
    default: break;
  }
  return next >= 0 && next <= last ? next : index;
}

int CPickerGrid::HitTest(POINT point) const {
  if (point.x < x0_ || point.y < y0_) return -1;
  const int column = (point.x - x0_) / (width_ + gap_);
  const int row = (point.y - y0_) / (height_ + gap_);
  if (row >= rows_ || point.x - x0_ - column * (width_ + gap_) > width_ ||
      point.y - y0_ - row * (height_ + gap_) > height_)
    return -1;
  // No column test is needed: any column past the last gives an index of at least count_.
  const int index = column * rows_ + row;
  return index < count_ ? index : -1;
}
