// The Windows-1252 character table, shared by the code-page conversions and
// the case-fold routines.
#pragma once

namespace platform::detail {

// The UTF-16 character of a 1252 byte. Every byte maps; the five bytes
// without a glyph (0x81 0x8D 0x8F 0x90 0x9D) map to the C1 controls.
char16_t Decode1252(unsigned char byte);
// The 1252 byte of a UTF-16 character, or -1 when 1252 has none.
int Encode1252(char16_t c);

}  // namespace platform::detail
