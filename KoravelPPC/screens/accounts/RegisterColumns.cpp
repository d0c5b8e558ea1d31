#include "screens/accounts/RegisterColumns.h"

#include <algorithm>

#include "model/CKVPreferences.h"

namespace {

// Plain functions rather than member pointers: GCC's bounds sanitizer
// misreads an index into an array of pointers to members.
using Getter = bool (*)(const CKVPreferences&);
#define KV_COLUMN_GETTER(name) [](const CKVPreferences& settings) { return settings.name(); }
constexpr Getter kSettings[kRegisterSlotCount] = {
    KV_COLUMN_GETTER(GetClearColumn),    KV_COLUMN_GETTER(GetIconColumn),
    KV_COLUMN_GETTER(GetDateColumn),     KV_COLUMN_GETTER(GetAccTypeColumn),
    KV_COLUMN_GETTER(GetPayeeColumn),    KV_COLUMN_GETTER(GetCategoryColumn),
    KV_COLUMN_GETTER(GetClassColumn),    KV_COLUMN_GETTER(GetMemoColumn),
    KV_COLUMN_GETTER(GetAmountColumn),   KV_COLUMN_GETTER(GetBalanceColumn),
};
#undef KV_COLUMN_GETTER

bool IsImageSlot(int slot) { return slot == kStatusSlot || slot == kIconSlot; }

// Takes up to `wanted` pixels from the slots, each in proportion to its room
// and never more; the pixels the division leaves go one by one in slot order.
int Shrink(RegisterWidths& widths, const RegisterWidths& room, int wanted) {
  std::int64_t total = 0;
  for (std::int32_t r : room) total += r;
  const int take = static_cast<int>(std::min<std::int64_t>(wanted, total));
  if (take <= 0) return 0;
  RegisterWidths left = room;
  int taken = 0;
  for (int slot = 0; slot < kRegisterSlotCount; ++slot) {
    const int cut = static_cast<int>(room[slot] * static_cast<std::int64_t>(take) / total);
    widths[slot] -= cut;
    left[slot] -= cut;
    taken += cut;
  }
  for (int slot = 0; slot < kRegisterSlotCount && taken < take; ++slot)
    if (left[slot] > 0) --widths[slot], ++taken;
  return taken;
}

}  // namespace

void RegisterColumns::Load(const CKVPreferences& settings, bool withBalance) {
  for (int slot = 0; slot < kRegisterSlotCount; ++slot) shown_[slot] = kSettings[slot](settings);
  if (!withBalance) shown_[kBalanceSlot] = false;
}

void RegisterColumns::SetShown(int slot, bool shown) {
  if (slot >= 0 && slot < kRegisterSlotCount) shown_[slot] = shown;
}

bool RegisterColumns::IsShown(int slot) const {
  return slot >= 0 && slot < kRegisterSlotCount && shown_[slot];
}

int RegisterColumns::ShownCount() const {
  int count = 0;
  for (bool shown : shown_) count += shown ? 1 : 0;
  return count;
}

int RegisterColumns::DisplayColumnOf(int slot) const {
  if (!IsShown(slot)) return -1;
  int column = 0;
  for (int before = 0; before < slot; ++before) column += shown_[before] ? 1 : 0;
  return column;
}

int RegisterColumns::SlotAt(int displayColumn) const {
  if (displayColumn < 0) return -1;
  for (int slot = 0; slot < kRegisterSlotCount; ++slot)
    if (shown_[slot] && displayColumn-- == 0) return slot;
  return -1;
}

RegisterWidths RegisterColumns::ComputeWidths(int dpi, int clientWidth, int scrollAllowance,
                                              int amountWidth, int dateWidth) const {
  const int imageWidth = ImageWidth(dpi);
  int images = 0;
  int texts = 0;
  for (int slot = 0; slot < kRegisterSlotCount; ++slot) {
    if (!shown_[slot]) continue;
    if (IsImageSlot(slot)) images += imageWidth;
    else ++texts;
  }
  int share = 0;
  if (shown_[kAmountSlot] && texts > 1)
    share = (clientWidth - amountWidth - scrollAllowance - images - 2) / (texts - 1);
  else if (texts > 0)
    share = (clientWidth - scrollAllowance - images - 2) / texts;
  RegisterWidths widths{};
  for (int slot = 0; slot < kRegisterSlotCount; ++slot) {
    if (!shown_[slot]) continue;
    widths[slot] = IsImageSlot(slot) ? imageWidth : slot == kAmountSlot ? amountWidth : share;
    if (widths[slot] < 0) widths[slot] = 0;
  }
  if (shown_[kDateSlot] && widths[kDateSlot] < dateWidth) {
    // Dates are not cut either while the other texts have room to give.
    const bool amountApart = shown_[kAmountSlot] && texts > 1;
    const int others = texts - 1 - (amountApart ? 1 : 0);
    if (others > 0) {
      const int rest = (clientWidth - (amountApart ? amountWidth : 0) - dateWidth - scrollAllowance - images - 2) / others;
      for (int slot = kDateSlot + 1; slot < kRegisterSlotCount; ++slot)
        if (shown_[slot] && slot != kAmountSlot) widths[slot] = std::max(0, rest);
    }
    widths[kDateSlot] = dateWidth;
  }
  return widths;
}

RegisterWidths RegisterColumns::ApplyStored(const RegisterWidths& computed,
                                            const RegisterWidths& stored) const {
  RegisterWidths widths = computed;
  for (int slot = 0; slot < kRegisterSlotCount; ++slot)
    if (shown_[slot] && stored[slot] > 0) widths[slot] = stored[slot];
  // Amounts are never cut: a stored Amount narrower than the widest amount
  // widens to it, and Payee gives up the difference.
  const int missing = computed[kAmountSlot] - widths[kAmountSlot];
  if (shown_[kAmountSlot] && missing > 0) {
    widths[kAmountSlot] = computed[kAmountSlot];
    if (shown_[kPayeeSlot]) widths[kPayeeSlot] = std::max(0, widths[kPayeeSlot] - missing);
  }
  return widths;
}

RegisterWidths RegisterColumns::FitTo(const RegisterWidths& widths, const RegisterWidths& computed,
                                      int available) const {
  RegisterWidths fitted = widths;
  int total = 0;
  for (int slot = 0; slot < kRegisterSlotCount; ++slot) total += shown_[slot] ? std::max(0, widths[slot]) : 0;
  int excess = total - available;
  if (excess <= 0) return fitted;
  RegisterWidths surplus{};
  RegisterWidths whole{};
  for (int slot = 0; slot < kRegisterSlotCount; ++slot) {
    if (!shown_[slot] || IsImageSlot(slot) || slot == kAmountSlot) continue;
    surplus[slot] = std::max(0, widths[slot] - computed[slot]);
  }
  excess -= Shrink(fitted, surplus, excess);
  for (int slot = 0; slot < kRegisterSlotCount; ++slot)
    if (shown_[slot] && !IsImageSlot(slot) && slot != kAmountSlot && slot != kDateSlot)
      whole[slot] = std::max(0, fitted[slot]);
  Shrink(fitted, whole, excess);
  return fitted;
}

RegisterWidths RegisterColumns::MergeStored(const RegisterWidths& stored,
                                            const std::vector<int>& displayWidths) const {
  RegisterWidths merged = stored;
  for (int slot = 0; slot < kRegisterSlotCount; ++slot) {
    const int column = DisplayColumnOf(slot);
    if (column >= 0 && column < static_cast<int>(displayWidths.size()))
      merged[slot] = displayWidths[column];
  }
  return merged;
}
