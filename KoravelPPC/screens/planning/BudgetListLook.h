// What the budget list and the budget details share of "Budget Setting":
// the working copy of the record (By, columns, font, row colour), the row
// colour changed with the colour dialog and written back, and icon strip 0.
#pragma once

#include "model/ViewSettingRecord.h"
#include "platform/win32.h"
#include "screens/KVStripBitmap.h"

class CKVPreferences;

class BudgetListLook {
 public:
  // Reads "Budget Setting" (the profile defaults when it cannot be read)
  // and loads icon strip 0; false without the strip.
  bool Load(const CKVPreferences* settings);
  void Release() { strip_.Release(); }

  ViewSettingRecord& Record() { return record_; }
  const ViewSettingRecord& Record() const { return record_; }
  COLORREF RowColour() const { return record_.rowColor; }

  // The colour dialog; on a choice the row colour changes and only it is
  // written into the stored record. True when a colour was chosen.
  bool ChooseRowColour(CKVPreferences* settings);

 private:
  ViewSettingRecord record_;
  KVStripBitmap strip_;
};
