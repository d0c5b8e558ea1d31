#include "screens/KVColumnShares.h"

#include <algorithm>
#include <cstdint>

std::vector<int> KVColumnShares::Share(int width, const std::vector<int>& needs, int least) {
  const int count = static_cast<int>(needs.size());
  std::vector<int> widths(needs.size(), 0);
  if (count == 0 || width <= 0) return widths;
  const int equal = width / count;
  int others = 0;
  std::int64_t needed = 0;
  for (int need : needs) {
    if (need > equal)
      needed += need;
    else
      ++others;
  }
  const int room = std::max(0, width - others * least);
  int taken = 0;
  for (int i = 0; i < count; ++i) {
    if (needs[i] <= equal) continue;
    const std::int64_t share = needed <= room ? needs[i] : needs[i] * static_cast<std::int64_t>(room) / needed;
    widths[i] = std::max(equal, static_cast<int>(share));
    taken += widths[i];
  }
  const int rest = others > 0 ? std::max(0, width - taken) / others : 0;
  for (int i = 0; i < count; ++i)
    if (needs[i] <= equal) widths[i] = needed == 0 ? equal : rest;
  return widths;
}
