#include "screens/KVTextExtent.h"

#include <gtest/gtest.h>

#include "platform/testing.h"

namespace {

TEST(KVTextExtent, TextsThatDoNotFitAreCutWithAnEllipsis) {
  platform::testing::Session session;
  HDC dc = GetDC(nullptr);
  ASSERT_NE(nullptr, dc);
  const int six = KVTextExtent::Width(dc, u"WWWWWW");
  EXPECT_EQ(u"Checking", KVTextExtent::FitWithEllipsis(dc, u"Checking", 1000));
  const std::u16string cut = KVTextExtent::FitWithEllipsis(dc, u"Checking account", six);
  ASSERT_GT(cut.size(), 3u);
  EXPECT_LT(cut.size(), 16u);
  EXPECT_EQ(u"...", cut.substr(cut.size() - 3));
  EXPECT_LE(KVTextExtent::Width(dc, cut), six);
  EXPECT_EQ(u"", KVTextExtent::FitWithEllipsis(dc, u"Checking", 0));
  EXPECT_EQ(u"", KVTextExtent::FitWithEllipsis(nullptr, u"Checking", 1000));
  ReleaseDC(nullptr, dc);
}

}  // namespace
