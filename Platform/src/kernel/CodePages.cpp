// MultiByteToWideChar / WideCharToMultiByte for Windows-1252 and UTF-8.
#include <cstring>
#include <string>

#include "CodePage1252.h"
#include "SecureWipe.h"
#include "platform/kernel.h"

namespace platform::detail {
namespace {
// 0x80-0x9F of Windows-1252.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

// Outside 0x80-0x9F a 1252 byte equals its Unicode value, so only that range needs the table.
char16_t Decode1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// The reverse of Decode1252. U+20AC is found at index 0 and gives 0x80, while U+0080 is neither in
// the direct ranges nor in the table and gives -1.
int Encode1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == c) return 0x80 + i;
  return -1;
}

}  // namespace platform::detail

namespace {

using platform::detail::Decode1252;
using platform::detail::Encode1252;

constexpr char16_t kReplacement = 0xFFFD;

bool IsUtf8(UINT codePage) { return codePage == CP_UTF8; }
// The system's ANSI code page is always taken to be 1252 here.
bool Is1252(UINT codePage) { return codePage == CP_ACP || codePage == CP_1252; }

// The bounds can be narrowed for the byte after a lead byte, where some values would form an
// invalid character.
bool IsContinuation(unsigned char b, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return b >= low && b <= high;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // For U+1F600 the rest is 0xF600: the upper ten bits 0x3D give 0xD83D, the lower ten 0x200
    // give 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Decodes UTF-8; each maximal invalid subpart becomes one U+FFFD. Returns
// false when anything was invalid.
bool DecodeUtf8(const unsigned char* p, size_t n, std::u16string& out) {
  bool valid = true;
  size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int extra;
    unsigned char low = 0x80, high = 0xBF;
    char32_t cp;
    // 0xC0 and 0xC1 are left out, as they could only begin overlong forms of ASCII characters.
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, cp = b & 0x0F;
      // A lower second byte would be an overlong form of a character below U+0800.
      if (b == 0xE0) low = 0xA0;
      // A higher second byte would encode a surrogate, U+D800 to U+DFFF.
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, cp = b & 0x07;
      // A lower second byte would be an overlong form of a character below U+10000.
      if (b == 0xF0) low = 0x90;
      // A higher second byte would pass U+10FFFF, the last code point.
      if (b == 0xF4) high = 0x8F;
    } else {
      // A byte that can start no sequence, such as a stray continuation byte or 0xFF, is replaced
      // on its own.
      out.push_back(kReplacement);
      valid = false;
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool complete = true;
    for (int k = 0; k < extra; ++k, ++j) {
      // The end of the input counts as a failed continuation, so a sequence cut off there is
      // replaced as well.
      bool ok = j < n && (k == 0 ? IsContinuation(p[j], low, high) : IsContinuation(p[j]));
      if (!ok) {
        complete = false;
        break;
      }
      cp = (cp << 6) | (p[j] & 0x3F);
    }
    if (complete) {
      AppendCodePoint(out, cp);
    } else {
      out.push_back(kReplacement);
      valid = false;
    }
    // After a broken sequence j is at the byte that did not fit, which is then read as a new
    // start: E2 82 41 gives U+FFFD and "A".
    i = j;
  }
  return valid;
}

// Picks the shortest form for the code point; U+20AC takes three bytes, E2 82 AC. Surrogates must
// be sorted out by the caller, since they would be encoded like other values.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Encodes UTF-16 as UTF-8; a lone surrogate becomes U+FFFD. Returns false
// when one was found.
bool EncodeUtf8(const char16_t* p, size_t n, std::string& out) {
  bool valid = true;
  for (size_t i = 0; i < n; ++i) {
    char16_t c = p[i];
    if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(p[i + 1])) {
      // Joins the ten bits of each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (p[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      AppendUtf8(out, kReplacement);
      valid = false;
    } else {
      AppendUtf8(out, c);
    }
  }
  return valid;
}

// Encodes UTF-16 as 1252; a character 1252 lacks (a surrogate pair counts as
// one) becomes `fallback`. Returns true when the fallback was used.
bool Encode1252Text(const char16_t* p, size_t n, char fallback, std::string& out) {
  bool usedFallback = false;
  for (size_t i = 0; i < n; ++i) {
    int b = Encode1252(p[i]);
    if (b >= 0) {
      out.push_back(static_cast<char>(b));
      continue;
    }
    // Steps over the low half, so that the pair yields one fallback character and not two.
    if (IsHighSurrogate(p[i]) && i + 1 < n && IsLowSurrogate(p[i + 1])) ++i;
    out.push_back(fallback);
    usedFallback = true;
  }
  return usedFallback;
}

template <class Char>
int CopyOut(const std::basic_string<Char>& text, Char* out, int outChars) {
  int needed = static_cast<int>(text.size());
  // An output size of 0 asks for the length needed; nothing is written and out may be null.
  if (outChars == 0) return needed;
  // A buffer that is too small is left untouched rather than filled in part.
  if (needed > outChars) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, text.data(), text.size() * sizeof(Char));
  return needed;
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// The converted text may be a password: its working copy is cleared
// whichever way the conversion ends. Reserved whole beforehand, it never
// moves to a block left behind uncleared.
template <class String>
class ClearedCopy {
 public:
  explicit ClearedCopy(size_t most) { text.reserve(most); }
  // Clears the whole capacity and the terminator's place, not just the current length. The member
  // is destroyed after this body, so its memory is still valid here.
  ~ClearedCopy() { platform::SecureWipe(text.data(), (text.capacity() + 1) * sizeof(text[0])); }
  ClearedCopy(const ClearedCopy&) = delete;
  ClearedCopy& operator=(const ClearedCopy&) = delete;

  String text;
};

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR out,
                        int outChars) {
  if (!text || bytes == 0 || bytes < -1 || outChars < 0 || (!out && outChars > 0))
    return Fail(ERROR_INVALID_PARAMETER);
  if (!IsUtf8(codePage) && !Is1252(codePage)) return Fail(ERROR_INVALID_PARAMETER);
  // With -1 the terminator is counted and converted too, so the output ends with one. With an
  // explicit length none is added.
  size_t n = bytes == -1 ? std::strlen(text) + 1 : static_cast<size_t>(bytes);
  auto p = reinterpret_cast<const unsigned char*>(text);
  ClearedCopy<std::u16string> wide(n);  // a byte makes at most one unit
  if (IsUtf8(codePage)) {
    // The decoding runs in either case; without the flag, invalid input is no error and the U+FFFD
    // replacements stay in the result.
    if (!DecodeUtf8(p, n, wide.text) && (flags & MB_ERR_INVALID_CHARS))
      return Fail(ERROR_NO_UNICODE_TRANSLATION);
  } else {
    for (size_t i = 0; i < n; ++i) wide.text.push_back(Decode1252(p[i]));
  }
  return CopyOut(wide.text, out, outChars);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int chars, LPSTR out,
                        int outBytes, LPCSTR defaultChar, BOOL* usedDefault) {
  if (!text || chars == 0 || chars < -1 || outBytes < 0 || (!out && outBytes > 0))
    return Fail(ERROR_INVALID_PARAMETER);
  if (!IsUtf8(codePage) && !Is1252(codePage)) return Fail(ERROR_INVALID_PARAMETER);
  // UTF-8 can encode every character, so a default character or a request to report its use is
  // refused.
  if (IsUtf8(codePage) && (defaultChar || usedDefault)) return Fail(ERROR_INVALID_PARAMETER);
  size_t n = chars == -1 ? std::char_traits<char16_t>::length(text) + 1 : static_cast<size_t>(chars);
  // A surrogate pair takes four bytes for two units, and a lone surrogate becomes U+FFFD, which
  // takes three.
  ClearedCopy<std::string> narrow(3 * n);  // a unit makes at most three bytes
  if (IsUtf8(codePage)) {
    if (!EncodeUtf8(text, n, narrow.text) && (flags & WC_ERR_INVALID_CHARS))
      return Fail(ERROR_NO_UNICODE_TRANSLATION);
  } else {
    // Only the first byte of defaultChar is used.
    bool used = Encode1252Text(text, n, defaultChar ? defaultChar[0] : '?', narrow.text);
    // Set before the copy, so it is also filled in for a length query or when the buffer turns out
    // too small.
    if (usedDefault) *usedDefault = used ? TRUE : FALSE;
  }
  return CopyOut(narrow.text, out, outBytes);
}

namespace platform {

// Cannot report invalid input: each bad sequence just becomes U+FFFD. An empty string gives an
// empty string, unlike the API call above, which refuses a length of 0.
std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out);
  return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
  std::string out;
  EncodeUtf8(text.data(), text.size(), out);
  return out;
}

// Each byte gives exactly one unit, so the result has the length of the input and no byte can
// fail.
std::u16string Ansi1252ToUtf16(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(detail::Decode1252(static_cast<unsigned char>(c)));
  return out;
}

// Loses what 1252 lacks: each such character, or surrogate pair, becomes one "?", and the caller
// is not told.
std::string Utf16ToAnsi1252(const std::u16string& text) {
  std::string out;
  Encode1252Text(text.data(), text.size(), '?', out);
  return out;
}

}  // namespace platform
