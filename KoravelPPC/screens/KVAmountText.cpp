/*
 * Converts amounts between 64-bit integers and text, and shortens displayed amounts that are too
 * wide. Read takes a field's text through Parse, which needs both IsAccepted, for length and
 * range, and IsAmountShaped, for the characters, before it stores a result. Read and Require
 * answer a refusal with the same message and then put the focus back in the field.
 */
#include "screens/KVAmountText.h"

#include <string>

#include "model/Amounts.h"
#include "resources/KoravelIds.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"
#include "screens/KVUserMessage.h"

namespace {

constexpr int kReadChars = 255;
constexpr std::size_t kMaxDecimals = 2;
constexpr std::size_t kMaxDigits = 19;

// An optional '-', digits with grouping commas, and at most two decimals
// after one '.'; the amount check alone reads other characters as the end.
bool IsAmountShaped(const std::u16string& text) {
  std::size_t at = text.starts_with(u'-') ? 1 : 0;
  bool digits = false;
  for (; at < text.size() && text[at] != u'.'; ++at) {
    if (text[at] >= u'0' && text[at] <= u'9')
      digits = true;
    else if (text[at] != u',')
      return false;
  }
  if (at == text.size()) return digits;
  // For "-1,234.5" the point is at index 6 of 8 characters, which leaves one decimal; "5." has
  // none and still passes.
  const std::size_t decimals = text.size() - at - 1;
  for (++at; at < text.size(); ++at) {
    if (text[at] < u'0' || text[at] > u'9') return false;
    digits = true;
  }
  return digits && decimals <= kMaxDecimals;
}

}  // namespace

std::u16string KVAmountText::Format(std::int64_t amount) {
  // The extra zeroed element ends the string even when FormatAmount fills kAmountTextSize
  // characters.
  char text[kAmountTextSize + 1] = {};
  return kv::Wide(FormatAmount(amount, text, kAmountPlain, '.'));
}

std::u16string KVAmountText::Display(std::int64_t amount, bool showDecimals,
                                     const std::u16string& prefix) {
  char buffer[kAmountTextSize + 1] = {};
  FormatAmount(amount, buffer, showDecimals ? kAmountPlain : kAmountNoDecimals, '.');
  std::u16string text = prefix.empty() ? std::u16string() : prefix + u' ';
  for (const char* c = buffer; *c; ++c) text += static_cast<char16_t>(*c);
  return text + u' ';
}

std::u16string KVAmountText::Abbreviate(HDC dc, const std::u16string& text, int width,
                                        bool withDecimals) {
  if (dc == nullptr) return {};
  if (KVTextExtent::Width(dc, text) <= width) return text;
  // Only the number itself is shortened, not the prefix before it.
  const std::size_t end = text.find_last_not_of(u' ');
  if (end == std::u16string::npos) return text;
  std::size_t start = text.find_last_of(u' ', end);
  start = start == std::u16string::npos ? 0 : start + 1;
  const std::u16string number = text.substr(start, end + 1 - start);
  const std::size_t n = number.size();
  // withDecimals must match how the text was made, or the point and decimals count as whole
  // digits. "X 12345.67 " has n = 8 and decimals = 3, so keep is 2 and the result is "X 12K": cut,
  // not rounded, and not measured again.
  const std::size_t decimals = withDecimals && n >= 3 && number[n - 3] == u'.' ? 3 : 0;
  if (n < decimals + 3 + 1) return text;
  const std::size_t keep = n - decimals - 3;  // whole digits before the last three
  // Shortening "-123" would leave "-K", with no digit.
  if (keep == 1 && number[0] == u'-') return text;
  return text.substr(0, start) + number.substr(0, keep) + u"K";
}

bool KVAmountText::IsAccepted(const std::u16string& text) {
  // Empty text passes here, so Require and Parse each refuse it themselves.
  if (text.empty()) return true;
  if (text == u"-" || text == u"." || text == u"-.") return false;
  std::size_t counted = text.size();
  if (text[0] == u'-') --counted;
  if (text.find(u'.') != std::u16string::npos) --counted;
  // Commas count towards the limit: "-1,234.50" counts as 7. The check comes before ParseAmount,
  // so overlong text never reaches it.
  if (counted > kMaxDigits) return false;
  return IsAmountInRange(ParseAmount(kv::Narrow(text).c_str(), '.', ','));
}

bool KVAmountText::Require(HWND field, const std::u16string& text) {
  if (!text.empty() && IsAccepted(text)) return true;
  KVUserMessage::Refuse(field != nullptr ? GetParent(field) : nullptr, kEnterValidAmountStringId);
  if (field != nullptr) SetFocus(field);
  return false;
}

bool KVAmountText::Parse(const char16_t* text, Sign sign, std::int64_t* amount) {
  if (text == nullptr || text[0] == 0 || amount == nullptr) return false;
  if (!IsAccepted(text) || !IsAmountShaped(text)) return false;
  const std::int64_t parsed = ParseAmount(kv::Narrow(text).c_str(), '.', ',');
  // The caller's amount is written only after this last check, so a refusal leaves it unchanged.
  if (sign == Sign::kNotNegative && parsed < 0) return false;
  *amount = parsed;
  return true;
}

bool KVAmountText::Read(HWND owner, HWND field, Sign sign, std::int64_t* amount) {
  const std::u16string text = kv::WindowText(field, kReadChars);
  if (Parse(text.c_str(), sign, amount)) return true;
  KVUserMessage::Refuse(owner, kEnterValidAmountStringId);
  SetFocus(field);
  return false;
}
