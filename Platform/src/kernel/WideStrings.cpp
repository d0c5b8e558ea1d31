// Wide-string helpers and the case fold used by every name comparison that
// ignores case.
#include <cstdint>

#include "CodePage1252.h"
#include "platform/kernel.h"

namespace {

// Lower-case letters whose capital lies 0x20 below. 0xF7 is the division sign; 0xFF is left out
// because its capital is outside Latin-1.
bool FoldsInLatin1(unsigned c) { return c >= 0xE0 && c <= 0xFE && c != 0xF7; }
bool LowersInLatin1(unsigned c) { return c >= 0xC0 && c <= 0xDE && c != 0xD7; }

// Undoes FoldCaseWide: the switch holds the four pairs that are not 0x20 apart.
char16_t LowerWide(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c + 0x20;
  if (LowersInLatin1(c)) return c + 0x20;
  switch (c) {
    case 0x0160: return 0x0161;
    case 0x0152: return 0x0153;
    case 0x017D: return 0x017E;
    case 0x0178: return 0x00FF;
    default: return c;
  }
}

// Order of wide characters: the 1252 byte value for characters 1252 has, so
// that wide and narrow texts sort alike, and after those by code unit.
unsigned SortKey(char16_t c) {
  int b = platform::detail::Encode1252(c);
  // The offset puts characters without a 1252 byte after all that have one: U+4E2D gets 0x4F2D.
  return b >= 0 ? static_cast<unsigned>(b) : 0x100u + c;
}

// Null counts as empty text. The key must give the NUL a value no other character shares, since
// equal keys at the end of a are taken to mean that b has ended too.
template <class Key>
int CompareWide(LPCWSTR a, LPCWSTR b, Key key) {
  if (!a) a = u"";
  if (!b) b = u"";
  for (;; ++a, ++b) {
    unsigned ka = key(*a), kb = key(*b);
    if (ka != kb) return ka < kb ? -1 : 1;
    if (*a == 0) return 0;
  }
}

// A value below 0x10000 is a character, not an address. Null falls here as well, so MapCase
// returns it without reading memory.
bool IsSingleCharacter(const WCHAR* text) {
  return (reinterpret_cast<std::uintptr_t>(text) >> 16) == 0;
}

template <class Map>
WCHAR* MapCase(WCHAR* text, Map map) {
  if (IsSingleCharacter(text)) {
    auto c = static_cast<char16_t>(reinterpret_cast<std::uintptr_t>(text));
    return reinterpret_cast<WCHAR*>(static_cast<std::uintptr_t>(map(c)));
  }
  // Changes the caller's text in place, so it must be writable; its length stays the same.
  for (WCHAR* p = text; *p; ++p) *p = map(*p);
  return text;
}

}  // namespace

namespace platform {

unsigned char FoldCase1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (FoldsInLatin1(c)) return c - 0x20;
  switch (c) {
    case 0x9A: return 0x8A;  // s caron
    case 0x9C: return 0x8C;  // oe
    case 0x9E: return 0x8E;  // z caron
    case 0xFF: return 0x9F;  // y diaeresis
    default: return c;
  }
}

int CompareNoCase1252(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  for (;; ++a, ++b) {
    // Without the cast, bytes from 0x80 up could be negative and sort before ASCII.
    int fa = FoldCase1252(static_cast<unsigned char>(*a));
    int fb = FoldCase1252(static_cast<unsigned char>(*b));
    if (fa != fb) return fa - fb;
    if (*a == 0) return 0;
  }
}

char16_t FoldCaseWide(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - 0x20;
  if (FoldsInLatin1(c)) return c - 0x20;
  switch (c) {
    case 0x0161: return 0x0160;
    case 0x0153: return 0x0152;
    case 0x017E: return 0x017D;
    case 0x00FF: return 0x0178;
    default: return c;
  }
}

int CompareNoCaseWide(const char16_t* a, const char16_t* b) {
  // Folding comes before the key, so U+00FF becomes U+0178 and sorts as byte 0x9F, just as in the
  // narrow comparison.
  return CompareWide(a, b, [](char16_t c) { return SortKey(FoldCaseWide(c)); });
}

}  // namespace platform

int lstrlenW(LPCWSTR text) {
  if (!text) return 0;
  int n = 0;
  while (text[n]) ++n;
  return n;
}

LPWSTR lstrcpyW(LPWSTR to, LPCWSTR from) {
  if (!to) return nullptr;
  LPWSTR p = to;
  if (from)
    while ((*p = *from++) != 0) ++p;
  else
    *p = 0;
  return to;
}

LPWSTR lstrcpynW(LPWSTR to, LPCWSTR from, int maxChars) {
  // With no room even for a NUL, the buffer is left untouched.
  if (!to || maxChars <= 0) return to;
  int i = 0;
  if (from)
    for (; i < maxChars - 1 && from[i]; ++i) to[i] = from[i];
  to[i] = 0;
  return to;
}

LPWSTR lstrcatW(LPWSTR to, LPCWSTR from) {
  if (!to) return nullptr;
  // The copy starts on the old NUL, so a null source leaves the text as it was. The caller must
  // provide room for both texts.
  lstrcpyW(to + lstrlenW(to), from);
  return to;
}

int lstrcmpW(LPCWSTR a, LPCWSTR b) { return CompareWide(a, b, SortKey); }

int lstrcmpiW(LPCWSTR a, LPCWSTR b) { return platform::CompareNoCaseWide(a, b); }

WCHAR* CharUpperW(WCHAR* text) { return MapCase(text, platform::FoldCaseWide); }

WCHAR* CharLowerW(WCHAR* text) { return MapCase(text, LowerWide); }
