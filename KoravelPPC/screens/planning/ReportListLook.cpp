/*
 * Keeps a working copy of the report record beside the loaded icon strip; the row colour is read
 * from that copy, and a confirmed choice changes it before it goes to the settings.
 */
#include "screens/planning/ReportListLook.h"

#include "model/CKVPreferences.h"
#include "screens/KVColourDialog.h"
#include "screens/KVIconStrips.h"
#include "screens/KVSettingsRecords.h"

bool ReportListLook::Load(const CKVPreferences* settings) {
  record_ = KVSettingsRecords::ReportData(settings);
  return strip_.Load();
}

bool ReportListLook::ChooseRowColour(HWND owner, CKVPreferences* settings) {
  CHOOSECOLORW choice{};
  if (!KVColourDialog::Choose(owner, &choice)) return false;
  record_.rowColor = choice.rgbResult;
  // Without settings the new colour lives only in this copy, and the result is still true.
  if (settings != nullptr) settings->SetReportData(record_);
  return true;
}

void ReportListLook::DrawIconCentred(HDC dc, int icon, const RECT& cell) {
  const StripInfo* strip = KVIconStrips::Cells(0);
  if (strip == nullptr || KVIconStrips::Loaded() == nullptr) return;
  // Half the spare width goes on each side: a 16-pixel icon in an 18-pixel cell starts 1 pixel in.
  const int x = cell.left + (cell.right - cell.left - strip->cellWidth) / 2;
  const int y = cell.top + (cell.bottom - cell.top - strip->cellHeight) / 2;
  KVIconStrips::Draw(0, icon, dc, x, y);
}
