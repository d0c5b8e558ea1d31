/*
 * Keeps a working copy of the budget view settings beside the icon strip, and lets the row colour
 * be changed on its own.
 */
#include "screens/planning/BudgetListLook.h"

#include "model/CKVPreferences.h"
#include "screens/KVColourDialog.h"
#include "screens/KVSettingsRecords.h"

bool BudgetListLook::Load(const CKVPreferences* settings) {
  record_ = KVSettingsRecords::BudgetSetting(settings);
  return strip_.Load();
}

bool BudgetListLook::ChooseRowColour(CKVPreferences* settings) {
  CHOOSECOLORW choice{};
  if (!KVColourDialog::Choose(nullptr, &choice)) return false;
  record_.rowColor = choice.rgbResult;
  // Without settings the colour still changes in the working copy, but is not stored.
  if (settings != nullptr) {
    // Reads the stored record afresh so that other unsaved changes in the working copy are not
    // written along with the colour.
    ViewSettingRecord stored = KVSettingsRecords::BudgetSetting(settings);
    stored.rowColor = record_.rowColor;
    settings->SetBudgetSetting(stored);
  }
  return true;
}
