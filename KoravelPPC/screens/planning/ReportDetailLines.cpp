/*
 * Turns the shares of one report row into display lines and adds them up on the way. Build
 * collects the shares, formats each transaction's texts and icon, and keeps the raw amount beside
 * its text so that the total does not depend on rounding or hidden decimals. LongestTexts then
 * picks the lines whose texts a list has to measure, which saves measuring them all.
 */
#include "screens/planning/ReportDetailLines.h"

#include <algorithm>
#include <string>

#include "finlet/PalmDateTime.h"
#include "model/CKVAccountList.h"
#include "model/CKVReportItem.h"
#include "model/CTransaction.h"
#include "model/CTransactionTypeList.h"
#include "platform/kernel.h"
#include "screens/KVOrdinaryRow.h"
#include "screens/KVText.h"
#include "screens/planning/ReportAmountText.h"

namespace {

constexpr std::size_t kNameChars = 63;
constexpr std::size_t kNumberChars = 8;

std::u16string Widen(const char* text) {
  return text == nullptr ? std::u16string() : platform::Ansi1252ToUtf16(text);
}

std::u16string DateText(PalmDateTime date, bool showYear) {
  PalmDateTimeFields fields{};
  PalmDateTimeToFields(date, fields);
  // The year is cut to two digits, so 2026 is passed as 26.
  return kv::ShortDate(fields.day, fields.month, fields.year % 100, showYear);
}

// The first match wins, so the order matters. IsClearedOrReconciled also covers reconciled
// transactions, so the reconciled test must come earlier or they would get the cleared icon;
// likewise a cleared transaction that was downloaded shows the downloaded icon.
int StatusIcon(const CTransaction& t) {
  if (t.IsReconciled()) return ReportDetailLines::kReconciledIcon;
  if (t.IsVoid()) return ReportDetailLines::kVoidIcon;
  if (t.IsDownloadedWithFitId()) return ReportDetailLines::kDownloadedIcon;
  if (t.IsClearedOrReconciled()) return ReportDetailLines::kClearedIcon;
  return ReportDetailLines::kUnclearedIcon;
}

std::u16string NumberText(const CTransaction& t, const CTransactionTypeList* types) {
  if (t.HasNumberedType()) {
    std::string number = std::to_string(t.GetCheckNumber());
    // Longer check numbers keep their first eight digits: 123456789 becomes 12345678.
    return std::u16string(number.begin(), number.begin() + std::min(number.size(), kNumberChars));
  }
  return types != nullptr ? Widen(types->GetNameById(t.GetTypeId())) : std::u16string();
}

}  // namespace

void ReportDetailLines::Clear() {
  lines_.clear();
  total_ = AmountSum();
}

void ReportDetailLines::Build(const CKVReportItem& row, CKVAccountList* dataSet,
                              const Options& options) {
  Clear();
  std::vector<CKVReportItem::Share> shares;
  row.CollectShares(shares);
  CTransactionTypeList* types = nullptr;
  // Without a data set, types stays null, and a transaction without a numbered type gets an empty
  // type text.
  if (dataSet != nullptr) dataSet->GetTransactionTypeList(&types);
  lines_.reserve(shares.size());
  for (const CKVReportItem::Share& share : shares) {
    const CTransaction& t = *share.member.transaction;
    ReportDetailLine line;
    line.date = DateText(t.GetDate(), options.showYear);
    line.number = NumberText(t, types);
    if (options.byPayee) {
      std::string category;
      std::uint16_t icon = 0;
      if (dataSet != nullptr) dataSet->GetCategoryText(t.GetCategoryId(), category, &icon);
      line.name = Widen(category.c_str());
      line.categoryIcon = icon;
    } else {
      line.name = Widen(t.GetName());
    }
    if (line.name.size() > kNameChars) line.name.resize(kNameChars);
    line.share = share.amount;
    line.amount = ReportAmountText::Format(share.amount, options.showDecimal);
    line.statusIcon = StatusIcon(t);
    line.position = share.position;
    // The sum stays an AmountSum while lines are added; Total() brings it into 64 bits through
    // Saturated().
    total_.Add(share.amount);
    lines_.push_back(std::move(line));
  }
}

const ReportDetailLine* ReportDetailLines::At(int index) const {
  return index >= 0 && index < Count() ? &lines_[index] : nullptr;
}

ReportDetailLines::Longest ReportDetailLines::LongestTexts() const {
  Longest longest;
  auto keep = [this](int& best, int i, const std::u16string ReportDetailLine::*text) {
    // The strict comparison keeps the earliest line among equally long texts. Length is counted in
    // characters, not pixels.
    if (best < 0 || (lines_[i].*text).size() > (lines_[best].*text).size()) best = i;
  };
  KVOrdinaryRow ordinary;
  for (int i = 0; i < Count(); ++i) {
    keep(longest.date, i, &ReportDetailLine::date);
    keep(longest.number, i, &ReportDetailLine::number);
    keep(longest.name, i, &ReportDetailLine::name);
    keep(longest.amount, i, &ReportDetailLine::amount);
    ordinary.Add(i, lines_[i].amount.size());
  }
  longest.ordinaryAmount = ordinary.Row();
  return longest;
}
