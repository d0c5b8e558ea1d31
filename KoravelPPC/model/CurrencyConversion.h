// Amounts between two currencies of the data set. A rate is the value of
// one unit in the home currency.
#pragma once

#include <cstdint>

class CCurrencyList;

// Units of `to` that one unit of `from` is worth; 0 when either currency
// is missing or has no rate.
double GetCrossRate(const CCurrencyList& currencies, std::uint8_t from, std::uint8_t to);
// As GetCrossRate, with 1 for the same currency whatever its rate.
double GetConversionRate(const CCurrencyList& currencies, std::uint8_t from, std::uint8_t to);

// The amount of `from` in `to`, to the nearest hundredth; unchanged for
// the same currency or when the rate is unknown.
std::int64_t ConvertBetweenCurrencies(const CCurrencyList& currencies, std::int64_t amount, std::uint8_t from,
                                      std::uint8_t to);
