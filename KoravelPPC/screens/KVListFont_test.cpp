/*
 * Checks how a font choice becomes a list font: which point sizes are taken, how resolution and
 * style flags shape it, and what an empty face name does. Choice builds the input; Describe
 * answers with an optional, empty when the choice is refused.
 */
#include "screens/KVListFont.h"

#include <gtest/gtest.h>

namespace {

FontSetting Choice(const char16_t* face, int size, std::uint32_t style) {
  FontSetting font;
  font.SetFaceName(face);
  font.pointSize = size;
  font.style = style;
  return font;
}

TEST(ListFont, OnlySizesEightToSixteenMakeAFont) {
  struct Case {
    int size;
    bool makes;
  } cases[] = {{0, false}, {7, false}, {8, true}, {12, true}, {16, true}, {17, false}};
  for (const Case& c : cases)
    EXPECT_EQ(c.makes, KVListFont::Describe(Choice(u"Tahoma", c.size, 0), 96, 0, true).has_value())
        << c.size;
}

TEST(ListFont, HeightWeightAndStylesFollowTheChoice) {
  auto font = KVListFont::Describe(
      Choice(u"Tahoma", 10, FontSetting::kBold | FontSetting::kItalic | FontSetting::kUnderline), 192,
      1, true);
  // The ASSERT stops the test here, since the lines below dereference the optional.
  ASSERT_TRUE(font);
  EXPECT_EQ(20, font->lfHeight);
  EXPECT_EQ(984, font->lfWeight);
  EXPECT_EQ(1, font->lfItalic);
  EXPECT_EQ(1, font->lfUnderline);
  EXPECT_EQ(0, font->lfStrikeOut);
  EXPECT_EQ(1, font->lfCharSet);
  EXPECT_EQ(std::u16string(u"Tahoma"), std::u16string(font->lfFaceName));
  auto plain = KVListFont::Describe(Choice(u"Tahoma", 9, FontSetting::kStrikeOut), 96, 0, true);
  ASSERT_TRUE(plain);
  EXPECT_EQ(400, plain->lfWeight);
  EXPECT_EQ(1, plain->lfStrikeOut);
}

TEST(ListFont, AnEmptyFaceMakesAFontOnlyWhereTheViewAllowsIt) {
  EXPECT_FALSE(KVListFont::Describe(Choice(u"", 10, 0), 96, 0, true));
  EXPECT_TRUE(KVListFont::Describe(Choice(u"", 10, 0), 96, 0, false));
  // A default-made object holds no font, so RowHeight hands back the height it was given.
  KVListFont none;
  EXPECT_EQ(17, none.RowHeight(17));
}

}  // namespace
