#include "AmountSum.h"

#include <limits>

std::int64_t AmountSum::Saturated() const {
  // Within the range the high word is all sign: 0 with the top bit of the
  // low word clear, -1 with it set.
  const bool negativeLow = (m_low >> 63) != 0;
  if (m_high == 0 && !negativeLow) return static_cast<std::int64_t>(m_low);
  if (m_high == -1 && negativeLow) return static_cast<std::int64_t>(m_low);
  return m_high < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}
