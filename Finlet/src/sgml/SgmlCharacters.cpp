/*
 * Converts UTF-8 text or a single code point to code page 1252, going through UTF-16 in both
 * cases.
 */
#include "sgml/SgmlCharacters.h"

#include <vector>

#include "platform/kernel.h"

namespace finlet {
namespace {

constexpr char kMissing[] = "?";

void AppendWideAs1252(const WCHAR* wide, int count, std::string& out) {
  // The first call only measures, so that the output grows by exactly the bytes needed.
  const int bytes = WideCharToMultiByte(CP_1252, 0, wide, count, nullptr, 0, kMissing, nullptr);
  if (bytes <= 0) return;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(bytes));
  WideCharToMultiByte(CP_1252, 0, wide, count, out.data() + at, bytes, kMissing, nullptr);
}

}  // namespace

bool AppendUtf8As1252(const char* text, std::size_t length, std::string& out) {
  // MultiByteToWideChar fails on a zero length, which would make empty text look invalid.
  if (length == 0) return true;
  const int bytes = static_cast<int>(length);
  // With MB_ERR_INVALID_CHARS, malformed input gives 0 instead of replacement characters.
  const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, bytes, nullptr, 0);
  if (count <= 0) return false;
  std::vector<WCHAR> wide(static_cast<std::size_t>(count));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, bytes, wide.data(), count);
  AppendWideAs1252(wide.data(), count, out);
  return true;
}

bool AppendCharacterAs1252(unsigned long codePoint, std::string& out) {
  if (codePoint == 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return false;
  }
  WCHAR wide[2];
  int count = 1;
  if (codePoint < 0x10000) {
    wide[0] = static_cast<WCHAR>(codePoint);
  } else {
    // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and
    // lower bits 0x200 give 0xDE00.
    const unsigned long above = codePoint - 0x10000;
    wide[0] = static_cast<WCHAR>(0xD800 + (above >> 10));
    wide[1] = static_cast<WCHAR>(0xDC00 + (above & 0x3FF));
    count = 2;
  }
  AppendWideAs1252(wide, count, out);
  return true;
}

}  // namespace finlet
