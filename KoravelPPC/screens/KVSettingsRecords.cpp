/*
 * Reads settings for the views so that a caller needs no null check or error path. The record and
 * font readers fall back to defaults when there is no settings object or its getter reports
 * failure, and the two display flags fall back to true. The register colour is held in both the
 * settings and the account, and reading it can change the account.
 */
#include "screens/KVSettingsRecords.h"

#include "model/CKVAccount.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"

ReportDataRecord KVSettingsRecords::ReportData(const CKVPreferences* settings) {
  ReportDataRecord record = ReportDataRecord::Defaults(DefaultRowColour());
  // The defaults are built again after a failed read, so nothing the getter may have written
  // before failing reaches the view.
  if (settings == nullptr || !settings->GetReportData(record))
    record = ReportDataRecord::Defaults(DefaultRowColour());
  return record;
}

ViewSettingRecord KVSettingsRecords::BudgetSetting(const CKVPreferences* settings) {
  ViewSettingRecord record = ViewSettingRecord::BudgetDefaults(DefaultRowColour());
  if (settings == nullptr || !settings->GetBudgetSetting(record))
    record = ViewSettingRecord::BudgetDefaults(DefaultRowColour());
  return record;
}

ViewSettingRecord KVSettingsRecords::ReportSetting(const CKVPreferences* settings) {
  ViewSettingRecord record = ViewSettingRecord::ReportDefaults(DefaultRowColour());
  if (settings == nullptr || !settings->GetReportSetting(record))
    record = ViewSettingRecord::ReportDefaults(DefaultRowColour());
  return record;
}

FontSetting KVSettingsRecords::DefaultFont(const CKVPreferences* settings) {
  FontSetting font;
  if (settings == nullptr || !settings->GetDefaultFont(font)) font = FontSetting{};
  return font;
}

FontSetting KVSettingsRecords::AccountFont(const CKVPreferences* settings) {
  FontSetting font;
  if (settings == nullptr || !settings->GetViewFont(font)) font = FontSetting{};
  return font;
}

bool KVSettingsRecords::ShowDecimal(const CKVPreferences* settings) {
  // Without a settings object the answer is true: decimals are shown.
  return settings == nullptr || settings->GetShowDecimal();
}

bool KVSettingsRecords::ShowYear(const CKVPreferences* settings) {
  return settings == nullptr || settings->GetShowYear();
}

COLORREF KVSettingsRecords::RegisterColour(const CKVPreferences* settings, CKVAccount& account) {
  if (settings != nullptr) {
    // The account's own colour goes in as the argument; a result of 0 counts as no kept colour and
    // leaves the account unchanged.
    const COLORREF kept = settings->GetRowColor(account.GetRegisterColor());
    if (kept != 0) account.SetRegisterColor(kept);
  }
  return account.GetRegisterColor();
}

void KVSettingsRecords::StoreRegisterColour(CKVPreferences* settings, CKVAccount& account, COLORREF colour) {
  // Without settings the colour still reaches the account, so RegisterColour returns it from
  // there.
  if (settings != nullptr) settings->SetRowColor(colour);
  account.SetRegisterColor(colour);
}

CKVPreferences* KVSettingsRecords::Current() { return CKVModel::GetInstance().GetSettings(); }
