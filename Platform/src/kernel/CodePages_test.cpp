/*
 * Checks the conversions between byte strings, in code page 1252 and in UTF-8, and UTF-16 text:
 * how characters map, what replaces those that cannot, which sizes and errors the calls report,
 * and that a converted password is not left in freed memory. The mapping tests go through ToWide
 * and ToNarrow, which call once for the size and once to fill, and expect both calls to agree. The
 * buffer tests call the functions directly, because they depend on exact lengths, on a length of
 * -1 and on the last error.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FreedBlockWatch.h"
#include "platform/kernel.h"

namespace {

// The length is passed explicitly, so a NUL among the bytes is converted like any other character
// and no terminator is added. A count of 0 gives an empty string, so a failed conversion looks the
// same as an empty one unless the caller also reads GetLastError.
std::u16string ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
  int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                              nullptr, 0);
  std::u16string out(n, u'\0');
  if (n > 0) {
    EXPECT_EQ(MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                                  out.data(), n),
              n);
  }
  return out;
}

// With CP_UTF8, usedDefault must stay null, since that code page refuses the pointer. Otherwise
// both calls receive it, and the caller sees what the filling call stored.
std::string ToNarrow(UINT codePage, const std::u16string& text, BOOL* usedDefault = nullptr,
                     const char* defaultChar = nullptr) {
  int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              defaultChar, usedDefault);
  std::string out(n, '\0');
  if (n > 0) {
    EXPECT_EQ(WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                  out.data(), n, defaultChar, usedDefault),
              n);
  }
  return out;
}

}  // namespace

TEST(CodePage1252, EveryByteRoundTrips) {
  std::string all;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end. NUL is left out, so there are 255 bytes.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (UINT cp : {UINT(CP_ACP), UINT(CP_1252)}) {
    std::u16string wide = ToWide(cp, all);
    ASSERT_EQ(wide.size(), all.size());
    // Starts as TRUE, so the check below also proves that the call stored FALSE.
    BOOL used = TRUE;
    EXPECT_EQ(ToNarrow(cp, wide, &used), all);
    EXPECT_FALSE(used);
  }
}

TEST(CodePage1252, MapsTheHighControlRangeAsWindowsDoes) {
  // Three kinds of byte are sampled. Those with a glyph in 1252 move elsewhere, as 0x80 does to
  // U+20AC; the five without one (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control of the same
  // value; from 0xA0 up the value stays the same.
  struct Case {
    unsigned char byte;
    char16_t wide;
  } cases[] = {{0x80, 0x20AC}, {0x81, 0x0081}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x8D, 0x008D},
               {0x8F, 0x008F}, {0x90, 0x0090}, {0x92, 0x2019}, {0x96, 0x2013}, {0x9C, 0x0153},
               {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}};
  for (const Case& c : cases) {
    EXPECT_EQ(ToWide(CP_ACP, std::string(1, static_cast<char>(c.byte))), std::u16string(1, c.wide))
        << std::hex << int(c.byte);
  }
  // C1 controls that 1252 gives a glyph to have no byte of their own.
  BOOL used = FALSE;
  EXPECT_EQ(ToNarrow(CP_ACP, u"\u0080\u009F", &used), "??");
  EXPECT_TRUE(used);
}

TEST(CodePage1252, UnmappableCharactersUseTheDefault) {
  BOOL used = FALSE;
  // U+1F600 is a surrogate pair, yet it gives a single '?': the six units of this text become five
  // bytes.
  EXPECT_EQ(ToNarrow(CP_ACP, u"a\u0100b\U0001F600c", &used), "a?b?c");
  EXPECT_TRUE(used);
  EXPECT_EQ(ToNarrow(CP_ACP, u"x\u4E2D", &used, "#"), "x#");
  // The literal is split because a hex escape takes in every hex digit that follows, so the 5
  // would become part of it.
  EXPECT_EQ(ToNarrow(CP_ACP, u"\u20AC5"), "\x80" "5");
}

TEST(CodePageUtf8, DecodesValidAndInvalidSequences) {
  // A sequence that is valid as far as it goes is replaced once, while bytes that cannot belong
  // together are replaced one by one. E2 82 before 'b' gives one U+FFFD; E0 80 80 gives three,
  // because 80 may not follow E0.
  struct Case {
    std::string bytes;
    std::u16string wide;
  } cases[] = {
      {"plain", u"plain"},
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"\x80", u"\uFFFD"},                          // stray continuation byte
      {"\xC0\x80", u"\uFFFD\uFFFD"},                // overlong NUL
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},      // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},      // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"a\xE2\x82" "b", u"a\uFFFDb"},               // cut short
      {"\xF0\x9F\x98", u"\uFFFD"},                  // cut at the end
      {"\xFF" "z", u"\uFFFDz"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToWide(CP_UTF8, c.bytes), c.wide) << c.bytes;

  SetLastError(0);
  // With this flag one bad byte fails the whole call, even when it only asks for the size; the
  // valid 'a' before it is not counted.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\x80", 2, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST(CodePageUtf8, EncodesSurrogatePairsAndReplacesLoneOnes) {
  EXPECT_EQ(ToNarrow(CP_UTF8, u"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(ToNarrow(CP_UTF8, std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(ToNarrow(CP_UTF8, std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
  BOOL used;
  SetLastError(0);
  // Only the address of `used` matters here, so it is left unset: for UTF-8 the pointer itself is
  // the error.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CodePages, BufferSizeRules) {
  // -1: the NUL is converted and counted.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
  // Filled with 'x' so that the terminator read back below can only come from the call.
  WCHAR wide[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 4), 4);
  EXPECT_EQ(std::u16string(wide), u"abc");
  // An explicit length does not add a NUL.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, 4), 3);

  SetLastError(0);
  // Four units are needed and three offered: the call fails instead of cutting the text short.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

  char narrow[3];
  SetLastError(0);
  // U+00E9 takes two bytes in UTF-8, so two of them and the NUL need 2 + 2 + 1 = 5.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9\u00E9", -1, narrow, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9\u00E9", -1, nullptr, 0, nullptr, nullptr), 5);

  SetLastError(0);
  // A source length of 0 is an error, not an empty conversion.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, wide, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wide, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(932, 0, "abc", -1, wide, 4), 0);
}

TEST(CodePages, StringHelpers) {
  EXPECT_EQ(platform::Utf8ToUtf16("\xE2\x82\xAC" "1"), u"\u20AC1");
  EXPECT_EQ(platform::Utf16ToUtf8(u"\u20AC1"), "\xE2\x82\xAC" "1");
  // The length of 3 keeps the NUL and the 'x' behind it; without it the string would end after the
  // first byte.
  EXPECT_EQ(platform::Ansi1252ToUtf16(std::string("\x80\0x", 3)), std::u16string(u"\u20AC\0x", 3));
  EXPECT_EQ(platform::Utf16ToAnsi1252(u"\u20AC\u0100"), "\x80?");
}

namespace {

// A password converted either way leaves no working copy in freed memory,
// in either code page, whether the call sizes or fills.
TEST(CodePages, ConversionsLeaveNoCopyOfTheirTextBehind) {
  // At 29 characters the text is too long for the storage that common string classes keep inside
  // the object, so a working copy in a string would need a heap block.
  const char16_t wide[] = u"Qz7#pass-Word9-and-more-of-it";
  const char narrow[] = "Qz7#pass-Word9-and-more-of-it";
  for (UINT codePage : {CP_ACP, CP_UTF8}) {
    char bytes[64] = {};
    char16_t units[64] = {};
    {
      platform::test::FreedBlockWatch watch("Qz7#");
      EXPECT_GT(WideCharToMultiByte(codePage, 0, wide, -1, nullptr, 0, nullptr, nullptr), 0);
      EXPECT_GT(WideCharToMultiByte(codePage, 0, wide, -1, bytes, 64, nullptr, nullptr), 0);
      EXPECT_EQ(watch.hits(), 0) << codePage;
    }
    {
      // In this direction a copy of the result would be UTF-16, so the watch gets the first four
      // units as raw bytes.
      const std::string_view start(reinterpret_cast<const char*>(wide), 4 * sizeof(char16_t));
      platform::test::FreedBlockWatch watch(start);
      EXPECT_GT(MultiByteToWideChar(codePage, 0, narrow, -1, nullptr, 0), 0);
      EXPECT_GT(MultiByteToWideChar(codePage, 0, narrow, -1, units, 64), 0);
      EXPECT_EQ(watch.hits(), 0) << codePage;
    }
    // Shows that the calls really converted the text; one that wrote nothing would leave no copy
    // either.
    EXPECT_STREQ(bytes, narrow);
    EXPECT_EQ(std::u16string_view(units), std::u16string_view(wide));
  }
}

}  // namespace
