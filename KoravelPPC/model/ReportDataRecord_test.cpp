/*
 * Pins the stored byte layout of ReportDataRecord by writing filled-in records and comparing the
 * buffer with bytes worked out by hand. One case then reads that buffer into a second record and
 * writes it again, and the two buffers must match; the other checks what Defaults puts in.
 */
#include "model/ReportDataRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

FontSetting SampleFont() {
  FontSetting font;
  font.SetFaceName(u"Tahoma\u00E9");
  font.pointSize = -12;
  font.style = FontSetting::kBold | FontSetting::kUnderline;
  return font;
}

TEST(ReportDataRecord, FieldOffsets) {
  ReportDataRecord record;
  record.accountIndex = -1;
  record.by = 2;
  record.periodPreset = 8;
  record.start.wYear = 2024;
  record.start.wMonth = 3;
  record.end.wYear = 2025;
  record.end.wMilliseconds = 999;
  record.showEmpty = 1;
  record.font = SampleFont();
  record.rowColor = 0x00C0FFEE;
  record.reserved124 = 0x01020304;
  record.signFilter = 2;

  std::uint8_t bytes[ReportDataRecord::kSize] = {};
  record.Write(bytes);
  EXPECT_EQ(0xFF, bytes[0]);
  EXPECT_EQ(0xFF, bytes[3]);
  EXPECT_EQ(2, bytes[4]);
  EXPECT_EQ(8, bytes[8]);
  EXPECT_EQ(2024 & 0xFF, bytes[12]);
  EXPECT_EQ(2024 >> 8, bytes[13]);
  EXPECT_EQ(3, bytes[14]);
  EXPECT_EQ(2025 & 0xFF, bytes[28]);
  EXPECT_EQ(999 & 0xFF, bytes[42]);
  EXPECT_EQ(999 >> 8, bytes[43]);
  EXPECT_EQ(1, bytes[44]);
  EXPECT_EQ('T', bytes[48]);
  // The face name takes 64 bytes from offset 48, so the point size follows at 112; -12 begins with
  // 0xF4 in little-endian two's complement.
  EXPECT_EQ(0xF4, bytes[48 + 64]);
  EXPECT_EQ(0xEE, bytes[120]);
  EXPECT_EQ(0xC0, bytes[122]);
  EXPECT_EQ(0x04, bytes[124]);
  EXPECT_EQ(2, bytes[128]);

  ReportDataRecord back;
  back.Read(bytes);
  std::uint8_t again[ReportDataRecord::kSize] = {};
  back.Write(again);
  EXPECT_EQ(0, std::memcmp(bytes, again, sizeof bytes));
}

TEST(ReportDataRecord, DefaultsAreZeroExceptRowColor) {
  std::uint8_t bytes[ReportDataRecord::kSize];
  // Fills the buffer with a non-zero pattern first, so that a byte Write leaves out shows up
  // against the expected zeros.
  std::memset(bytes, 0xEE, sizeof bytes);
  ReportDataRecord::Defaults(0x00ABCDEF).Write(bytes);
  std::vector<std::uint8_t> expected(132, 0);
  expected[120] = 0xEF;
  expected[121] = 0xCD;
  expected[122] = 0xAB;
  EXPECT_EQ(expected, std::vector<std::uint8_t>(bytes, bytes + 132));
}

}  // namespace
