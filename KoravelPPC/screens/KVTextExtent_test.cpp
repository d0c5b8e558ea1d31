#include "screens/KVTextExtent.h"

#include <gtest/gtest.h>

#include "platform/headless_driver.h"

namespace {

// The screen's context, in its default font.
class KVTextExtentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(nullptr, dc); }
  ~KVTextExtentTest() override {
    if (dc != nullptr) ReleaseDC(nullptr, dc);
  }

  platform::headless::Session session;
  HDC dc = GetDC(nullptr);
};

TEST_F(KVTextExtentTest, TextsThatDoNotFitAreCutWithAnEllipsis) {
  const int six = KVTextExtent::Width(dc, u"WWWWWW");
  EXPECT_EQ(u"Checking", KVTextExtent::FitWithEllipsis(dc, u"Checking", 1000));
  const std::u16string cut = KVTextExtent::FitWithEllipsis(dc, u"Checking account", six);
  ASSERT_GT(cut.size(), 3u);
  EXPECT_LT(cut.size(), 16u);
  EXPECT_EQ(u"...", cut.substr(cut.size() - 3));
  EXPECT_LE(KVTextExtent::Width(dc, cut), six);
  EXPECT_EQ(u"", KVTextExtent::FitWithEllipsis(dc, u"Checking", 0));
  EXPECT_EQ(u"", KVTextExtent::FitWithEllipsis(nullptr, u"Checking", 1000));
}

// At every width the cut keeps the longest start of the text that fits
// beside "...", as measuring each candidate whole would find it.
TEST_F(KVTextExtentTest, ACutKeepsTheLongestStartThatFitsBesideTheEllipsis) {
  const std::u16string text = u"Harbor Federal Bank, Main St.";
  const int whole = KVTextExtent::Width(dc, text);
  for (int width = 0; width <= whole; ++width) {
    std::u16string expected;
    for (std::size_t n = text.size(); n >= 1 && expected.empty(); --n) {
      const std::u16string candidate = text.substr(0, n) + u"...";
      if (n < text.size() && KVTextExtent::Width(dc, candidate) <= width) expected = candidate;
    }
    if (expected.empty()) {
      expected = text.substr(0, 1) + u"...";
      while (!expected.empty() && KVTextExtent::Width(dc, expected) > width) expected.pop_back();
    }
    if (width == whole) expected = text;
    EXPECT_EQ(expected, KVTextExtent::FitWithEllipsis(dc, text, width)) << "width " << width;
  }
}

// A character written as two UTF-16 units is kept whole or left out whole.
TEST_F(KVTextExtentTest, ACutNeverSplitsASurrogatePair) {
  // Inside the text, and as its first letter, which a column too narrow
  // for it and "..." still shows.
  for (const std::u16string text : {u"ab\U0001D11Ecdefgh", u"\U0001D11Ecdefgh"}) {
    for (int width = 0; width <= KVTextExtent::Width(dc, text); ++width) {
      const std::u16string cut = KVTextExtent::FitWithEllipsis(dc, text, width);
      for (std::size_t i = 0; i < cut.size(); ++i) {
        const bool high = cut[i] >= 0xD800 && cut[i] < 0xDC00;
        if (high) {
          EXPECT_TRUE(i + 1 < cut.size() && cut[i + 1] >= 0xDC00 && cut[i + 1] < 0xE000) << "width " << width;
        }
      }
    }
  }
}

}  // namespace
