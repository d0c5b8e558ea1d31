/*
 * Supplies two sets of default view settings and converts a record to and from a fixed
 * little-endian layout. Write and Read must use the same offsets.
 */
#include "model/ViewSettingRecord.h"

#include "model/LittleEndian.h"

ViewSettingRecord ViewSettingRecord::BudgetDefaults(COLORREF rowColor) {
  ViewSettingRecord record;
  record.flags[0] = 1;
  record.flags[1] = 1;
  record.flags[2] = 0;
  record.rowColor = rowColor;
  return record;
}

ViewSettingRecord ViewSettingRecord::ReportDefaults(COLORREF rowColor) {
  ViewSettingRecord record;
  record.flags[0] = 0;
  record.flags[1] = 1;
  record.flags[2] = 1;
  record.rowColor = rowColor;
  return record;
}

void ViewSettingRecord::Write(std::uint8_t out[kSize]) const {
  le::PutInt32(out + 0, by);
  le::PutInt32(out + 4, period);
  out[8] = showEmpty;
  out[9] = flags[0];
  out[10] = flags[1];
  out[11] = flags[2];
  // The font has bytes 12 to 83, 72 in all, because the row colour starts at 84.
  font.Write(out + 12);
  le::Put32(out + 84, rowColor);
  le::Put32(out + 88, reserved88);
}

void ViewSettingRecord::Read(const std::uint8_t in[kSize]) {
  by = le::GetInt32(in + 0);
  period = le::GetInt32(in + 4);
  showEmpty = in[8];
  flags[0] = in[9];
  flags[1] = in[10];
  flags[2] = in[11];
  font.Read(in + 12);
  rowColor = le::Get32(in + 84);
  // Kept as read, so that writing the record back preserves these four bytes.
  reserved88 = le::Get32(in + 88);
}
