/*
 * Each text hashes to one slot, which holds the text last read there; another text landing on it
 * replaces it and is read anew when it returns.
 */
#include "DownloadDates.h"

#include <cstring>
#include <functional>
#include <string_view>

#include "finlet/CFinlet.h"

std::uint32_t DownloadDates::Of(const char* text) {
  if (text == nullptr) return CFinlet::OfxDateTimeToPalmDateTime(text);
  const std::size_t length = strnlen(text, kLongestKept + 1);
  if (length > kLongestKept) return CFinlet::OfxDateTimeToPalmDateTime(text);
  const std::string_view key(text, length);
  Entry& entry = m_entries[std::hash<std::string_view>()(key) % kEntries];
  // Without `used`, an empty text would match a slot never filled, whose length is also 0.
  if (entry.used && entry.length == length && std::memcmp(entry.text, text, length) == 0) return entry.date;
  entry.date = CFinlet::OfxDateTimeToPalmDateTime(text);
  std::memcpy(entry.text, text, length);
  entry.length = static_cast<std::uint8_t>(length);
  entry.used = true;
  return entry.date;
}
