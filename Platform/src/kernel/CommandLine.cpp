/*
 * Splits a command line in one pass with a single index, taking one argument in each turn of the
 * outer loop. Quotes and backslashes are resolved as they are met, and the first argument is
 * treated like the rest.
 */
#include "CommandLine.h"

namespace platform::detail {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::vector<std::u16string> SplitCommandLine(const std::u16string& line) {
  std::vector<std::u16string> arguments;
  size_t i = 0;
  const size_t n = line.size();
  for (;;) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) break;
    std::u16string argument;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(line[i]))) {
      if (line[i] == u'\\') {
        size_t backslashes = 0;
        while (i < n && line[i] == u'\\') {
          ++backslashes;
          ++i;
        }
        if (i < n && line[i] == u'"') {
          argument.append(backslashes / 2, u'\\');
          // After an even run the quote is left at i, so the next turn handles it as a grouping
          // quote.
          if (backslashes % 2 == 1) {
            argument += u'"';
            ++i;
          }
        } else {
          argument.append(backslashes, u'\\');
        }
        continue;
      }
      if (line[i] == u'"') {
        if (quoted && i + 1 < n && line[i + 1] == u'"') {
          argument += u'"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      argument += line[i++];
    }
    // Pushed even when empty, so a bare pair of quotes gives one empty argument.
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

}  // namespace platform::detail
