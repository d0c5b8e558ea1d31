/*
 * Supplies the picker's colours by cell number and files a chosen colour under the setting its
 * mode names. For reports and budgets Store reads the whole record, changes the row colour and
 * writes the record back; the register colour goes through the settings and the account together.
 */
#include "screens/lists/CPickerColors.h"

#include "model/CKVAccount.h"
#include "model/CKVPreferences.h"
#include "screens/KVSettingsRecords.h"

namespace {

// Position is the cell number, so reordering moves colours in the grid. A list shorter than kCount
// would still compile, with black in the missing cells.
constexpr COLORREF kColors[CPickerColors::kCount] = {
    RGB(255, 255, 255), RGB(64, 0, 0),     RGB(128, 0, 0),     RGB(128, 64, 64),   RGB(255, 0, 0),
    RGB(255, 128, 128), RGB(128, 128, 0),  RGB(128, 64, 0),    RGB(255, 128, 0),   RGB(255, 128, 64),
    RGB(255, 255, 0),   RGB(255, 255, 128), RGB(128, 128, 64), RGB(0, 64, 0),      RGB(0, 128, 0),
    RGB(0, 255, 0),     RGB(128, 255, 0),  RGB(128, 255, 128), RGB(128, 128, 128), RGB(0, 64, 64),
    RGB(0, 128, 64),    RGB(0, 128, 128),  RGB(0, 255, 64),    RGB(0, 255, 128),   RGB(64, 128, 128),
    RGB(0, 0, 128),     RGB(0, 0, 255),    RGB(0, 64, 128),    RGB(0, 255, 255),   RGB(128, 255, 255),
    RGB(192, 192, 192), RGB(0, 0, 64),     RGB(0, 0, 160),     RGB(128, 128, 255), RGB(0, 128, 192),
    RGB(0, 128, 255),   RGB(64, 0, 64),    RGB(64, 0, 65),     RGB(128, 0, 128),   RGB(128, 0, 64),
    RGB(128, 128, 192), RGB(255, 128, 192), RGB(0, 0, 0),      RGB(64, 0, 128),    RGB(128, 0, 255),
    RGB(255, 0, 128),   RGB(255, 0, 255),  RGB(255, 128, 255),
};

}  // namespace

// Black is also the real colour of cell 42, so the result alone does not tell a caller that the
// index was out of range.
COLORREF CPickerColors::At(int index) { return index >= 0 && index < kCount ? kColors[index] : RGB(0, 0, 0); }

bool CPickerColors::Store(int mode, COLORREF colour, CKVPreferences* settings, CKVAccount* account) {
  switch (mode) {
    case kReportsMode: {
      if (settings == nullptr) return false;
      ReportDataRecord record = KVSettingsRecords::ReportData(settings);
      record.rowColor = colour;
      // The setter's own result is passed on, so a failed write also gives false.
      return settings->SetReportData(record);
    }
    case kBudgetsMode: {
      if (settings == nullptr) return false;
      ViewSettingRecord record = KVSettingsRecords::BudgetSetting(settings);
      record.rowColor = colour;
      return settings->SetBudgetSetting(record);
    }
    case kRegisterMode:
      // The account is taken by reference below, so it has to be tested first.
      if (account == nullptr) return false;
      KVSettingsRecords::StoreRegisterColour(settings, *account, colour);
      return true;
    default:
      return false;
  }
}
