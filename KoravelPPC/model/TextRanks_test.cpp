/*
 * Checks ranks against an order worked out separately: fold every text, sort, drop repeats, and
 * take a text's position in that list as its rank. RandomTexts makes the rows from a seeded
 * generator, and ExpectRanksOfTheOrder compares the distinct count and each row's rank. The tests
 * feed it random rows, with and without Reserve, and a few fixed lists.
 */
#include "TextRanks.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A-Z folded, then bytes compared unsigned: written out apart from the
// class.
std::string Folded(const std::string& text) {
  std::string folded = text;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return folded;
}

// Where char is signed, \xe9 would sort before the letters without the casts. A text that begins
// another sorts before it.
bool Below(const std::string& a, const std::string& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  return a.size() < b.size();
}

// Texts of letters either side of the case fold, the bytes between "Z"
// and "a", a byte above 127 and digits, often behind a prefix they share
// and often one another's in another case.
std::vector<std::string> RandomTexts(std::mt19937& random, std::size_t count, const std::string& prefix) {
  const std::string bytes = "aAbBzZ[`_@ 09\xe9\x7f";
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < count; ++i) {
    // About one text in four, after the first, repeats an earlier one with some letters raised to
    // upper case, so the two must share a rank.
    if (!texts.empty() && random() % 4 == 0) {
      std::string again = texts[random() % texts.size()];
      for (char& c : again)
        if (random() % 2) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      texts.push_back(again);
      continue;
    }
    // Rows without the prefix usually cut the start shared by all texts, often to nothing.
    std::string text = random() % 2 ? prefix : "";
    const std::size_t length = random() % 20;
    for (std::size_t j = 0; j < length; ++j) text += bytes[random() % bytes.size()];
    texts.push_back(text);
  }
  return texts;
}

void ExpectRanksOfTheOrder(const std::vector<std::string>& texts, bool reserve) {
  std::vector<std::string> distinct;
  for (const std::string& text : texts) distinct.push_back(Folded(text));
  std::sort(distinct.begin(), distinct.end(), Below);
  // unique drops only neighbours, so it has to follow the sort.
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  TextRanks ranks;
  if (reserve) ranks.Reserve(texts.size());
  for (const std::string& text : texts) ranks.Add(text.c_str());
  ranks.Rank();
  ASSERT_EQ(ranks.DistinctCount(), distinct.size());
  for (std::size_t row = 0; row < texts.size(); ++row) {
    // The folded text is in the list, so lower_bound lands on it and its index is the expected
    // rank.
    const auto at = std::lower_bound(distinct.begin(), distinct.end(), Folded(texts[row]), Below);
    ASSERT_EQ(ranks.RankOf(row), at - distinct.begin()) << "row " << row << " \"" << texts[row] << "\"";
  }
}

TEST(TextRanksTest, EachTextRanksAmongTheDistinctFoldedTextsAsTheirBytesOrder) {
  std::mt19937 random(73);
  // No rows at all is a case too: Rank then has no first text to compare with.
  for (std::size_t count : {0, 1, 2, 7, 40, 5000})
    for (const char* prefix : {"", "payee number ", "A longer prefix than eight bytes: "})
      for (bool reserve : {false, true}) {
        SCOPED_TRACE(std::to_string(count) + " texts, prefix \"" + prefix + "\"" + (reserve ? ", reserved" : ""));
        ExpectRanksOfTheOrder(RandomTexts(random, count, prefix), reserve);
      }
}

TEST(TextRanksTest, TextsDifferingOnlyPastTheirSharedStartAndByLength) {
  // The shared start is all of "payee number", so that text has a key of zeros and ranks first.
  ExpectRanksOfTheOrder({"Payee number 10 & Co", "payee number 1", "PAYEE NUMBER 1 & co", "payee number 100",
                         "payee number", "Payee Number 9", "payee number 1\xe9", "payee number 1~"},
                        false);
  // One distinct text, shared to its end: every row ranks 0.
  ExpectRanksOfTheOrder({"same", "SAME", "Same"}, true);
  ExpectRanksOfTheOrder({"", "", "a"}, false);
}

}  // namespace
