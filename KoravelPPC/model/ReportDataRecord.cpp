/*
 * Turns a report's settings into a fixed little-endian byte layout and back. Write and Read use
 * the same offsets, so a field moved in one must move in the other, or stored records are misread.
 * The two times take 16 bytes each, at 12 and 28, and the font has the 72 bytes from 48 up to 120.
 */
#include "model/ReportDataRecord.h"

#include "model/LittleEndian.h"

namespace {

void WriteSystemTime(std::uint8_t* out, const SYSTEMTIME& time) {
  // Day of week comes before day, as in SYSTEMTIME itself; ReadSystemTime relies on this order.
  const WORD fields[8] = {time.wYear, time.wMonth,  time.wDayOfWeek, time.wDay,
                          time.wHour, time.wMinute, time.wSecond,    time.wMilliseconds};
  for (int i = 0; i < 8; ++i) le::Put16(out + 2 * i, fields[i]);
}

SYSTEMTIME ReadSystemTime(const std::uint8_t* in) {
  SYSTEMTIME time;
  time.wYear = le::Get16(in);
  time.wMonth = le::Get16(in + 2);
  time.wDayOfWeek = le::Get16(in + 4);
  time.wDay = le::Get16(in + 6);
  time.wHour = le::Get16(in + 8);
  time.wMinute = le::Get16(in + 10);
  time.wSecond = le::Get16(in + 12);
  time.wMilliseconds = le::Get16(in + 14);
  return time;
}

}  // namespace

ReportDataRecord ReportDataRecord::Defaults(COLORREF rowColor) {
  ReportDataRecord record;
  record.rowColor = rowColor;
  return record;
}

void ReportDataRecord::Write(std::uint8_t out[kSize]) const {
  le::PutInt32(out + 0, accountIndex);
  le::PutInt32(out + 4, by);
  le::PutInt32(out + 8, periodPreset);
  WriteSystemTime(out + 12, start);
  WriteSystemTime(out + 28, end);
  le::PutInt32(out + 44, showEmpty);
  font.Write(out + 48);
  le::Put32(out + 120, rowColor);
  le::Put32(out + 124, reserved124);
  le::PutInt32(out + 128, signFilter);
}

void ReportDataRecord::Read(const std::uint8_t in[kSize]) {
  accountIndex = le::GetInt32(in + 0);
  by = le::GetInt32(in + 4);
  periodPreset = le::GetInt32(in + 8);
  start = ReadSystemTime(in + 12);
  end = ReadSystemTime(in + 28);
  showEmpty = le::GetInt32(in + 44);
  font.Read(in + 48);
  rowColor = le::Get32(in + 120);
  // Carried through unchanged, so that reading a record and writing it again keeps these four
  // bytes.
  reserved124 = le::Get32(in + 124);
  signFilter = le::GetInt32(in + 128);
}
