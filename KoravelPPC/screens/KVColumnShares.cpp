/*
 * Splits a width among columns in two steps. NeedingColumns picks the columns an equal share would
 * cut, then Share gives those their needs, scaled down if they would press the others below
 * `least`, and divides the rest equally.
 */
#include "screens/KVColumnShares.h"

#include <cstdint>

namespace {

// Which columns keep their need: those that need more than an equal share
// of what the others before them left, until no other does.
std::vector<bool> NeedingColumns(int width, const std::vector<int>& needs) {
  const int count = static_cast<int>(needs.size());
  std::vector<bool> needing(needs.size(), false);
  int needingCount = 0;
  std::int64_t needed = 0;
  // Each column taken can shrink the share of the rest, so earlier ones are looked at again. With
  // needs of 60, 0, 0 and 50 on 200, the share of 50 takes only the 60; the next share, 46, takes
  // the 50 too.
  for (bool changed = true; changed && needingCount < count;) {
    changed = false;
    const std::int64_t equal = (width - needed) / (count - needingCount);
    for (int i = 0; i < count; ++i) {
      if (needing[i] || needs[i] <= 0 || needs[i] <= equal) continue;
      needing[i] = true;
      ++needingCount;
      needed += needs[i];
      changed = true;
    }
  }
  return needing;
}

}  // namespace

std::vector<int> KVColumnShares::Share(int width, const std::vector<int>& needs, int least) {
  const int count = static_cast<int>(needs.size());
  std::vector<int> widths(needs.size(), 0);
  if (count == 0 || width <= 0) return widths;
  const std::vector<bool> needing = NeedingColumns(width, needs);
  int others = 0;
  std::int64_t needed = 0;
  for (int i = 0; i < count; ++i) {
    if (needing[i])
      needed += needs[i];
    else
      ++others;
  }
  const int room = width - others * least > 0 ? width - others * least : 0;
  int taken = 0;
  for (int i = 0; i < count; ++i) {
    if (!needing[i]) continue;
    // The product is 64-bit so that it can't overflow. Two needs of 90 with a room of 80 get 90 *
    // 80 / 180 = 40 each.
    widths[i] = static_cast<int>(needed <= room ? needs[i] : needs[i] * static_cast<std::int64_t>(room) / needed);
    taken += widths[i];
  }
  // Rounds down, so a few pixels may stay unassigned.
  const int rest = others > 0 && width > taken ? (width - taken) / others : 0;
  for (int i = 0; i < count; ++i)
    if (!needing[i]) widths[i] = rest;
  return widths;
}
