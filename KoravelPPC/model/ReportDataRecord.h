// The report screens' settings, stored as the 132-byte profile value
// "Report Data" (little-endian, written field by field).
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/FontSetting.h"
#include "platform/types.h"

struct ReportDataRecord {
  static constexpr std::size_t kSize = 132;

  std::int32_t accountIndex = 0;  // among the live accounts, -1 all accounts
  std::int32_t by = 0;            // 0 payee, 1 category, 2 class
  std::int32_t periodPreset = 0;  // 0-8
  SYSTEMTIME start{};
  SYSTEMTIME end{};
  std::int32_t showEmpty = 0;
  FontSetting font;
  COLORREF rowColor = 0;
  std::uint32_t reserved124 = 0;
  std::int32_t signFilter = 0;  // pie chart: 0 not chosen, 1 incomes, 2 expenses

  // A new profile's record: zeros except the row colour.
  static ReportDataRecord Defaults(COLORREF rowColor);

  void Write(std::uint8_t out[kSize]) const;
  void Read(const std::uint8_t in[kSize]);
};
