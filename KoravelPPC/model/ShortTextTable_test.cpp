#include "ShortTextTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string TextNumbered(int n, std::size_t length) {
  std::string text = "text " + std::to_string(n) + " ";
  text.resize(length, 'x');
  return text;
}

// Texts shorter and longer than a word block stay found as the table
// grows, and a text added again keeps its first value.
TEST(ShortTextTable, FindsEveryTextAddedThroughGrowth) {
  ShortTextTable table;
  EXPECT_EQ(table.Find("anything"), ShortTextTable::kMissing);
  constexpr int kTexts = 3000;
  const std::size_t lengths[] = {10, 23, 24, 40};
  for (int i = 0; i < kTexts; ++i) table.Add(TextNumbered(i, lengths[i % 4]), static_cast<std::uint32_t>(i));
  for (int i = 0; i < kTexts; ++i) table.Add(TextNumbered(i, lengths[i % 4]), 999999);
  EXPECT_EQ(table.Count(), static_cast<std::size_t>(kTexts));
  for (int i = 0; i < kTexts; ++i)
    ASSERT_EQ(table.Find(TextNumbered(i, lengths[i % 4])), static_cast<std::uint32_t>(i)) << i;
  for (int i = 0; i < kTexts; ++i) {
    ASSERT_EQ(table.Find(TextNumbered(i, lengths[(i + 1) % 4])), ShortTextTable::kMissing) << i;
    ASSERT_EQ(table.Find(TextNumbered(i + kTexts, lengths[i % 4])), ShortTextTable::kMissing) << i;
  }
}

TEST(ShortTextTable, EmptyTextsPrefixesAndClear) {
  ShortTextTable table;
  table.Add("", 7);
  table.Add("GROCER", 1);
  table.Add("GROCERY", 2);
  table.Add(std::string("GRO\0CER", 7), 3);
  EXPECT_EQ(table.Find(""), 7u);
  EXPECT_EQ(table.Find("GROCER"), 1u);
  EXPECT_EQ(table.Find("GROCERY"), 2u);
  EXPECT_EQ(table.Find(std::string("GRO\0CER", 7)), 3u);
  EXPECT_EQ(table.Find("GRO"), ShortTextTable::kMissing);
  table.Clear();
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(table.Find("GROCER"), ShortTextTable::kMissing);
  table.Add("GROCER", 4);
  EXPECT_EQ(table.Find("GROCER"), 4u);
}

// A text read a word at a time, zero after it up to a whole word, hashes
// as the same text read to its end, whatever its length.
TEST(ShortTextTable, HashOfWordsIsHashOfTheText) {
  const std::string letters = "GROCER \xC9T\xC9 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (std::size_t length = 0; length <= letters.size(); ++length) {
    std::string words = letters.substr(0, length);
    words.resize((length + 7) / 8 * 8, '\0');
    ASSERT_EQ(ShortTextTable::HashOfWords(std::string_view(words.data(), length)),
              ShortTextTable::HashOf(letters.substr(0, length)))
        << length;
  }
}

// Room made ahead keeps what is held, and texts added then are found too.
TEST(ShortTextTable, ReserveKeepsTextsAndTakesMore) {
  ShortTextTable table;
  table.Add("GROCER", 1);
  table.Add(TextNumbered(1, 40), 2);
  table.Reserve(5000);
  for (int i = 0; i < 5000; ++i) table.Add(TextNumbered(i, 12), static_cast<std::uint32_t>(10 + i));
  EXPECT_EQ(table.Find("GROCER"), 1u);
  EXPECT_EQ(table.Find(TextNumbered(1, 40)), 2u);
  for (int i = 0; i < 5000; ++i) {
    const std::string text = TextNumbered(i, 12);
    ASSERT_EQ(table.Find(text, ShortTextTable::HashOf(text)), static_cast<std::uint32_t>(10 + i)) << i;
  }
}

}  // namespace
