/*
 * Null-tolerant helpers for narrow texts: a bounded copy, a file check, a search without regard to
 * case, and the replacement of an owned heap text. They share no state. Bytes are taken as code
 * page 1252 both when a path is widened and when case is folded.
 */
#include "model/StringUtils.h"

#include <cstring>
#include <string>

#include "platform/kernel.h"

void SafeCopy(char* destination, const char* source, std::size_t size) {
  if (destination == nullptr || size == 0) return;
  // Stays 0 for a null source; the loop stops at size - 1, so a size of 33 takes at most 32
  // characters.
  std::size_t length = 0;
  if (source != nullptr) {
    while (length + 1 < size && source[length] != '\0') ++length;
    std::memcpy(destination, source, length);
  }
  destination[length] = '\0';
}

bool FileExists(const char* path) {
  if (path == nullptr) return false;
  try {
    const std::u16string wide = platform::Ansi1252ToUtf16(path);
    return GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool ContainsNoCase(const char* text, const char* part) {
  if (text == nullptr || part == nullptr) return false;
  const std::size_t textLength = std::strlen(text);
  const std::size_t partLength = std::strlen(part);
  if (partLength > textLength) return false;
  // An empty part is found at start 0, as no character has to agree.
  for (std::size_t start = 0; start + partLength <= textLength; ++start) {
    std::size_t i = 0;
    while (i < partLength &&
           platform::FoldCase1252(static_cast<unsigned char>(text[start + i])) ==
               platform::FoldCase1252(static_cast<unsigned char>(part[i])))
      ++i;
    if (i == partLength) return true;
  }
  return false;
}

char* ReplaceString(char** target, const char* text) {
  if (target == nullptr) return nullptr;
  const std::size_t length = text != nullptr ? std::strlen(text) : 0;
  // Copied before the old text is freed, so `text` may point into *target, and a throwing new
  // leaves *target as it was.
  char* copy = new char[length + 1];
  if (length > 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  delete[] *target;
  *target = copy;
  return copy;
}
