// Settings of the budget screens ("Budget Setting") and of the report pie
// chart ("Report Setting"): 92 little-endian bytes, written field by field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/FontSetting.h"
#include "platform/types.h"

struct ViewSettingRecord {
  static constexpr std::size_t kSize = 92;

  std::int32_t by = 0;      // 0 payee, 1 category, 2 class
  std::int32_t period = 0;  // budgets: index 0-5 of the calendar presets offered
  std::uint8_t showEmpty = 0;
  // Budgets: Budget, Actual and Difference columns; reports: Name, Amount
  // and Percent labels of the pie chart.
  std::uint8_t flags[3] = {};
  FontSetting font;
  COLORREF rowColor = 0;
  std::uint32_t reserved88 = 0;

  static ViewSettingRecord BudgetDefaults(COLORREF rowColor);
  static ViewSettingRecord ReportDefaults(COLORREF rowColor);

  void Write(std::uint8_t out[kSize]) const;
  void Read(const std::uint8_t in[kSize]);
};
