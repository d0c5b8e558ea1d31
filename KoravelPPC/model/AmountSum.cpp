#include "AmountSum.h"

#include <limits>

#include "Amounts.h"

std::int64_t AmountSum::Saturated() const {
  if (FitsInt64()) return static_cast<std::int64_t>(m_low);
  return m_high < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

// Within the range the high word is all sign: 0 with the top bit of the
// low word clear, -1 with it set.
bool AmountSum::FitsInt64() const {
  const bool negativeLow = (m_low >> 63) != 0;
  return m_high == (negativeLow ? -1 : 0);
}

bool AmountSum::IsAmountInRange() const {
  const Wide128 sum = Wide();
  return sum >= -kMaxAmount && sum <= kMaxAmount;
}
