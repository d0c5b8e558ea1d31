// The column widths of a details list: the amount gets its width first,
// at least three tenths of the list, and date, type and name share what
// it leaves as 2, 2 and 3 sevenths; a date that needs more keeps its
// need, and type and name share the rest as 2 to 3.
#pragma once

#include <vector>

struct ReportDetailWidths {
  // The widths the texts need with the cell's padding: the widest amount
  // (or the heading) and the widest date.
  struct Needs {
    int amount = 0;
    int date = 0;
  };
  // One width a column: `iconColumns` of `iconWidth`, then date, type,
  // name and amount, within `available` (the list's width beside the
  // scroll bar its rows need).
  static std::vector<int> Widths(int available, int iconColumns, int iconWidth, Needs needs);
};
