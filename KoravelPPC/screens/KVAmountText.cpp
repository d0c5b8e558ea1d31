#include "screens/KVAmountText.h"

#include <string>

#include "model/Amounts.h"
#include "resources/KoravelIds.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "shell/CKVUIHelper.h"

namespace {

constexpr int kReadChars = 255;
constexpr std::size_t kMaxDecimals = 2;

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
  const std::size_t decimals = text.size() - at - 1;
  for (++at; at < text.size(); ++at) {
    if (text[at] < u'0' || text[at] > u'9') return false;
    digits = true;
  }
  return digits && decimals <= kMaxDecimals;
}

}  // namespace

std::u16string KVAmountText::Format(std::int64_t amount) {
  char text[kAmountTextSize + 1] = {};
  return kv::Wide(FormatAmount(amount, text, kAmountPlain, '.'));
}

bool KVAmountText::Parse(const char16_t* text, Sign sign, std::int64_t* amount) {
  if (text == nullptr || text[0] == 0 || amount == nullptr) return false;
  if (CKVUIHelper::GetInstance().ValidateAmountText(text, false) == 0 || !IsAmountShaped(text)) return false;
  const std::int64_t parsed = ParseAmount(kv::Narrow(text).c_str(), '.', ',');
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
