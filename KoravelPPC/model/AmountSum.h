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
  explicit AmountSum(std::int64_t amount) { Set(amount); }

  void Add(std::int64_t amount) { Set(Wide() + amount); }
  void Add(const AmountSum& other) { Set(Wide() + other.Wide()); }
  void Subtract(std::int64_t amount) { Set(Wide() - amount); }
  void Subtract(const AmountSum& other) { Set(Wide() - other.Wide()); }
  AmountSum operator+(const AmountSum& other) const { return Of(Wide() + other.Wide()); }
  AmountSum operator-(const AmountSum& other) const { return Of(Wide() - other.Wide()); }
  AmountSum operator-() const { return Of(-Wide()); }
  // The sum `factor` times, as a budget over a period of months.
  AmountSum Times(std::int64_t factor) const { return Of(Wide() * factor); }
  bool operator==(const AmountSum& other) const { return Wide() == other.Wide(); }
  auto operator<=>(const AmountSum& other) const { return Wide() <=> other.Wide(); }

  // The sum, or the end of the 64-bit range it lies beyond.
  std::int64_t Saturated() const;
  // The sum lies within the 64-bit range: Saturated is the sum itself.
  bool FitsInt64() const;
  // The sum is an amount a file holds (IsAmountInRange).
  bool IsAmountInRange() const;
  bool IsZero() const { return m_low == 0 && m_high == 0; }
  bool IsNegative() const { return m_high < 0; }

 private:
  using Wide128 = __int128;

  static AmountSum Of(Wide128 sum) {
    AmountSum result;
    result.Set(sum);
    return result;
  }
  Wide128 Wide() const { return static_cast<Wide128>(static_cast<unsigned __int128>(m_high) << 64 | m_low); }
  void Set(Wide128 sum) {
    m_low = static_cast<std::uint64_t>(sum);
    m_high = static_cast<std::int64_t>(sum >> 64);
  }

  // Two words rather than one of 128 bits: aligned as an amount is, so
  // rows of a pool hold one as they held an amount.
  std::uint64_t m_low = 0;
  std::int64_t m_high = 0;
};
