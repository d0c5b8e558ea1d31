// Characters of SGML text as the code page 1252 that values are kept in.
#pragma once

#include <cstddef>
#include <string>

namespace finlet {

// False, and nothing appended, when the bytes are not UTF-8.
bool AppendUtf8As1252(const char* text, std::size_t length, std::string& out);

// A Unicode character; "?" for one that 1252 lacks. False for a number that
// names no character (0, a surrogate, beyond U+10FFFF).
bool AppendCharacterAs1252(unsigned long codePoint, std::string& out);

}  // namespace finlet
