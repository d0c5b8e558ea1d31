#include "datetime/OfxDateTimeReader.h"

namespace finlet {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

char OfxDateTimeReader::Peek() {
  while (*cursor_ == ' ') ++cursor_;
  return *cursor_;
}

char OfxDateTimeReader::Next() {
  const char c = Peek();
  if (c != '\0') ++cursor_;
  return c;
}

bool OfxDateTimeReader::ReadNumber(int digits, std::uint16_t& value) {
  value = 0;
  for (int i = 0; i < digits; ++i) {
    const char c = Next();
    if (!IsDigit(c)) return false;
    value = static_cast<std::uint16_t>(value * 10 + (c - '0'));
  }
  return true;
}

bool OfxDateTimeReader::Read() {
  if (cursor_ == nullptr) return false;
  if (!ReadNumber(4, fields_.year) || !ReadNumber(2, fields_.month) ||
      !ReadNumber(2, fields_.day)) {
    return false;
  }
  if (AtEnd()) return true;
  if (Peek() == '[') return ReadZone();
  if (!IsDigit(Peek())) return false;
  return ReadTime();
}

bool OfxDateTimeReader::ReadTime() {
  if (!ReadNumber(2, fields_.hour) || !ReadNumber(2, fields_.minute) ||
      !ReadNumber(2, fields_.second)) {
    return false;
  }
  if (AtEnd()) return true;
  if (Peek() == '.') return ReadFraction();
  return Peek() == '[' && ReadZone();
}

bool OfxDateTimeReader::ReadFraction() {
  Next();
  std::uint16_t ignored = 0;
  if (!ReadNumber(3, ignored)) return false;
  if (AtEnd()) return true;
  return Peek() == '[' && ReadZone();
}

// "[" sign? digit digit? then "]", ":" or "." (or complete after two digits).
// A leading "+" is a valid sign in OFX zones and is accepted.
bool OfxDateTimeReader::ReadZone() {
  Next();
  bool negative = false;
  char c = Peek();
  if (c == '-' || c == '+') {
    negative = c == '-';
    Next();
  }
  int hours = 0;
  int digits = 0;
  while (digits < 2 && IsDigit(Peek())) {
    hours = hours * 10 + (Next() - '0');
    ++digits;
  }
  if (digits == 0) return false;
  if (digits == 1) {
    c = Peek();
    if (c != ']' && c != ':' && c != '.') return false;
  }
  hasZone_ = true;
  zoneHours_ = negative ? -hours : hours;
  return true;
}

}  // namespace finlet
