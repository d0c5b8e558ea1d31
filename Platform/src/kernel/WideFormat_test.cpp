/*
 * Checks the wide formatter through its public calls, comparing whole output strings. Most cases
 * go through a helper that formats into a local buffer and also checks the returned count against
 * the text's length. The last two tests call the functions directly, because they look at the cut
 * and at the return value.
 */
#include <climits>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel.h"

namespace {

template <class... Args>
std::u16string Format(const char16_t* format, Args... args) {
  // Larger than the 1024 characters wsprintfW may write, so even a cut text stays inside.
  WCHAR buffer[1100];
  int n = wsprintfW(buffer, format, args...);
  EXPECT_EQ(n, lstrlenW(buffer));
  return buffer;
}

}  // namespace

TEST(WideFormat, Conversions) {
  EXPECT_EQ(Format(u"%s|%ls|%hs|%S", u"w1", u"w2", "n\xE9", "n2"), u"w1|w2|n\u00E9|n2");
  // The byte 0x80 is the euro sign in 1252, so the narrow and the wide argument must give the same
  // character.
  EXPECT_EQ(Format(u"%c%c%hc", int(u'x'), int(u'\u20AC'), int('\x80')), u"x\u20AC\u20AC");
  EXPECT_EQ(Format(u"%d %i %u", -12, 34, 4000000000u), u"-12 34 4000000000");
  // With l the values stay 32 bits wide, hence eight f's.
  EXPECT_EQ(Format(u"%x %X %lx %lu %ld", 0xbeefu, 0xbeefu, 0xFFFFFFFFu, 7u, -7),
            u"beef BEEF ffffffff 7 -7");
  EXPECT_EQ(Format(u"%I64d %I64u %lld %llu", INT64_MIN, UINT64_MAX, -5LL, 5ULL),
            u"-9223372036854775808 18446744073709551615 -5 5");
  EXPECT_EQ(Format(u"%I64X %hd", 0xABCDEF0123ULL, 70000), u"ABCDEF0123 4464");
  EXPECT_EQ(Format(u"100%% %s", u"done"), u"100% done");
  EXPECT_EQ(Format(u"%hs|%s", nullptr, nullptr), u"(null)|(null)");
  EXPECT_EQ(Format(u"%2.7lf|%.2f", 1.5, 2.345), u"1.5000000|2.35");
}

TEST(WideFormat, FlagsWidthAndPrecision) {
  // The value is an int in each case, so one table can serve both signed and hexadecimal
  // conversions.
  struct Case {
    const char16_t* format;
    int value;
    const char16_t* expected;
  } cases[] = {
      {u"[%5d]", 42, u"[   42]"},     {u"[%-5d]", 42, u"[42   ]"},  {u"[%05d]", -42, u"[-0042]"},
      {u"[%+d]", 42, u"[+42]"},       {u"[% d]", 42, u"[ 42]"},     {u"[%#x]", 255, u"[0xff]"},
      {u"[%#X]", 255, u"[0XFF]"},     {u"[%#x]", 0, u"[0]"},        {u"[%.3d]", 7, u"[007]"},
      {u"[%6.3d]", 7, u"[   007]"},   {u"[%06.3d]", 7, u"[   007]"}, {u"[%.0d]", 0, u"[]"},
      {u"[%04X]", 0xAB, u"[00AB]"},   {u"[%-+5d]", 3, u"[+3   ]"},  {u"[%02d]", 123, u"[123]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.value), c.expected) << c.value;

  EXPECT_EQ(Format(u"[%*d]", 4, 9), u"[   9]");
  EXPECT_EQ(Format(u"[%*d]", -4, 9), u"[9   ]");
  EXPECT_EQ(Format(u"[%.*s]", 2, u"abcdef"), u"[ab]");
  EXPECT_EQ(Format(u"[%-4s][%4hs]", u"ab", "cd"), u"[ab  ][  cd]");
  EXPECT_EQ(Format(u"%08X-%04X-%04X-%02X%02X", 0x1234ABu, 0x12u, 0xABCDu, 1u, 0xFEu),
            u"001234AB-0012-ABCD-01FE");
}

TEST(WideFormat, StopsAt1024Characters) {
  std::u16string longText(2000, u'a');
  WCHAR buffer[1100];
  EXPECT_EQ(wsprintfW(buffer, u"%s", longText.c_str()), 1023);
  EXPECT_EQ(lstrlenW(buffer), 1023);
}

TEST(WideFormat, BoundedFormIsAlwaysTerminated) {
  WCHAR buffer[6];
  // Five digits and the NUL fill the six places exactly, which still counts as fitting.
  EXPECT_EQ(platform_snwprintf(buffer, 6, u"%d", 12345), 5);
  EXPECT_EQ(std::u16string(buffer), u"12345");
  // "abc-99" needs seven places, so its last 9 is dropped.
  EXPECT_EQ(platform_snwprintf(buffer, 6, u"%s-%d", u"abc", 99), -1);
  EXPECT_EQ(std::u16string(buffer), u"abc-9");
  EXPECT_EQ(platform_snwprintf(buffer, 0, u"x"), -1);
}
