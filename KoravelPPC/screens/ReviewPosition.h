// Where the review of waiting transactions starts or stands: the entry at
// `position` among those the register filter shows, in register order.
// The review view's argument (made with new, taken over by the view) and
// its state block.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kReviewDownloadedFilter = 5;  // downloaded, not yet accepted
inline constexpr std::uint32_t kReviewImportedFilter = 6;    // imported, not yet accepted

struct ReviewPosition {
  std::int32_t position;
  std::uint32_t filter;  // kReviewDownloadedFilter or kReviewImportedFilter
};
static_assert(sizeof(ReviewPosition) == 8);
