// The settings records the views read whole: a value that cannot be read
// (no settings object, a missing or damaged value) gives the record a new
// profile starts with.
#pragma once

#include "model/FontSetting.h"
#include "model/ReportDataRecord.h"
#include "model/ViewSettingRecord.h"
#include "platform/win32.h"

class CKVAccount;
class CKVPreferences;

class KVSettingsRecords {
 public:
  // The row colour of a new profile: the system colour of the application workspace.
  static COLORREF DefaultRowColour() { return GetSysColor(COLOR_APPWORKSPACE); }

  static ReportDataRecord ReportData(const CKVPreferences* settings);
  static ViewSettingRecord BudgetSetting(const CKVPreferences* settings);
  static ViewSettingRecord ReportSetting(const CKVPreferences* settings);
  // "Default Font"; an empty choice (size 0) when it cannot be read.
  static FontSetting DefaultFont(const CKVPreferences* settings);
  // The current account's "Font", likewise.
  static FontSetting AccountFont(const CKVPreferences* settings);
  static bool ShowDecimal(const CKVPreferences* settings);
  static bool ShowYear(const CKVPreferences* settings);
  // The register's row colour: the one the settings keep, which the account
  // then keeps too, else the account's own.
  static COLORREF RegisterColour(const CKVPreferences* settings, CKVAccount& account);
  // The account and the settings keep the register's row colour.
  static void StoreRegisterColour(CKVPreferences* settings, CKVAccount& account, COLORREF colour);
  // The program's settings object (null before the settings are open).
  static CKVPreferences* Current();
};
