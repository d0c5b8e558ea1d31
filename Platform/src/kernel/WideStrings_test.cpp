/*
 * Checks the wide-string calls and the 1252 case fold. The fold is first compared with a
 * separately written rule for each of the 256 bytes, then the wide fold is compared with the
 * narrow one, and last the orderings built on both. A change to one fold without the other
 * therefore fails here.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel.h"

TEST(WideStrings, CopyConcatenateAndLength) {
  WCHAR buffer[8];
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrcpyW(buffer, u"abc"), buffer);
  EXPECT_EQ(lstrlenW(buffer), 3);
  lstrcatW(buffer, u"de");
  EXPECT_EQ(std::u16string(buffer), u"abcde");

  // At most n - 1 characters and a NUL.
  lstrcpynW(buffer, u"0123456789", 4);
  EXPECT_EQ(std::u16string(buffer), u"012");
  lstrcpynW(buffer, u"ab", 8);
  EXPECT_EQ(std::u16string(buffer), u"ab");
  // A limit of 1 leaves room for the NUL alone.
  lstrcpynW(buffer, u"xyz", 1);
  EXPECT_EQ(buffer[0], 0);
}

TEST(WideStrings, CaseConversion) {
  // The last two characters, the division sign and the sharp s, must pass through both calls
  // unchanged.
  WCHAR text[] = u"abz\u00E9\u00FF\u0161\u00F7\u00DF";
  CharUpperW(text);
  EXPECT_EQ(std::u16string(text), u"ABZ\u00C9\u0178\u0160\u00F7\u00DF");
  CharLowerW(text);
  EXPECT_EQ(std::u16string(text), u"abz\u00E9\u00FF\u0161\u00F7\u00DF");
  // A single character passed in place of the pointer.
  auto single = reinterpret_cast<std::uintptr_t>(CharUpperW(reinterpret_cast<WCHAR*>(u'q')));
  EXPECT_EQ(single, std::uintptr_t(u'Q'));
}

TEST(CaseFold1252, FoldsExactlyTheLettersOf1252) {
  for (int c = 0; c < 256; ++c) {
    unsigned char expected = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) expected = c - 0x20;
    if (c == 0x9A) expected = 0x8A;
    if (c == 0x9C) expected = 0x8C;
    if (c == 0x9E) expected = 0x8E;
    if (c == 0xFF) expected = 0x9F;
    EXPECT_EQ(platform::FoldCase1252(static_cast<unsigned char>(c)), expected) << c;
  }
}

TEST(CaseFold1252, WideFoldAgreesWithNarrowFold) {
  for (int c = 0; c < 256; ++c) {
    // Each byte takes two routes, widened then folded and folded then widened, and both must end
    // at the same character.
    std::string narrow(1, static_cast<char>(c));
    std::string folded(1, static_cast<char>(platform::FoldCase1252(static_cast<unsigned char>(c))));
    EXPECT_EQ(std::u16string(1, platform::FoldCaseWide(platform::Ansi1252ToUtf16(narrow)[0])),
              platform::Ansi1252ToUtf16(folded))
        << c;
  }
}

TEST(CaseFold1252, SortsNamesWithoutRegardToCase) {
  // Folding to upper case puts '_' (0x5F) after the letters; bytes compare
  // unsigned, so accented letters follow ASCII.
  std::vector<std::string> names = {"savings", "Bank", "bank", "a_b", "ab", "\xC9tude", "\x9A" "a",
                                    "zed", "Cash", "[x]"};
  // The sort is stable, so "Bank" and "bank", which compare equal, keep their input order.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return platform::CompareNoCase1252(a.c_str(), b.c_str()) < 0;
  });
  // "ab" precedes "a_b" because B is 0x42 and the underscore 0x5F. The literal after "\x9A" is
  // split off, as the escape would otherwise swallow the a as another hex digit.
  std::vector<std::string> expected = {"ab",  "a_b", "Bank",   "bank",  "Cash",
                                       "savings", "zed", "[x]", "\x9A" "a", "\xC9tude"};
  EXPECT_EQ(names, expected);

  EXPECT_EQ(platform::CompareNoCase1252("Koravel HandHeld", "koravel handheld"), 0);
  EXPECT_EQ(platform::CompareNoCase1252("\xFF", "\x9F"), 0);
  EXPECT_LT(platform::CompareNoCase1252("", "a"), 0);
  EXPECT_GT(platform::CompareNoCase1252("ab", "a"), 0);
  EXPECT_EQ(platform::CompareNoCase1252(nullptr, ""), 0);
}

TEST(CaseFold1252, WideComparisonOrdersLikeNarrow) {
  // "\x80" is the euro sign, U+20AC: ordered by code unit it would follow the accented letters,
  // but as a byte it precedes them.
  std::vector<std::string> names = {"ab", "a_b", "Bank", "\x9A" "a", "\xC9tude", "zed", "\x80"};
  for (const auto& a : names) {
    for (const auto& b : names) {
      int narrow = platform::CompareNoCase1252(a.c_str(), b.c_str());
      std::u16string wa = platform::Ansi1252ToUtf16(a), wb = platform::Ansi1252ToUtf16(b);
      int wide = lstrcmpiW(wa.c_str(), wb.c_str());
      // Only the signs are compared: the narrow call returns a difference, the wide one -1, 0 or
      // 1.
      EXPECT_EQ(narrow < 0, wide < 0) << a << " " << b;
      EXPECT_EQ(narrow == 0, wide == 0) << a << " " << b;
    }
  }
  EXPECT_EQ(lstrcmpiW(u"Software\\Quillon", u"SOFTWARE\\quillon"), 0);
  // U+00FF folds to a character that has a 1252 byte, while U+4E2D has none and sorts later.
  EXPECT_LT(lstrcmpiW(u"\u00FF", u"\u4E2D"), 0);
  // Without folding, B (0x42) comes before a (0x61).
  EXPECT_LT(lstrcmpW(u"B", u"a"), 0);
  EXPECT_NE(lstrcmpW(u"a", u"A"), 0);
}
