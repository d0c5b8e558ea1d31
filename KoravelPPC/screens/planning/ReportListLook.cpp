#include "screens/planning/ReportListLook.h"

#include "model/CKVPreferences.h"
#include "screens/KVSettingsRecords.h"
#include "shell/CKVUIHelper.h"

bool ReportListLook::Load(const CKVPreferences* settings) {
  record_ = KVSettingsRecords::ReportData(settings);
  return strip_.Load();
}

bool ReportListLook::ChooseRowColour(HWND owner, CKVPreferences* settings) {
  CHOOSECOLORW choice{};
  if (!CKVUIHelper::ChooseColor(owner, &choice)) return false;
  record_.rowColor = choice.rgbResult;
  if (settings != nullptr) settings->SetReportData(record_);
  return true;
}

void ReportListLook::DrawIconCentred(HDC dc, int icon, const RECT& cell) {
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  const StripInfo* strip = helper.GetStripInfo(0);
  if (strip == nullptr || helper.GetStripBitmap() == nullptr) return;
  const int x = cell.left + (cell.right - cell.left - strip->cellWidth) / 2;
  const int y = cell.top + (cell.bottom - cell.top - strip->cellHeight) / 2;
  helper.DrawStripIcon(0, icon, dc, x, y);
}
