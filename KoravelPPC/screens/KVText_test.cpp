/*
 * Checks short dates and code page conversions, including null input and characters the code page
 * lacks.
 */
#include "screens/KVText.h"

#include <gtest/gtest.h>

namespace {

TEST(KVText, ShortDatesShowTheYearsLastTwoDigitsWhenAsked) {
  EXPECT_EQ(u"3/7", kv::ShortDate(7, 3, 5, false));
  EXPECT_EQ(u"12/31/05", kv::ShortDate(31, 12, 5, true));
  EXPECT_EQ(u"1/2/26", kv::ShortDate(2, 1, 2026 % 100, true));
}

TEST(KVText, CodePageTextsGoBothWaysAndRefuseWhatTheyCannotHold) {
  // These bytes assume Windows-1252 as the system code page, where 0x80 is the euro sign.
  EXPECT_EQ(u"Caf\u00E9 \u20AC", kv::Wide("Caf\xE9 \x80"));
  EXPECT_EQ("Caf\xE9 \x80", kv::Narrow(u"Caf\u00E9 \u20AC"));
  EXPECT_EQ(u"", kv::Wide(nullptr));
  EXPECT_EQ("", kv::Narrow(static_cast<const WCHAR*>(nullptr)));
  std::string narrow = "left over";
  EXPECT_TRUE(kv::ToCodePage(u"Caf\u00E9", &narrow));
  EXPECT_EQ("Caf\xE9", narrow);
  // `narrow` still holds the previous result, so this also checks that a refusal clears it.
  EXPECT_FALSE(kv::ToCodePage(u"\u65E5\u672C", &narrow));
  EXPECT_EQ("", narrow);
}

}  // namespace
