/*
 * Turns stored amounts into the text shown on report screens, going through a narrow buffer that
 * is widened character by character. Format ends its text with one blank and TotalLine adds
 * another, so a total line ends in two.
 */
#include "screens/planning/ReportAmountText.h"

#include "model/Amounts.h"
#include "screens/KVUserMessage.h"
#include "screens/planning/ReportViewsResources.h"

std::u16string ReportAmountText::Format(std::int64_t amount, bool showDecimal) {
  char buffer[kAmountTextSize + 1] = {};
  FormatAmount(amount, buffer, showDecimal ? kAmountPlain : kAmountNoDecimals, '.');
  std::u16string text(buffer, buffer + std::char_traits<char>::length(buffer));
  return text + u' ';
}

std::u16string ReportAmountText::TotalLine(std::int64_t total, bool showDecimal) {
  return KVUserMessage::LoadText(kTotalLabelTextId, 99) + u' ' + Format(total, showDecimal) + u' ';
}
