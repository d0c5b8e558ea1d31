// The colour picker's 48 colours and where a chosen one goes: the row
// colour of the reports, of the budgets or of the current register.
#pragma once

#include "platform/win32.h"

class CKVAccount;
class CKVPreferences;

class CPickerColors {
 public:
  static constexpr int kCount = 48;
  static constexpr int kReportsMode = 10;
  static constexpr int kBudgetsMode = 11;
  static constexpr int kRegisterMode = 12;

  // The colour of cell `index`; black outside the table.
  static COLORREF At(int index);
  // Writes the colour into the mode's setting, keeping the rest of the
  // record (a record that cannot be read starts from the profile's
  // defaults). False when nothing was stored: no settings, no account
  // (register mode) or another mode.
  static bool Store(int mode, COLORREF colour, CKVPreferences* settings, CKVAccount* account);
};
