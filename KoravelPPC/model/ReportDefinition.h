// The definition of a report as the report screens hand it to the report
// engine: 18 bytes in memory; never stored ("Report Data" keeps it).
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ReportDefinition {
  std::uint8_t type;        // 0 payee, 1 category, 2 class
  std::uint8_t datePreset;  // 0-8, 8 custom
  std::uint8_t showEmpty;
  std::uint8_t reserved3;
  std::uint32_t start;      // PalmDateTime, taken as it stands
  std::uint32_t end;        // PalmDateTime
  std::uint8_t reserved12;
  std::uint8_t signFilter;  // 0 all, 1 incomes, 2 expenses
  std::int32_t accountIndex;  // among the live accounts; -1 all accounts
};
#pragma pack(pop)

static_assert(sizeof(ReportDefinition) == 18);
static_assert(offsetof(ReportDefinition, start) == 4);
static_assert(offsetof(ReportDefinition, end) == 8);
static_assert(offsetof(ReportDefinition, signFilter) == 13);
