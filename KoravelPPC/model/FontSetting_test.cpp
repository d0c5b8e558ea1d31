/*
 * Checks the stored bytes of a font choice against a record built by hand, the way back from them,
 * and the limit of 31 characters on a face name, whether read or set.
 */
#include "model/FontSetting.h"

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

TEST(FontSetting, LayoutIsUtf16FaceThenSizeAndStyle) {
  std::uint8_t bytes[FontSetting::kSize];
  // A non-zero filling, so that a byte Write skipped would differ from the zeros expected after
  // the name.
  std::memset(bytes, 0xEE, sizeof bytes);
  SampleFont().Write(bytes);

  std::vector<std::uint8_t> expected(72, 0);
  const char16_t face[] = u"Tahoma\u00E9";
  for (int i = 0; i < 7; ++i) {
    expected[2 * i] = static_cast<std::uint8_t>(face[i] & 0xFF);
    expected[2 * i + 1] = static_cast<std::uint8_t>(face[i] >> 8);
  }
  // -12 is 0xFFFFFFF4, low byte first; bold 0x10 with underline 0x01 gives 0x11.
  const std::uint8_t tail[8] = {0xF4, 0xFF, 0xFF, 0xFF, 0x11, 0, 0, 0};
  std::memcpy(&expected[64], tail, 8);
  EXPECT_EQ(expected, std::vector<std::uint8_t>(bytes, bytes + 72));

  FontSetting back;
  back.Read(bytes);
  EXPECT_EQ(SampleFont(), back);
  EXPECT_EQ(u"Tahoma\u00E9", back.FaceName());
}

TEST(FontSetting, ReadTerminatesAFullFaceName) {
  std::uint8_t bytes[FontSetting::kSize];
  // Every unit of the name becomes 0x4141, so the record holds no terminator.
  std::memset(bytes, 'A', sizeof bytes);
  FontSetting font;
  font.Read(bytes);
  EXPECT_EQ(31u, font.FaceName().size());

  font.SetFaceName(std::u16string(40, u'B'));
  EXPECT_EQ(std::u16string(31, u'B'), font.FaceName());
}

}  // namespace
