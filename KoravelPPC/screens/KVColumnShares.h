// Columns that share a width equally, except that a column whose texts need
// more than an equal share (an amount) takes what it needs first.
#pragma once

#include <vector>

class KVColumnShares {
 public:
  // One width per entry of `needs` (0: no need of its own). The needing
  // columns keep their need while every other column keeps `least`; past
  // that they share what the others leave in proportion to their needs.
  // The others share the rest equally.
  static std::vector<int> Share(int width, const std::vector<int>& needs, int least);
};
