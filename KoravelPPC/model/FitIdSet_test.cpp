#include "FitIdSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sized for none, the set grows past many times its first room and still
// knows every text once, by its bytes (a prefix or a longer text is
// another one).
TEST(FitIdSet, GrowsAndKnowsEachTextOnce) {
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) texts.push_back("FIT" + std::to_string(i * 7919) + "Z");
  FitIdSet set(0);
  EXPECT_TRUE(set.IsEmpty());
  for (const std::string& text : texts) ASSERT_TRUE(set.Insert(text)) << text;
  for (const std::string& text : texts) {
    EXPECT_FALSE(set.Insert(text)) << text;
    EXPECT_TRUE(set.Contains(text)) << text;
    EXPECT_FALSE(set.Contains(text + "x"));
    EXPECT_FALSE(set.Contains(std::string_view(text).substr(0, text.size() - 1)));
  }
  EXPECT_FALSE(set.IsEmpty());
  EXPECT_FALSE(FitIdSet(10).Contains("FIT0"));
}

}  // namespace
