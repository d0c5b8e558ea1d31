#include "AmountSum.h"

#include <limits>

#include "Amounts.h"

std::int64_t AmountSum::Saturated() const {
  if (m_sum > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
  if (m_sum < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(m_sum);
}

bool AmountSum::FitsInt64() const {
  return m_sum >= std::numeric_limits<std::int64_t>::min() && m_sum <= std::numeric_limits<std::int64_t>::max();
}

bool AmountSum::IsAmountInRange() const {
  return m_sum >= -kMaxAmount && m_sum <= kMaxAmount;
}
