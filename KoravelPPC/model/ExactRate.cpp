/*
 * Scales amounts by decimal rates in 128-bit integers, with no floating point once the constructor
 * has split the rate into digits and a power of ten. Apply and ApplyDivided settle the sign and
 * the largest magnitude it allows, then leave the work to RoundedMagnitude and RoundedQuotient.
 * Those return false when the result is beyond that limit, and the caller answers with the end of
 * the range instead.
 */
#include "ExactRate.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "Amounts.h"

namespace {

using Wide = unsigned __int128;

// 10^38 is the largest power of ten in 128 bits.
constexpr int kMostWidePowers = 38;

constexpr std::array<Wide, kMostWidePowers + 1> kPowersOfTen = [] {
  std::array<Wide, kMostWidePowers + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// The exponent must be from 0 to 38; callers test it first, as nothing is checked here.
Wide PowerOfTen(int exponent) { return kPowersOfTen[static_cast<std::size_t>(exponent)]; }

// value / divisor, half away from zero.
Wide DivideRounded(Wide value, Wide divisor) {
  // When both fit in 64 bits, the much cheaper 64-bit division does.
  if ((value >> 64) == 0 && (divisor >> 64) == 0) {
    const auto narrow = static_cast<std::uint64_t>(value);
    const auto by = static_cast<std::uint64_t>(divisor);
    const std::uint64_t remainder = narrow % by;
    // Comparing with `by - remainder` avoids doubling the remainder, which could overflow. For 25
    // / 10 the remainder 5 meets 10 - 5, so 2 becomes 3.
    return narrow / by + (remainder >= by - remainder ? 1 : 0);
  }
  const Wide remainder = value % divisor;
  return value / divisor + (remainder >= divisor - remainder ? 1 : 0);
}

// The exponent of "e+xx" / "e-xx" in [at, end), 0 when there is none; the
// text is not ended by a zero, so it is read to `end` and no further.
int ExponentOf(const char* at, const char* end) {
  if (at == end || *at != 'e') return 0;
  ++at;
  // std::from_chars takes a minus sign but not a plus, so the plus is skipped here.
  if (at != end && *at == '+') ++at;
  int exponent = 0;
  std::from_chars(at, end, exponent);
  return exponent;
}

}  // namespace

ExactRate::ExactRate(double rate) {
  if (std::isnan(rate)) {
    m_kind = Kind::kNotANumber;
    return;
  }
  m_negative = std::signbit(rate);
  if (std::isinf(rate)) {
    m_kind = Kind::kInfinite;
    return;
  }
  // The shortest text that reads back as the rate: "d.ddde-xx", at most 17 digits.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, std::fabs(rate), std::chars_format::scientific);
  int decimals = 0;
  bool inDecimals = false;
  const char* at = text;
  for (; at < written.ptr && *at != 'e'; ++at) {
    if (*at == '.') {
      inDecimals = true;
      continue;
    }
    m_significand = m_significand * 10 + static_cast<unsigned>(*at - '0');
    if (inDecimals) ++decimals;
  }
  // 1234.5 is written "1.2345e+03": the significand is 12345 with 4 decimals, so the exponent is 3
  // - 4 = -1.
  m_exponent = ExponentOf(at, written.ptr) - decimals;
}

bool ExactRate::RoundedMagnitude(std::uint64_t amount, std::uint64_t limit, std::uint64_t& product) const {
  const Wide exact = static_cast<Wide>(amount) * m_significand;  // below 2^63 x 10^17
  Wide whole = 0;
  if (m_exponent >= 0) {
    // Dividing the limit instead of multiplying `exact` finds the excess before the product can
    // wrap. A zero rate has exponent 0 and Apply passes no zero amount, so PowerOfTen below stays
    // within its table.
    if (exact != 0 && (m_exponent > kMostWidePowers || exact > static_cast<Wide>(limit) / PowerOfTen(m_exponent)))
      return false;
    whole = exact * PowerOfTen(m_exponent);
  } else if (-m_exponent <= kMostWidePowers) {
    whole = DivideRounded(exact, PowerOfTen(-m_exponent));
  }  // else below half a hundredth: 0
  if (whole > limit) return false;
  product = static_cast<std::uint64_t>(whole);
  return true;
}

bool ExactRate::RoundedQuotient(std::uint64_t amount, const ExactRate& divisor, std::uint64_t limit,
                                std::uint64_t& quotient) const {
  constexpr Wide kWidest = ~static_cast<Wide>(0);
  Wide numerator = static_cast<Wide>(amount) * m_significand;  // below 2^63 x 10^17
  Wide denominator = divisor.m_significand;                      // below 10^17
  // The two powers of ten merge into one, which goes to whichever side keeps both whole. For 1000
  // x 1.25 / 0.5 the shift is -2 + 1 = -1, giving 125000 / 50 = 2500.
  const int shift = m_exponent - divisor.m_exponent;
  // Zero is answered before the shift is looked at, since a very small divisor could otherwise
  // make it count as past the limit.
  if (numerator == 0) {
    quotient = 0;
    return true;
  }
  if (shift >= 0) {
    // A numerator past 128 bits over a denominator below 2^57 is past any limit.
    if (shift > kMostWidePowers || numerator > kWidest / PowerOfTen(shift)) return false;
    numerator *= PowerOfTen(shift);
  } else {
    // A denominator past 128 bits is more than twice the numerator: 0.
    if (-shift > kMostWidePowers || denominator > kWidest / PowerOfTen(-shift)) {
      quotient = 0;
      return true;
    }
    denominator *= PowerOfTen(-shift);
  }
  const Wide whole = DivideRounded(numerator, denominator);
  if (whole > limit) return false;
  quotient = static_cast<std::uint64_t>(whole);
  return true;
}

std::int64_t ExactRate::ApplyDivided(std::int64_t amount, const ExactRate& divisor) const {
  constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kBottom = std::numeric_limits<std::int64_t>::min();
  // A zero divisor must stop here, as DivideRounded would divide by it.
  if (m_kind != Kind::kFinite || divisor.m_kind != Kind::kFinite || divisor.IsZero() || amount == 0) return 0;
  const bool negative = ((amount < 0) != m_negative) != divisor.m_negative;
  // The negative side reaches one further: 2^63 against 2^63 - 1.
  const std::uint64_t limit = negative ? static_cast<std::uint64_t>(kTop) + 1 : static_cast<std::uint64_t>(kTop);
  std::uint64_t magnitude = 0;
  if (!RoundedQuotient(AmountMagnitude(amount), divisor, limit, magnitude)) return negative ? kBottom : kTop;
  // Negating while unsigned lets a magnitude of 2^63 become the lowest value without signed
  // overflow.
  return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

std::int64_t ExactRate::Apply(std::int64_t amount) const {
  constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kBottom = std::numeric_limits<std::int64_t>::min();
  if (m_kind == Kind::kNotANumber) return 0;
  const bool negative = (amount < 0) != m_negative;
  std::uint64_t magnitude = 0;
  // This comes before the test for an infinite rate, so nothing times infinity is 0 and not an end
  // of the range.
  if (amount == 0) return 0;
  const std::uint64_t limit = negative ? static_cast<std::uint64_t>(kTop) + 1 : static_cast<std::uint64_t>(kTop);
  if (m_kind == Kind::kInfinite || !RoundedMagnitude(AmountMagnitude(amount), limit, magnitude))
    return negative ? kBottom : kTop;
  return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}
