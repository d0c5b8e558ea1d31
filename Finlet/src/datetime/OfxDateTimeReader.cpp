#include "datetime/OfxDateTimeReader.h"

namespace finlet {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int kSecondsPerHour = 3600;
// Digits of a fraction beyond these do not change a whole second.
constexpr int kFractionDigitsKept = 6;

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
  if (IsDigit(Peek())) return ReadTime();
  return ReadEndOrZone();
}

bool OfxDateTimeReader::ReadEndOrZone() {
  if (AtEnd()) return true;
  return Peek() == '[' && ReadZone();
}

// HHMM, then the seconds unless the text ends or a zone follows.
bool OfxDateTimeReader::ReadTime() {
  hasTime_ = true;
  if (!ReadNumber(2, fields_.hour) || !ReadNumber(2, fields_.minute)) return false;
  if (!IsDigit(Peek())) return ReadEndOrZone();
  if (!ReadNumber(2, fields_.second)) return false;
  if (Peek() == '.') return ReadFraction();
  return ReadEndOrZone();
}

// The fraction of a second is dropped; only whether it is zero is kept.
bool OfxDateTimeReader::ReadFraction() {
  Next();
  int digits = 0;
  for (; IsDigit(Peek()); ++digits) {
    if (Next() != '0') hasFraction_ = true;
  }
  return digits > 0 && ReadEndOrZone();
}

bool OfxDateTimeReader::ReadDecimalFraction(int unit, int& value) {
  long long numerator = 0;
  long long denominator = 1;
  int digits = 0;
  for (; IsDigit(Peek()); ++digits) {
    const char c = Next();
    if (digits < kFractionDigitsKept) {
      numerator = numerator * 10 + (c - '0');
      denominator *= 10;
    }
  }
  value = static_cast<int>((numerator * unit + denominator / 2) / denominator);
  return digits > 0;
}

// "[" sign? digit digit? ("." digits)? then "]" or ":" (or complete after two
// digits). A leading "+" is a valid sign in OFX zones and is accepted.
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
  int fraction = 0;
  if (Peek() == '.') {
    Next();
    if (!ReadDecimalFraction(kSecondsPerHour, fraction)) return false;
  } else if (digits == 1) {
    c = Peek();
    if (c != ']' && c != ':') return false;
  }
  const int seconds = hours * kSecondsPerHour + fraction;
  zoneSeconds_ = negative ? -seconds : seconds;
  return true;
}

}  // namespace finlet
