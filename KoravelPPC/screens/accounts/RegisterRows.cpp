/*
 * Keeps entries and their cell texts in two parallel vectors matched by index. Reset replaces
 * both; Text and CategoryIcon go through TextsOf, which makes all texts of a row on first use.
 * Status and amount are read from the transaction on each call, so after an edit they are current
 * while the kept texts stay old until Invalidate. The measuring methods pick rows or texts for
 * column widths without filling that cache.
 */
#include "screens/accounts/RegisterRows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/Amounts.h"
#include "model/CClassList.h"
#include "model/CKVAccountList.h"
#include "model/CTransaction.h"
#include "model/CTransactionTypeList.h"
#include "model/DateUtils.h"
#include "screens/KVAmountText.h"
#include "screens/KVOrdinaryRow.h"
#include "screens/KVText.h"

namespace {

// Text returns a reference, so a refused row or slot needs an empty string that outlives the call.
const std::u16string kNoText;

}  // namespace

RowTapTarget ClassifyRowTap(const RECT& bounds, int statusWidth, POINT point) {
  // Tested before the bounds, which would otherwise usually sort this point as left of the row.
  if (point.x == -1 && point.y == -1) return RowTapTarget::kStatusCell;
  if (point.x < bounds.left || point.x >= bounds.right) return RowTapTarget::kNothing;
  const bool inRow = point.y >= bounds.top && point.y < bounds.bottom;
  if (!inRow) return RowTapTarget::kAboveBelow;
  // Right and bottom edges are exclusive. With left 0, right 300 and a status width of 20, x 19
  // hits the status cell, x 20 the row text and x 300 nothing.
  return point.x < bounds.left + statusWidth ? RowTapTarget::kStatusCell : RowTapTarget::kRowText;
}

void RegisterRows::Reset(CKVAccountList* dataSet, RegisterTextFormat format,
                         std::vector<RegisterEntry> entries) {
  dataSet_ = dataSet;
  format_ = std::move(format);
  rows_ = std::move(entries);
  // Cleared first because resize alone would keep the old texts of the rows that remain.
  texts_.clear();
  texts_.resize(rows_.size());
}

CTransaction* RegisterRows::Transaction(int row) const {
  return IsRow(row) ? rows_[row].transaction : nullptr;
}

std::int64_t RegisterRows::Amount(int row) const {
  const CTransaction* t = Transaction(row);
  return t != nullptr ? t->GetSignedAmount() : 0;
}

std::int64_t RegisterRows::RunningBalance(int row) const {
  return IsRow(row) ? rows_[row].runningBalance : 0;
}

int RegisterRows::StatusIcon(int row) const {
  const CTransaction* t = Transaction(row);
  if (t == nullptr) return kUnclearedIcon;
  // The order decides between states that overlap: reconciled wins over void, and downloaded over
  // cleared. By the last test reconciled rows are gone, so it can only mean cleared.
  if (t->IsReconciled()) return kReconciledIcon;
  if (t->IsVoid()) return kVoidIcon;
  if (t->IsDownloadedWithFitId() || t->IsDownloadedWithoutFitId()) return kDownloadedIcon;
  return t->IsClearedOrReconciled() ? kClearedIcon : kUnclearedIcon;
}

bool RegisterRows::IsCleared(int row) const {
  const CTransaction* t = Transaction(row);
  return t != nullptr && t->IsClearedOrReconciled();
}

bool RegisterRows::IsStatusLocked(int row) const {
  const CTransaction* t = Transaction(row);
  return t != nullptr && (t->IsReconciled() || t->IsVoid());
}

bool RegisterRows::IsDownloaded(int row) const {
  const CTransaction* t = Transaction(row);
  return t != nullptr && t->IsDownloadedWithFitId();
}

bool RegisterRows::IsImported(int row) const {
  const CTransaction* t = Transaction(row);
  return t != nullptr && t->IsDownloadedWithoutFitId();
}

bool RegisterRows::HasLeftFilter(int row, std::uint32_t filter) const {
  if (!IsRow(row)) return false;
  // Filter 4 keeps cleared rows and 3 the uncleared ones, with reconciled counting as cleared.
  // Under other filters a row never leaves.
  return (filter == 4 && IsCleared(row)) || (filter == 3 && !IsCleared(row));
}

// The caller must have checked the row. The returned reference holds until the row is invalidated
// or removed, or the rows are reset.
RegisterRows::Texts& RegisterRows::TextsOf(int row) {
  std::unique_ptr<Texts>& texts = texts_[row];
  if (texts == nullptr) {
    texts = std::make_unique<Texts>();
    if (const CTransaction* t = rows_[row].transaction) {
      for (int slot = kDateSlot; slot < kRegisterSlotCount; ++slot)
        texts->cells[slot] = MakeText(*t, rows_[row].runningBalance, slot);
      // MakeText gives nothing for the category, since one lookup yields both its text and its
      // icon.
      std::string category;
      if (dataSet_ != nullptr) dataSet_->GetCategoryText(t->GetCategoryId(), category, &texts->icon);
      texts->cells[kCategorySlot] = kv::Wide(category.c_str());
    }
  }
  return *texts;
}

const std::u16string& RegisterRows::Text(int row, int slot) {
  if (!IsRow(row) || slot < kDateSlot || slot >= kRegisterSlotCount) return kNoText;
  return TextsOf(row).cells[slot];
}

std::uint16_t RegisterRows::CategoryIcon(int row) { return IsRow(row) ? TextsOf(row).icon : 0; }

void RegisterRows::Invalidate(int row) {
  // The balance text is made again from the stored running balance, so changed balances need a
  // Reset with new entries.
  if (IsRow(row)) texts_[row].reset();
}

void RegisterRows::Remove(int row) {
  if (!IsRow(row)) return;
  // Both vectors lose the same index, or later rows would show their neighbour's texts. Rows below
  // move up by one and keep their stored balances.
  rows_.erase(rows_.begin() + row);
  texts_.erase(texts_.begin() + row);
}

std::u16string RegisterRows::MakeText(const CTransaction& t, std::int64_t balance, int slot) const {
  switch (slot) {
    case kDateSlot: return DateText(t);
    case kTypeSlot: return TypeText(t);
    case kPayeeSlot: return kv::Wide(t.GetName());
    case kClassSlot: return ClassText(t);
    case kMemoSlot: return kv::Wide(t.GetMemo());
    case kAmountSlot: return FormatAmount(t.GetSignedAmount());
    case kBalanceSlot: return FormatAmount(balance);
    default: return {};
  }
}

std::u16string RegisterRows::DateText(const CTransaction& t) const {
  SYSTEMTIME time{};
  PalmDateTimeToSystemTime(t.GetDate(), time);
  return kv::ShortDate(time.wDay, time.wMonth, time.wYear % 100, format_.showYear);
}

std::u16string RegisterRows::WidestDateText() const {
  const CTransaction* widest = nullptr;
  int mostDigits = -1;
  // Digits beyond the first are counted, 0 to 2: 5 March gives 0, 12 March 1, 12 October 2. The
  // search ends at the first 2, as no date can beat it. Each entry must have a transaction.
  for (int row = 0; row < Count() && mostDigits < 2; ++row) {
    SYSTEMTIME time{};
    PalmDateTimeToSystemTime(Transaction(row)->GetDate(), time);
    const int digits = (time.wMonth > 9 ? 1 : 0) + (time.wDay > 9 ? 1 : 0);
    if (digits > mostDigits) mostDigits = digits, widest = Transaction(row);
  }
  return widest != nullptr ? DateText(*widest) : std::u16string();
}

std::u16string RegisterRows::LongestPayee() const {
  const CTransaction* longest = nullptr;
  std::size_t most = 0;
  for (int row = 0; row < Count(); ++row) {
    // Counts bytes of the stored name before conversion; on a tie the earlier row stays.
    const std::size_t length = std::strlen(Transaction(row)->GetName());
    if (longest == nullptr || length > most) most = length, longest = Transaction(row);
  }
  return longest != nullptr ? kv::Wide(longest->GetName()) : std::u16string();
}

std::u16string RegisterRows::TypeText(const CTransaction& t) const {
  // A numbered type shows its check number and needs no data set; the others are looked up by id
  // and stay empty without a type list.
  if (t.HasNumberedType()) return kv::Wide(std::to_string(t.GetCheckNumber()).c_str());
  CTransactionTypeList* types = nullptr;
  if (dataSet_ == nullptr || dataSet_->GetTransactionTypeList(&types) != 0 || types == nullptr)
    return {};
  return kv::Wide(types->GetNameById(t.GetTypeId()));
}

std::u16string RegisterRows::ClassText(const CTransaction& t) const {
  CClassList* classes = nullptr;
  if (dataSet_ == nullptr || dataSet_->GetClassList(&classes) != 0 || classes == nullptr) return {};
  // Zeroed so that a lookup that writes nothing yields an empty text.
  char name[64] = {};
  classes->GetNameById(t.GetClassId(), name);
  return kv::Wide(name);
}

std::u16string RegisterRows::FormatAmount(std::int64_t amount) const {
  return KVAmountText::Display(amount, format_.showDecimals, format_.currencySymbol);
}

namespace {

// Digits and sign of an amount's text, without its separators.
int LengthOf(std::uint64_t magnitude, bool negative) {
  // Starting at 1 gives zero its one digit. For -1250 it starts at 2 and three divisions make it
  // 5.
  int length = negative ? 2 : 1;
  for (; magnitude >= 10; magnitude /= 10) ++length;
  return length;
}

// The widest value of each sign and the ordinary length's first row: one
// pass, as reading every row's transaction is what the register's open costs.
template <class Value>
RegisterRows::MeasuredRows RowsToMeasure(int count, Value value) {
  KVOrdinaryRow ordinary;
  int widestRow[2] = {-1, -1};  // credit, debit
  std::uint64_t widest[2] = {0, 0};
  for (int row = 0; row < count; ++row) {
    const std::int64_t amount = value(row);
    const bool negative = amount < 0;
    const std::uint64_t magnitude = AmountMagnitude(amount);
    // The first row of a sign is taken even at magnitude 0, and ties keep the earlier row. Amounts
    // 500, -1200, 900, -30 leave row 2 as the credit and row 1 as the debit; zero counts as a
    // credit.
    if (widestRow[negative] < 0 || magnitude > widest[negative]) {
      widestRow[negative] = row;
      widest[negative] = magnitude;
    }
    ordinary.Add(row, static_cast<std::size_t>(LengthOf(magnitude, negative)));
  }
  RegisterRows::MeasuredRows rows;
  for (int sign : {0, 1})
    if (widestRow[sign] >= 0) rows.widest.push_back(widestRow[sign]);
  rows.ordinary = ordinary.Row();
  return rows;
}

}  // namespace

RegisterRows::MeasuredRows RegisterRows::AmountRowsToMeasure() const {
  return RowsToMeasure(Count(), [this](int row) { return Amount(row); });
}

RegisterRows::MeasuredRows RegisterRows::BalanceRowsToMeasure() const {
  // For entries collected without balances every value is 0, so row 0 is the only widest row.
  return RowsToMeasure(Count(), [this](int row) { return RunningBalance(row); });
}
