/*
 * Pins the byte layout of the record: fields given distinct values are written, checked byte by
 * byte at their offsets, and read back into a second record.
 */
#include "model/ViewSettingRecord.h"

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

TEST(ViewSettingRecord, FieldOffsetsAndDefaults) {
  ViewSettingRecord record = ViewSettingRecord::BudgetDefaults(0x00112233);
  record.by = 1;
  record.period = 5;
  record.showEmpty = 1;
  record.font = SampleFont();
  std::uint8_t bytes[ViewSettingRecord::kSize] = {};
  record.Write(bytes);
  EXPECT_EQ(1, bytes[0]);
  EXPECT_EQ(5, bytes[4]);
  EXPECT_EQ(1, bytes[8]);
  EXPECT_EQ(1, bytes[9]);
  EXPECT_EQ(1, bytes[10]);
  EXPECT_EQ(0, bytes[11]);
  EXPECT_EQ('T', bytes[12]);
  EXPECT_EQ(0x33, bytes[84]);
  EXPECT_EQ(0x11, bytes[86]);

  ViewSettingRecord back;
  back.Read(bytes);
  EXPECT_EQ(5, back.period);
  EXPECT_EQ(SampleFont(), back.font);

  std::vector<std::uint8_t> expected(92, 0);
  expected[10] = 1;
  expected[11] = 1;
  expected[84] = 0x33;
  expected[85] = 0x22;
  expected[86] = 0x11;
  // Writes over the bytes of the first record, so the comparison of all 92 also shows that zero
  // fields are written: a skipped font would leave the 'T' at offset 12.
  ViewSettingRecord::ReportDefaults(0x00112233).Write(bytes);
  EXPECT_EQ(expected, std::vector<std::uint8_t>(bytes, bytes + 92));
}

}  // namespace
