/*
 * Runs SplitCommandLine over a table of lines with the arguments expected from each, covering
 * blanks, grouping quotes, runs of backslashes, doubled quotes and a quote left open.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include "platform/kernel.h"

namespace {

using platform::detail::SplitCommandLine;
using Args = std::vector<std::u16string>;

struct Case {
  const char16_t* line;
  Args expected;
};

TEST(SplitCommandLineTest, SplitsAsWindowsProgramsDo) {
  // Quotes in the middle of an argument do not end it, so ab"c d"e stays one argument. A pair of
  // quotes with nothing inside gives an empty argument, while a line of blanks gives none.
  const Case cases[] = {
      {u"", {}},
      {u"   \t ", {}},
      {u"N", {u"N"}},
      {u"a  b\tc", {u"a", u"b", u"c"}},
      {u"\"\\Windows\\Koravel.htm#Transactions\" -x", {u"\\Windows\\Koravel.htm#Transactions", u"-x"}},
      {u"\"two words\" three", {u"two words", u"three"}},
      {u"ab\"c d\"e", {u"abc de"}},
      {u"\"\"", {u""}},
      {u"a\\\\b", {u"a\\\\b"}},             // backslashes without a quote stay
      {u"a\\\\\"b c\"", {u"a\\b c"}},       // 2n + quote: n backslashes, quote groups
      {u"a\\\"b", {u"a\"b"}},               // 2n+1 + quote: literal quote
      {u"\"say \"\"hi\"\"\"", {u"say \"hi\""}},  // "" inside quotes
      {u"\"unterminated arg", {u"unterminated arg"}},
      {u"{3F6B5C10-A270} \xE9t\xE9", {u"{3F6B5C10-A270}", u"\xE9t\xE9"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.expected) << platform::Utf16ToUtf8(c.line);
  }
}

}  // namespace
