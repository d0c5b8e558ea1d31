// The definition of a budget as the budget screens hand it to the report
// engine: 3 bytes in memory; never stored.
#pragma once

#include <cstdint>

struct BudgetDefinition {
  std::uint8_t type;        // 0 payee, 1 category, 2 class
  std::uint8_t datePreset;  // the budget screens offer presets 2-7
  std::uint8_t showEmpty;
};

static_assert(sizeof(BudgetDefinition) == 3);
