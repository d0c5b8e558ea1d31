/*
 * Checks that seven texts packed into one block come back unchanged, first with hand-picked values
 * and then with 2000 generated sets. The second test builds every set before it compares any, so a
 * later set written over an earlier one would show.
 */
#include "DownloadedTransactionTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each text comes back whole beside its neighbours, empty ones included; a
// missing text is an empty one.
TEST(DownloadedTransactionTexts, GivesBackEachTextAndEmptyForMissing) {
  // The empty memo lies between two filled texts, so a start that is off by its zero byte would
  // spoil the FITID.
  const DownloadedTransactionTexts full("20240301120000", "-12.50", "CHECK", "1001", "Corner Shop & Co", "",
                                        "FIT-0001");
  EXPECT_STREQ(full.Date(), "20240301120000");
  EXPECT_STREQ(full.Amount(), "-12.50");
  EXPECT_STREQ(full.Type(), "CHECK");
  EXPECT_STREQ(full.CheckNumber(), "1001");
  EXPECT_STREQ(full.Payee(), "Corner Shop & Co");
  EXPECT_STREQ(full.Memo(), "");
  EXPECT_STREQ(full.FitId(), "FIT-0001");

  // Null pointers stand both between filled texts and at the end.
  const DownloadedTransactionTexts sparse("20240302", "3.00", nullptr, nullptr, "Pay", nullptr, nullptr);
  EXPECT_STREQ(sparse.Type(), "");
  EXPECT_STREQ(sparse.CheckNumber(), "");
  EXPECT_STREQ(sparse.Payee(), "Pay");
  EXPECT_STREQ(sparse.Memo(), "");
  EXPECT_STREQ(sparse.FitId(), "");
}

// Texts of every length, in memory of their own or in an arena with many
// others, come back as given.
TEST(DownloadedTransactionTexts, KeepsTextsOfAnyLengthInAnArena) {
  TextArena arena;
  std::vector<std::vector<std::string>> given;
  std::vector<DownloadedTransactionTexts> kept;
  // A fixed seed gives the same lengths on every run.
  std::uint32_t state = 3;
  for (int n = 0; n < 2000; ++n) {
    std::vector<std::string> texts;
    for (int field = 0; field < 7; ++field) {
      state = state * 1664525u + 1013904223u;
      // Set 7 has texts of 70000 bytes, whose starts need more than 16 bits; elsewhere a memo has
      // up to 299 bytes and the others up to 39, 0 among them.
      const std::size_t length = n == 7 ? 70000 : (state >> 10) % (field == 5 ? 300 : 40);
      // Neighbouring fields get different letters, so a text read from the wrong start differs.
      texts.emplace_back(length, static_cast<char>('A' + (n + field) % 26));
    }
    const char* t[7];
    for (int field = 0; field < 7; ++field) t[field] = texts[static_cast<std::size_t>(field)].c_str();
    if (n % 2 == 0)
      kept.emplace_back(arena, t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
    else
      kept.emplace_back(t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
    given.push_back(std::move(texts));
  }
  // By now `kept` has grown many times, so its elements have also been moved, and their pointers
  // must still lead to the texts.
  for (std::size_t n = 0; n < kept.size(); ++n) {
    const DownloadedTransactionTexts& k = kept[n];
    const std::vector<std::string>& g = given[n];
    ASSERT_EQ(k.Date(), g[0]) << n;
    ASSERT_EQ(k.Amount(), g[1]) << n;
    ASSERT_EQ(k.Type(), g[2]) << n;
    ASSERT_EQ(k.CheckNumber(), g[3]) << n;
    ASSERT_EQ(k.Payee(), g[4]) << n;
    ASSERT_EQ(k.Memo(), g[5]) << n;
    ASSERT_EQ(k.FitId(), g[6]) << n;
  }
}

}  // namespace
