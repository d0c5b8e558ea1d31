/*
 * Splits a list's width into column widths, serving the amount first, then the date, then type and
 * name. Whole-number division can leave a few pixels unused, but the widths never add up to more
 * than a non-negative remaining space.
 */
#include "screens/planning/ReportDetailWidths.h"

#include <algorithm>

std::vector<int> ReportDetailWidths::Widths(int available, int iconColumns, int iconWidth, Needs needs) {
  std::vector<int> widths(static_cast<std::size_t>(std::max(0, iconColumns)), iconWidth);
  const int shared = std::max(0, available - iconColumns * iconWidth);
  // An amount wider than the list is cut rather than pushing a bar.
  const int amount = std::min(shared, std::max(needs.amount, (shared - 1) / 10 * 3));
  const int rest = std::max(0, shared - amount - 1);
  const int unit = rest / 7;
  // With 108 left a unit is 15, so a date needing 30 fits its two units. One needing 48 does not:
  // it keeps 48, and the other 60 splits into 24 and 36.
  if (needs.date <= 2 * unit) {
    widths.insert(widths.end(), {2 * unit, 2 * unit, 3 * unit, amount});
    return widths;
  }
  const int date = std::min(needs.date, rest);
  const int fifth = (rest - date) / 5;
  widths.insert(widths.end(), {date, 2 * fifth, 3 * fifth, amount});
  return widths;
}
