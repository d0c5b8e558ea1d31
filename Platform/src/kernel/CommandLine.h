// Splitting a command line into arguments the way Windows programs do.
#pragma once

#include <string>
#include <vector>

namespace platform::detail {

// Blanks and tabs separate arguments; double quotes group; 2n backslashes
// before a quote give n backslashes and the quote acts, 2n+1 give n and a
// literal quote; other backslashes are literal; "" inside quotes is a quote.
std::vector<std::u16string> SplitCommandLine(const std::u16string& commandLine);

}  // namespace platform::detail
