// A sum of amounts kept exactly however many are added and in whatever
// order, read held at the ends of the 64-bit range as balances are. So a
// report's totals do not depend on how its walk was split.
#pragma once

#include <cstdint>

class AmountSum {
 public:
  AmountSum() = default;
  explicit AmountSum(std::int64_t amount) { Add(amount); }

  void Add(std::int64_t amount) {
    const std::uint64_t before = m_low;
    m_low += static_cast<std::uint64_t>(amount);
    m_high += (m_low < before ? 1 : 0) - (amount < 0 ? 1 : 0);
  }
  void Add(const AmountSum& other) {
    const std::uint64_t before = m_low;
    m_low += other.m_low;
    m_high += other.m_high + (m_low < before ? 1 : 0);
  }
  // The sum, or the end of the 64-bit range it lies beyond.
  std::int64_t Saturated() const;

 private:
  // The sum is m_high * 2^64 + m_low.
  std::uint64_t m_low = 0;
  std::int64_t m_high = 0;
};
