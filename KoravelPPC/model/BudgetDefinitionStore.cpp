/*
 * Keeps one budget definition in the model and translates between it and the stored settings
 * record. The first request builds it from the record, and later ones return the same object
 * without reading the settings again. Saving updates both sides, which hold the period
 * differently: a preset in the model, an index in the record.
 */
#include "model/BudgetDefinitionStore.h"

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/ReportPeriod.h"
#include "model/ViewSettingRecord.h"

BudgetDefinition* BudgetDefinitionStore::GetBudgetDefinition(CKVModel& model) {
  if (BudgetDefinition* held = model.GetBudgetDefinition()) return held;
  BudgetDefinition* definition = model.MakeBudgetDefinition();
  if (definition == nullptr) return nullptr;
  ViewSettingRecord record;
  // Without settings the record keeps its initial values, which then pass through the same checks.
  if (const CKVPreferences* settings = model.GetSettings()) settings->GetBudgetSetting(record);
  definition->type = ByFromStored(record.by);
  definition->datePreset = PresetFromIndex(record.period);
  definition->showEmpty = record.showEmpty != 0 ? 1 : 0;
  return definition;
}

void BudgetDefinitionStore::SaveBudgetDefinition(CKVModel& model, const BudgetDefinition& definition) {
  // Going to the preset and back limits the index: 5 gives 7 and then 5, while 9 gives 2 and then
  // 0.
  const std::uint8_t index = PresetFromIndex(definition.datePreset) - kPresetLastMonth;
  if (BudgetDefinition* held = GetBudgetDefinition(model)) {
    *held = definition;
    held->datePreset = PresetFromIndex(index);
  }
  CKVPreferences* settings = model.GetSettings();
  if (settings == nullptr) return;
  ViewSettingRecord record;
  // Read first so that the fields not set below go back unchanged.
  settings->GetBudgetSetting(record);
  record.by = definition.type;
  record.period = index;
  record.showEmpty = definition.showEmpty;
  settings->SetBudgetSetting(record);
}

std::uint8_t BudgetDefinitionStore::PresetFromIndex(std::int32_t index) {
  if (index < 0 || index >= kPeriodCount) index = 0;
  return static_cast<std::uint8_t>(kPresetLastMonth + index);
}

std::uint8_t BudgetDefinitionStore::ByFromStored(std::int32_t by) {
  return by >= 0 && by < kByCount ? static_cast<std::uint8_t>(by) : 0;
}
