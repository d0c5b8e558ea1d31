// A sum of amounts kept exactly however many are added and in whatever
// order, read held at the ends of the 64-bit range as balances are. So a
// balance, a report's totals or a difference does not depend on the order
// of its amounts. Amounts are below 2^63 and a sum has fewer than 2^64 of
// them, so 128 bits always hold it.
#pragma once

#include <compare>
#include <cstdint>

class AmountSum {
 public:
  AmountSum() = default;
  explicit AmountSum(std::int64_t amount) : m_sum(amount) {}

  void Add(std::int64_t amount) { m_sum += amount; }
  void Add(const AmountSum& other) { m_sum += other.m_sum; }
  void Subtract(std::int64_t amount) { m_sum -= amount; }
  void Subtract(const AmountSum& other) { m_sum -= other.m_sum; }
  AmountSum operator+(const AmountSum& other) const { return Of(m_sum + other.m_sum); }
  AmountSum operator-(const AmountSum& other) const { return Of(m_sum - other.m_sum); }
  AmountSum operator-() const { return Of(-m_sum); }
  auto operator<=>(const AmountSum&) const = default;

  // The sum, or the end of the 64-bit range it lies beyond.
  std::int64_t Saturated() const;
  // The sum lies within the 64-bit range: Saturated is the sum itself.
  bool FitsInt64() const;
  // The sum is an amount a file holds (IsAmountInRange).
  bool IsAmountInRange() const;
  bool IsZero() const { return m_sum == 0; }
  bool IsNegative() const { return m_sum < 0; }

 private:
  static AmountSum Of(__int128 sum) {
    AmountSum result;
    result.m_sum = sum;
    return result;
  }

  __int128 m_sum = 0;
};
