/*
 * Clears leftovers in two steps: a wildcard search finds candidates, then IsLeftoverName checks
 * the exact form, because the wildcard also matches names such as tmpreport.tmp. Ownership is
 * tested last, just before the delete.
 */
#include "shell/KVTempLeftovers.h"

#include "platform/kernel.h"

namespace {

constexpr char16_t kPrefix[] = u"tmp";
constexpr char16_t kSuffix[] = u".tmp";
constexpr std::size_t kPrefixChars = 3;
constexpr std::size_t kSuffixChars = 4;
constexpr std::size_t kMostDigits = 4;

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }

}  // namespace

bool KVTempLeftovers::IsLeftoverName(const std::u16string& name) {
  // Lengths 8 (tmp1.tmp) to 11 (tmpFFFF.tmp) pass, which leaves at least one digit for front()
  // below.
  if (name.size() <= kPrefixChars + kSuffixChars || name.size() > kPrefixChars + kMostDigits + kSuffixChars)
    return false;
  if (name.compare(0, kPrefixChars, kPrefix) != 0 || name.compare(name.size() - kSuffixChars, kSuffixChars, kSuffix) != 0)
    return false;
  const std::u16string digits = name.substr(kPrefixChars, name.size() - kPrefixChars - kSuffixChars);
  if (digits.front() == u'0') return false;  // the number is written without leading zeros
  for (char16_t c : digits)
    if (!IsHexDigit(c)) return false;
  return true;
}

int KVTempLeftovers::RemoveOwn() {
  WCHAR folder[MAX_PATH] = {};
  const DWORD length = GetTempPathW(MAX_PATH, folder);
  // A result of MAX_PATH or more is the size needed, not the length of a path written.
  if (length == 0 || length >= MAX_PATH) return 0;
  const std::u16string temp(folder, length);
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileW((temp + kPrefix + u"*" + kSuffix).c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    const std::u16string name(found.cFileName);
    // In a do-while, continue goes to the FindNextFileW condition, so a skipped entry still moves
    // the search on.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !IsLeftoverName(name)) continue;
    const std::u16string path = temp + name;
    if (platform::IsOwnFile(path) && DeleteFileW(path.c_str())) ++removed;
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return removed;
}
