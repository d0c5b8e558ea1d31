// printf-style formatting of wide text (wsprintfW and relatives).
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "CodePage1252.h"
#include "platform/kernel.h"

namespace {

// wsprintfW's buffer holds at most this many characters, the NUL included.
constexpr size_t kWsprintfLimit = 1024;

// Selects how an argument is fetched. For numbers Default and Long both read an int; Long matters
// only to %C and %S.
enum class Size { Default, Short, Long, LongLong, Pointer, LongDouble };

// One parsed conversion. A precision of -1 means none was given, which differs from 0: for the
// value 0, "%d" prints 0 and "%.0d" prints nothing.
struct Spec {
  bool left = false, plus = false, space = false, alternate = false, zero = false;
  int width = 0;
  int precision = -1;
  Size size = Size::Default;
  char16_t conversion = 0;
};

// Walks the format once while p_ and args_ move forward together: each conversion must take
// exactly its own arguments, in format order, or the later ones are misread. An object serves one
// Run, since nothing rewinds them.
class WideFormatter {
 public:
  WideFormatter(LPCWSTR format, va_list* args) : p_(format), args_(args) {}

  std::u16string Run() {
    if (!p_) return out_;
    while (*p_) {
      if (*p_ != u'%') {
        out_.push_back(*p_++);
        continue;
      }
      ++p_;
      if (*p_ == 0) break;
      Spec spec = ParseSpec();
      Convert(spec);
    }
    return out_;
  }

 private:
  Spec ParseSpec() {
    Spec s;
    // Flags may come in any order and repeat. A 0 met here is a flag, so "%05d" gives zero fill
    // and width 5.
    for (;; ++p_) {
      if (*p_ == u'-') s.left = true;
      else if (*p_ == u'+') s.plus = true;
      else if (*p_ == u' ') s.space = true;
      else if (*p_ == u'#') s.alternate = true;
      else if (*p_ == u'0') s.zero = true;
      else break;
    }
    if (*p_ == u'*') {
      ++p_;
      s.width = va_arg(*args_, int);
      // A negative width argument asks for left alignment: -4 with the value 9 gives "9   ".
      if (s.width < 0) s.left = true, s.width = -s.width;
    } else {
      s.width = ReadNumber();
    }
    if (*p_ == u'.') {
      ++p_;
      if (*p_ == u'*') {
        ++p_;
        s.precision = va_arg(*args_, int);
        if (s.precision < 0) s.precision = -1;
      } else {
        // A dot without digits gives precision 0, not -1.
        s.precision = ReadNumber();
      }
    }
    s.size = ReadSize();
    // The terminator is not stepped over, so Run's loop still finds it and stops.
    s.conversion = *p_ ? *p_++ : 0;
    return s;
  }

  int ReadNumber() {
    int n = 0;
    while (*p_ >= u'0' && *p_ <= u'9') n = n * 10 + (*p_++ - u'0');
    return n;
  }

  bool Match(const char16_t* text) {
    size_t n = std::char_traits<char16_t>::length(text);
    if (std::char_traits<char16_t>::compare(p_, text, n) != 0) return false;
    p_ += n;
    return true;
  }

  // "l" is 32 bits as on the device, where long is 32 bits.
  Size ReadSize() {
    // Longer prefixes are tried before their own beginnings: were "I" matched first, "%I64d" would
    // leave the 6 as its conversion.
    if (Match(u"I64") || Match(u"ll")) return Size::LongLong;
    if (Match(u"I32")) return Size::Default;
    if (Match(u"I") || Match(u"z") || Match(u"t") || Match(u"j")) return Size::Pointer;
    if (Match(u"hh") || Match(u"h")) return Size::Short;
    if (Match(u"l") || Match(u"w")) return Size::Long;
    if (Match(u"L")) return Size::LongDouble;
    return Size::Default;
  }

  void Convert(const Spec& s) {
    switch (s.conversion) {
      case u'%': out_.push_back(u'%'); break;
      case u'd':
      case u'i': Signed(s); break;
      case u'u':
      case u'x':
      case u'X':
      case u'o': Unsigned(s, ReadUnsigned(s.size)); break;
      case u'p': Pointer(s); break;
      // %c and %s are wide unless h is given; %C and %S are narrow unless l or w is given.
      case u'c': Character(s, s.size != Size::Short); break;
      case u'C': Character(s, s.size == Size::Long); break;
      case u's': String(s, s.size != Size::Short); break;
      case u'S': String(s, s.size == Size::Long); break;
      case u'f':
      case u'F':
      case u'e':
      case u'E':
      case u'g':
      case u'G':
      case u'a':
      case u'A': Floating(s); break;
      // The argument is still taken, so that the conversions after it read their own.
      case u'n': va_arg(*args_, void*); break;  // never writes through the pointer
      case 0: break;
      default: out_.push_back(s.conversion); break;
    }
  }

  std::int64_t ReadSigned(Size size) {
    if (size == Size::LongLong) return va_arg(*args_, long long);
    if (size == Size::Pointer) return va_arg(*args_, std::intptr_t);
    // A short arrives promoted to int, so it is read as an int and cut afterwards: 70000 with h
    // becomes 70000 - 65536 = 4464.
    int v = va_arg(*args_, int);
    return size == Size::Short ? static_cast<short>(v) : v;
  }

  std::uint64_t ReadUnsigned(Size size) {
    if (size == Size::LongLong) return va_arg(*args_, unsigned long long);
    if (size == Size::Pointer) return va_arg(*args_, std::uintptr_t);
    // Read as unsigned before widening, so -1 under %x gives ffffffff and not sixteen digits.
    unsigned v = va_arg(*args_, unsigned);
    return size == Size::Short ? static_cast<unsigned short>(v) : v;
  }

  void Signed(const Spec& s) {
    std::int64_t v = ReadSigned(s.size);
    // Negating in unsigned arithmetic covers the lowest value too: INT64_MIN gives
    // 9223372036854775808, which int64_t cannot hold.
    std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::u16string sign = v < 0 ? u"-" : s.plus ? u"+" : s.space ? u" " : u"";
    Number(s, sign, Digits(magnitude, 10, false, s.precision));
  }

  void Unsigned(const Spec& s, std::uint64_t v) {
    unsigned base = s.conversion == u'o' ? 8 : (s.conversion == u'u' ? 10 : 16);
    std::u16string digits = Digits(v, base, s.conversion == u'X', s.precision);
    std::u16string prefix;
    if (s.alternate && v != 0) {
      if (s.conversion == u'x') prefix = u"0x";
      if (s.conversion == u'X') prefix = u"0X";
      // The octal prefix is left out when the precision has already put a zero in front: 8 prints
      // as 010 under both "%#o" and "%#.3o".
      if (s.conversion == u'o' && digits[0] != u'0') prefix = u"0";
    }
    Number(s, prefix, digits);
  }

  void Pointer(const Spec& s) {
    auto v = reinterpret_cast<std::uintptr_t>(va_arg(*args_, void*));
    Spec hex = s;
    hex.conversion = u'X';
    // Fills the number to the full pointer width, 16 digits for 8-byte pointers. Having a
    // precision also turns zero fill off in Number.
    hex.precision = static_cast<int>(sizeof(void*) * 2);
    Unsigned(hex, v);
  }

  static std::u16string Digits(std::uint64_t v, unsigned base, bool upper, int precision) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string digits;
    // Zero leaves this loop with no digits; the minimum below then supplies one, or none when the
    // precision is 0.
    while (v) {
      digits.insert(digits.begin(), static_cast<char16_t>(set[v % base]));
      v /= base;
    }
    int minimum = precision < 0 ? 1 : precision;
    while (static_cast<int>(digits.size()) < minimum) digits.insert(digits.begin(), u'0');
    return digits;
  }

  // Pads sign/prefix + digits to the width; zeros go between the two.
  void Number(const Spec& s, const std::u16string& prefix, const std::u16string& digits) {
    int length = static_cast<int>(prefix.size() + digits.size());
    int pad = s.width > length ? s.width - length : 0;
    // Left alignment overrides the zero flag, and so does a precision: "%06.3d" of 7 gives "
    // 007".
    if (s.left) {
      out_ += prefix + digits;
      out_.append(pad, u' ');
    } else if (s.zero && s.precision < 0) {
      // For -42 in "%05d" the length is 3, so two zeros follow the sign: "-0042".
      out_ += prefix;
      out_.append(pad, u'0');
      out_ += digits;
    } else {
      out_.append(pad, u' ');
      out_ += prefix + digits;
    }
  }

  void Padded(const Spec& s, const std::u16string& text) {
    int pad = s.width > static_cast<int>(text.size()) ? s.width - static_cast<int>(text.size()) : 0;
    if (!s.left) out_.append(pad, s.zero ? u'0' : u' ');
    out_ += text;
    if (s.left) out_.append(pad, u' ');
  }

  void Character(const Spec& s, bool wide) {
    int v = va_arg(*args_, int);
    char16_t c = wide ? static_cast<char16_t>(v)
                      : platform::detail::Decode1252(static_cast<unsigned char>(v));
    Padded(s, std::u16string(1, c));
  }

  void String(const Spec& s, bool wide) {
    std::u16string text;
    size_t limit = s.precision < 0 ? SIZE_MAX : static_cast<size_t>(s.precision);
    if (wide) {
      auto w = va_arg(*args_, const char16_t*);
      if (!w) w = u"(null)";
      // The limit is tested before the character is read, so a text cut by its precision need not
      // end in a NUL.
      for (size_t i = 0; i < limit && w[i]; ++i) text.push_back(w[i]);
    } else {
      auto n = va_arg(*args_, const char*);
      if (!n) n = "(null)";
      for (size_t i = 0; i < limit && n[i]; ++i)
        text.push_back(platform::detail::Decode1252(static_cast<unsigned char>(n[i])));
    }
    Padded(s, text);
  }

  void Floating(const Spec& s) {
    std::string spec = "%";
    if (s.left) spec += '-';
    if (s.plus) spec += '+';
    if (s.space) spec += ' ';
    if (s.alternate) spec += '#';
    if (s.zero) spec += '0';
    // A missing width is written as 0, which snprintf takes for the zero flag; without a width it
    // pads nothing.
    spec += std::to_string(s.width);
    if (s.precision >= 0) spec += "." + std::to_string(s.precision);
    char buffer[512];
    int n;
    if (s.size == Size::LongDouble) {
      spec += 'L';
      spec += static_cast<char>(s.conversion);
      n = std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(*args_, long double));
    } else {
      spec += static_cast<char>(s.conversion);
      n = std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(*args_, double));
    }
    if (n < 0) return;
    // n is the full length even when the buffer cut the text, so the loop also stops at 511
    // characters.
    for (int i = 0; i < n && i < static_cast<int>(sizeof buffer) - 1; ++i)
      out_.push_back(static_cast<unsigned char>(buffer[i]));
  }

  LPCWSTR p_;
  va_list* args_;
  std::u16string out_;
};

std::u16string Format(LPCWSTR format, va_list args) {
  va_list copy;
  // Where va_list is an array type, the parameter has decayed to a pointer and its address has the
  // wrong type; the local copy has the right one.
  va_copy(copy, args);
  std::u16string text = WideFormatter(format, &copy).Run();
  va_end(copy);
  return text;
}

// Stores at most capacity - 1 characters and a NUL; returns whether all fit.
bool Store(const std::u16string& text, LPWSTR out, size_t capacity) {
  if (!out || capacity == 0) return false;
  // One place is kept for the NUL: with capacity 6, "12345" fits, while "abc-99" is stored as
  // "abc-9" and reported as cut.
  size_t n = text.size() < capacity ? text.size() : capacity - 1;
  std::memcpy(out, text.data(), n * sizeof(char16_t));
  out[n] = 0;
  return n == text.size();
}

}  // namespace

int wvsprintfW(LPWSTR out, LPCWSTR format, va_list args) {
  std::u16string text = Format(format, args);
  Store(text, out, kWsprintfLimit);
  // Counted in the buffer because the text may be longer than what was stored: 2000 characters
  // give 1023.
  return out ? lstrlenW(out) : 0;
}

int wsprintfW(LPWSTR out, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintfW(out, format, args);
  va_end(args);
  return n;
}

int platform_vsnwprintf(LPWSTR out, size_t outChars, LPCWSTR format, va_list args) {
  std::u16string text = Format(format, args);
  // After a cut the buffer still holds the terminated beginning; with no buffer or no capacity
  // nothing is written.
  return Store(text, out, outChars) ? static_cast<int>(text.size()) : -1;
}

int platform_snwprintf(LPWSTR out, size_t outChars, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = platform_vsnwprintf(out, outChars, format, args);
  va_end(args);
  return n;
}
