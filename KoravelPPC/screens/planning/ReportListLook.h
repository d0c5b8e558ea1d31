// What the report table and the report details share of "Report Data": the
// working copy of the record, the report font on their list, the row colour
// (changed with the colour dialog and written back) and icon strip 0.
#pragma once

#include "model/ReportDataRecord.h"
#include "platform/win32.h"
#include "screens/KVLayout.h"
#include "screens/KVStripBitmap.h"

class CKVPreferences;

class ReportListLook {
 public:
  // Reads "Report Data" (the profile defaults when it cannot be read) and
  // loads icon strip 0; false without the strip.
  bool Load(const CKVPreferences* settings);
  void Release() { strip_.Release(); }

  const ReportDataRecord& Record() const { return record_; }
  COLORREF RowColour() const { return record_.rowColor; }

  // The colour dialog; on a choice the row colour changes and the record is
  // written back whole. True when a colour was chosen.
  bool ChooseRowColour(HWND owner, CKVPreferences* settings);
  // Draws an icon of the loaded strip 0 centred in the cell.
  static void DrawIconCentred(HDC dc, int icon, const RECT& cell);
  // The width of a list column of icons: wider above 96 DPI.
  static int IconColumnWidth(const KVLayout& layout) { return layout.DpiY() <= 96 ? 18 : 24; }

 private:
  ReportDataRecord record_;
  KVStripBitmap strip_;
};
