// The date presets of reports and budgets, and budgets scaled to a preset's
// length.
#pragma once

#include <cstdint>

#include "finlet/PalmDateTime.h"

enum ReportPreset : std::uint8_t {
  kPresetLast30Days = 0,
  kPresetLast90Days = 1,
  kPresetLastMonth = 2,
  kPresetLastQuarter = 3,
  kPresetLastYear = 4,
  kPresetThisMonth = 5,
  kPresetThisQuarter = 6,
  kPresetThisYear = 7,
  kPresetCustom = 8,
};

// The range of a preset from the current local time: start at 00:00:00 of
// its first day, end at 23:59:59 of its last day. The custom preset and
// unknown presets leave both values untouched.
void GetReportDateRange(int preset, PalmDateTime& start, PalmDateTime& end);

// A monthly amount over the preset's period: three months for the
// quarters, twelve for the years, one month for every other preset; held
// at the ends of the 64-bit range.
std::int64_t ScaleAmountToPeriod(int preset, std::int64_t amount);
// The months of the preset's period as ScaleAmountToPeriod counts them.
int MonthsInPeriod(int preset);
