// Columns that share a width equally, except that a column whose texts need
// more than an equal share (an amount) takes what it needs first.
#pragma once

#include <vector>

class KVColumnShares {
 public:
  // One width per entry of `needs` (0: no need of its own). A column that
  // needs more than an equal share of what the others leave keeps its need
  // while every other column keeps `least`; past that the needing columns
  // share what the others leave in proportion to their needs. The others
  // share the rest equally.
  static std::vector<int> Share(int width, const std::vector<int>& needs, int least);
};
