// The run's budget definition and its stored form, the By, period and
// show-empty fields of "Budget Setting"; the record's other fields (columns,
// font, row colour) are written back as they were read.
#pragma once

#include <cstdint>

#include "model/BudgetDefinition.h"

class CKVModel;

class BudgetDefinitionStore {
 public:
  // The calendar presets offered for budgets, as stored indexes 0-5.
  static constexpr int kPeriodCount = 6;
  static constexpr int kByCount = 3;

  // The model's definition, made from "Budget Setting" on the first call (a
  // missing value gives By payee, "Last Month", no empty items); null when
  // out of memory.
  static BudgetDefinition* GetBudgetDefinition(CKVModel& model);
  // `definition` holds the period as its stored index. Sets the model's
  // definition (with the index's preset) and writes By, period and
  // show-empty into "Budget Setting". Without a settings object only the
  // model's copy changes.
  static void SaveBudgetDefinition(CKVModel& model, const BudgetDefinition& definition);

  // The preset of a stored period index: 0-5 give "Last Month" to "This
  // Year"; an index outside them is read as 0.
  static std::uint8_t PresetFromIndex(std::int32_t index);
  // A stored By outside payee, category and class is read as payee.
  static std::uint8_t ByFromStored(std::int32_t by);
};
