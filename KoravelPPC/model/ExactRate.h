// A currency's rate, kept as a double, held as the shortest decimal that
// reads back as it (1.1 as 11 x 10^-1, not as the binary fraction next to
// it), so that an amount times the rate is worked out exactly, as
// DecimalRate does for a typed rate, whatever the amount's size.
#pragma once

#include <cstdint>

class ExactRate {
 public:
  ExactRate() = default;
  explicit ExactRate(double rate);

  bool IsZero() const { return m_kind == Kind::kFinite && m_significand == 0; }

  // `amount` times the rate to the nearest hundredth, half away from zero,
  // held at the ends of the 64-bit range; 0 for a rate that is no number.
  std::int64_t Apply(std::int64_t amount) const;
  // `amount` times the rate divided by `divisor`, worked out as one exact
  // fraction and rounded once as Apply rounds. Both rates finite, the
  // divisor not zero; 0 otherwise.
  std::int64_t ApplyDivided(std::int64_t amount, const ExactRate& divisor) const;

 private:
  enum class Kind : std::uint8_t { kFinite, kInfinite, kNotANumber };

  // The magnitude of amount times the rate, rounded; false beyond `limit`.
  bool RoundedMagnitude(std::uint64_t amount, std::uint64_t limit, std::uint64_t& product) const;
  bool RoundedQuotient(std::uint64_t amount, const ExactRate& divisor, std::uint64_t limit,
                       std::uint64_t& quotient) const;

  // The rate is m_significand x 10^m_exponent, negative when m_negative.
  std::uint64_t m_significand = 0;
  int m_exponent = 0;
  bool m_negative = false;
  Kind m_kind = Kind::kFinite;
};
