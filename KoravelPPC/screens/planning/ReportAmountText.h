// Amount texts of the report screens: as the amounts are stored, '.' as
// the decimal character, no grouping, followed by one blank.
#pragma once

#include <cstdint>
#include <string>

class ReportAmountText {
 public:
  static std::u16string Format(std::int64_t amount, bool showDecimal);
  // "Total: <amount> " for the total label.
  static std::u16string TotalLine(std::int64_t total, bool showDecimal);
};
