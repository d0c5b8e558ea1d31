// The grid of the icon and colour pickers: cells laid out column by
// column under the title line and centred across the client, the arrow
// keys' moves and where a tap lands.
#pragma once

#include "platform/win32.h"

class CPickerGrid {
 public:
  CPickerGrid(int cellCount, int cellWidth, int cellHeight, int gap)
      : count_(cellCount), width_(cellWidth), height_(cellHeight), gap_(gap) {}

  // For a client `clientWidth` wide, the first row at `top`. A client
  // narrower than one cell still gets one column.
  void Layout(int clientWidth, int top);

  int Count() const { return count_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int CellWidth() const { return width_; }
  int CellHeight() const { return height_; }
  // The cell's top-left pixel.
  POINT CellOrigin(int index) const;
  // The index an arrow key leads to from `index`; `index` itself when the
  // move would leave the grid, or for any other key.
  int Moved(int index, UINT key) const;
  // The cell whose area (its edges included) holds the point; -1 for none.
  int HitTest(POINT point) const;

 private:
  int count_;
  int width_;
  int height_;
  int gap_;
  int columns_ = 1;
  int rows_ = 1;
  int x0_ = 0;
  int y0_ = 0;
};
