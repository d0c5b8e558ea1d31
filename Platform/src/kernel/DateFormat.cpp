// GetDateFormatW / GetTimeFormatW for the fixed en-US locale.
#include <string>
#include <vector>

#include "Calendar.h"
#include "platform/kernel.h"

using namespace platform::detail;

namespace {

// Index 0 is Sunday, to match the day number that DatePart receives. The three-letter forms are
// cut from the front of these names, as they are for the months.
constexpr const char16_t* kDayNames[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                          u"Thursday", u"Friday", u"Saturday"};
constexpr const char16_t* kMonthNames[12] = {u"January", u"February", u"March",     u"April",
                                             u"May",     u"June",     u"July",      u"August",
                                             u"September", u"October", u"November", u"December"};

// One element of a picture: a run of one picture letter, or literal text.
struct Token {
  char16_t letter;  // 0 for literal text
  // The length of the run, which selects the form: d, dd, ddd and dddd all differ. It is 0 for
  // literal text.
  int count;
  std::u16string text;
};

// `letters` names the picture letters that count for this caller; any other character is literal,
// so an h in a date picture is copied as it stands. Case matters: M is the month, m the minute.
std::vector<Token> Tokenize(const char16_t* picture, const std::u16string& letters) {
  std::vector<Token> tokens;
  // Neighbouring literal characters share one token, quoted or not, so WithoutSuppressed can drop
  // a whole separator by removing one token.
  auto literal = [&](char16_t c) {
    if (tokens.empty() || tokens.back().letter != 0) tokens.push_back(Token{0, 0, u""});
    tokens.back().text.push_back(c);
  };
  for (const char16_t* p = picture; *p;) {
    if (*p == u'\'') {
      ++p;
      if (*p == u'\'') {  // '' is a quote
        literal(*p++);
        continue;
      }
      // Runs to the closing quote, or to the end of the picture if there is none. A doubled quote
      // inside stands for one: in ', ''y''' the pairs around y give quotes, the last one closes,
      // and the text is , 'y'.
      for (; *p; ++p) {
        if (*p == u'\'') {
          if (p[1] != u'\'') {
            ++p;
            break;
          }
          ++p;
        }
        literal(*p);
      }
      continue;
    }
    if (letters.find(*p) != std::u16string::npos) {
      char16_t letter = *p;
      int count = 0;
      while (*p == letter) ++p, ++count;
      tokens.push_back(Token{letter, count, u""});
      continue;
    }
    literal(*p++);
  }
  return tokens;
}

// Pads with zeros but never cuts: 5 with two digits gives 05, and 2024 with one gives 2024.
std::u16string Number(int value, int minimumDigits) {
  std::u16string digits;
  for (char c : std::to_string(value)) digits.push_back(static_cast<char16_t>(c));
  while (static_cast<int>(digits.size()) < minimumDigits) digits.insert(digits.begin(), u'0');
  return digits;
}

std::u16string DatePart(const Token& token, const SYSTEMTIME& date, int dayOfWeek) {
  switch (token.letter) {
    case u'd':
      if (token.count <= 2) return Number(date.wDay, token.count);
      if (token.count == 3) return std::u16string(kDayNames[dayOfWeek]).substr(0, 3);
      return kDayNames[dayOfWeek];
    case u'M':
      if (token.count <= 2) return Number(date.wMonth, token.count);
      if (token.count == 3) return std::u16string(kMonthNames[date.wMonth - 1]).substr(0, 3);
      return kMonthNames[date.wMonth - 1];
    case u'y':
      // For 2005 the remainder is 5, so y gives 5 and yy gives 05. Longer runs give the full year
      // without padding.
      if (token.count <= 2) return Number(date.wYear % 100, token.count);
      return Number(date.wYear, 1);
    case u'g':
      return u"A.D.";
    default:
      return token.text;
  }
}

std::u16string TimePart(const Token& token, const SYSTEMTIME& time, bool force24) {
  // Hours 0 and 12 both leave 0 and are shown as 12; hour 13 becomes 1.
  int hour12 = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
  switch (token.letter) {
    case u'h': return Number(force24 ? time.wHour : hour12, token.count >= 2 ? 2 : 1);
    case u'H': return Number(time.wHour, token.count >= 2 ? 2 : 1);
    case u'm': return Number(time.wMinute, token.count >= 2 ? 2 : 1);
    case u's': return Number(time.wSecond, token.count >= 2 ? 2 : 1);
    case u't': {
      std::u16string marker = time.wHour < 12 ? u"AM" : u"PM";
      return token.count == 1 ? marker.substr(0, 1) : marker;
    }
    default: return token.text;
  }
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Copies the text and its NUL; returns the characters written, or the size
// needed when outChars is 0.
int Deliver(const std::u16string& text, LPWSTR out, int outChars) {
  int needed = static_cast<int>(text.size()) + 1;
  if (outChars == 0) return needed;
  // Tested before anything is copied, so a buffer that is too small is left untouched.
  if (outChars < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
  text.copy(out, text.size());
  out[text.size()] = 0;
  return needed;
}

// The date fields are not looked at, so a caller may fill in the time alone.
bool ValidTime(const SYSTEMTIME& t) {
  return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

// Drops the elements the flags leave out, with the text that leads up to
// each of them ("h:mm:ss tt" without seconds is "h:mm tt").
std::vector<Token> WithoutSuppressed(const std::vector<Token>& tokens, DWORD flags) {
  auto suppressed = [flags](char16_t letter) {
    if (letter == u's') return (flags & (TIME_NOSECONDS | TIME_NOMINUTESORSECONDS)) != 0;
    if (letter == u'm') return (flags & TIME_NOMINUTESORSECONDS) != 0;
    if (letter == u't') return (flags & TIME_NOTIMEMARKER) != 0;
    return false;
  };
  std::vector<Token> kept;
  for (const Token& token : tokens) {
    if (token.letter != 0 && suppressed(token.letter)) {
      // A separator that is the first token kept stays, as it does not follow any element. With
      // TIME_NOMINUTESORSECONDS, "h:mm:ss tt" loses one colon with mm and the other with ss,
      // leaving "h tt".
      if (!kept.empty() && kept.back().letter == 0 && kept.size() > 1) kept.pop_back();
      continue;
    }
    kept.push_back(token);
  }
  return kept;
}

}  // namespace

int GetDateFormatW(LCID, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR out,
                   int outChars) {
  if (outChars < 0 || (!out && outChars > 0)) return Fail(ERROR_INVALID_PARAMETER);
  DWORD kind = flags & (DATE_SHORTDATE | DATE_LONGDATE);
  // The two forms exclude each other, and a caller's own picture excludes both.
  if (kind == (DATE_SHORTDATE | DATE_LONGDATE) || (format && kind)) return Fail(ERROR_INVALID_FLAGS);
  SYSTEMTIME day;
  if (date) {
    day = *date;
    // Only the date counts here, so whatever the caller left in the time fields cannot affect the
    // check below.
    day.wHour = day.wMinute = day.wSecond = day.wMilliseconds = 0;
    if (!IsValidSystemTime(day)) return Fail(ERROR_INVALID_PARAMETER);
  } else {
    GetLocalTime(&day);
  }
  const char16_t* picture = format ? format : kind == DATE_LONGDATE ? u"dddd, MMMM dd, yyyy" : u"M/d/yyyy";
  // The day's name follows from this result, not from the wDayOfWeek the caller passed.
  int dayOfWeek = platform::DayOfWeek(day.wYear, day.wMonth, day.wDay);
  std::u16string text;
  for (const Token& token : Tokenize(picture, u"dMyg")) text += DatePart(token, day, dayOfWeek);
  return Deliver(text, out, outChars);
}

int GetTimeFormatW(LCID, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR out,
                   int outChars) {
  if (outChars < 0 || (!out && outChars > 0)) return Fail(ERROR_INVALID_PARAMETER);
  SYSTEMTIME now;
  if (time) {
    now = *time;
    if (!ValidTime(now)) return Fail(ERROR_INVALID_PARAMETER);
  } else {
    GetLocalTime(&now);
  }
  // The flags act on a caller's own picture as well as on the default one.
  std::vector<Token> tokens = WithoutSuppressed(Tokenize(format ? format : u"h:mm:ss tt", u"hHmst"), flags);
  std::u16string text;
  bool force24 = (flags & TIME_FORCE24HOURFORMAT) != 0;
  for (const Token& token : tokens) text += TimePart(token, now, force24);
  return Deliver(text, out, outChars);
}
