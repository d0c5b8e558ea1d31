/*
 * Converts rates and amounts between two currencies through the home currency.
 * ConvertBetweenCurrencies first asks GetCrossRate whether a rate exists, then for most pairs goes
 * back to the stored rates to round only once.
 */
#include "CurrencyConversion.h"

#include <cmath>

#include "CCurrencyList.h"
#include "CKVAccountList.h"
#include "ExactRate.h"

double GetCrossRate(const CCurrencyList& currencies, std::uint8_t from, std::uint8_t to) {
  const CCurrencyItem* source = currencies.FindById(from);
  const CCurrencyItem* target = currencies.FindById(to);
  if (source == nullptr || target == nullptr) return 0.0;
  const std::uint8_t home = currencies.GetHomeCurrencyId();
  // Comes before the division, since the home currency's own stored rate plays no part in it.
  if (to == home) return source->GetRate();
  if (target->GetRate() == 0.0) return 0.0;
  if (from == home) return 1.0 / target->GetRate();
  return source->GetRate() / target->GetRate();
}

double GetConversionRate(const CCurrencyList& currencies, std::uint8_t from, std::uint8_t to) {
  if (from == to && currencies.FindById(from) != nullptr) return 1.0;
  return GetCrossRate(currencies, from, to);
}

std::int64_t ConvertBetweenCurrencies(const CCurrencyList& currencies, std::int64_t amount, std::uint8_t from,
                                      std::uint8_t to) {
  if (from == to) return amount;
  const double rate = GetCrossRate(currencies, from, to);
  // Past this point both currencies are known to exist, so the look-ups below need no null check.
  if (rate == 0.0) return amount;
  const std::uint8_t home = currencies.GetHomeCurrencyId();
  if (to == home) return CKVAccountList::ConvertAmount(amount, rate);
  // Through the home currency: the two rates make one fraction, so the
  // amount is rounded once, as by a currency's own rate.
  const double sourceRate = from == home ? 1.0 : currencies.FindById(from)->GetRate();
  const double targetRate = currencies.FindById(to)->GetRate();
  if (!std::isfinite(sourceRate) || !std::isfinite(targetRate)) return CKVAccountList::ConvertAmount(amount, rate);
  // From home at a target rate of 0.56, an amount of 7 is exactly 12.5 and becomes 13.
  return ExactRate(sourceRate).ApplyDivided(amount, ExactRate(targetRate));
}
