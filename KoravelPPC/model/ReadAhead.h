// Walks over records that lie anywhere in memory (a sorted register, a
// list after edits) ask for a record a few places ahead while they read
// the current one, so the reads do not wait on memory one by one.
#pragma once

#include <cstddef>

inline constexpr std::size_t kReadAhead = 16;

// For each position i in order: prefetch(items[i + kReadAhead]) when that
// item exists, then visit(i, items[i]).
template <typename Items, typename Prefetch, typename Visit>
void WalkReadingAhead(const Items& items, Prefetch prefetch, Visit visit) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i + kReadAhead < items.size()) prefetch(items[i + kReadAhead]);
    visit(i, items[i]);
  }
}
