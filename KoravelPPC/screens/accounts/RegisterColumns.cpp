/*
 * Keeps one shown flag for each fixed register slot and derives the list's column numbers from
 * them by counting. All flags start hidden until Load or SetShown changes them. Nothing is cached,
 * so a changed flag moves later columns at once, and column numbers taken earlier no longer hold.
 */
#include "screens/accounts/RegisterColumns.h"

#include "model/CKVPreferences.h"

namespace {

// Plain functions rather than member pointers: GCC's bounds sanitizer
// misreads an index into an array of pointers to members.
using Getter = bool (*)(const CKVPreferences&);
#define KV_COLUMN_GETTER(name) [](const CKVPreferences& settings) { return settings.name(); }
// Indexed by slot, so the order here must match RegisterSlot.
constexpr Getter kSettings[kRegisterSlotCount] = {
    KV_COLUMN_GETTER(GetClearColumn),    KV_COLUMN_GETTER(GetIconColumn),
    KV_COLUMN_GETTER(GetDateColumn),     KV_COLUMN_GETTER(GetAccTypeColumn),
    KV_COLUMN_GETTER(GetPayeeColumn),    KV_COLUMN_GETTER(GetCategoryColumn),
    KV_COLUMN_GETTER(GetClassColumn),    KV_COLUMN_GETTER(GetMemoColumn),
    KV_COLUMN_GETTER(GetAmountColumn),   KV_COLUMN_GETTER(GetBalanceColumn),
};
#undef KV_COLUMN_GETTER

}  // namespace

void RegisterColumns::Load(const CKVPreferences& settings, bool withBalance) {
  for (int slot = 0; slot < kRegisterSlotCount; ++slot) shown_[slot] = kSettings[slot](settings);
  // Overrides the setting just read, so Balance stays hidden whatever was saved.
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
  // Only shown slots use up the count: with 0, 4, 8 and 9 shown, column 2 counts down at 0 and 4
  // and returns 8.
  for (int slot = 0; slot < kRegisterSlotCount; ++slot)
    if (shown_[slot] && displayColumn-- == 0) return slot;
  return -1;
}

RegisterWidths RegisterColumns::MergeStored(const RegisterWidths& stored,
                                            const std::vector<int>& displayWidths) const {
  RegisterWidths merged = stored;
  for (int slot = 0; slot < kRegisterSlotCount; ++slot) {
    const int column = DisplayColumnOf(slot);
    // A shown slot without a width in the list keeps its stored entry too.
    if (column >= 0 && column < static_cast<int>(displayWidths.size()))
      merged[slot] = displayWidths[column];
  }
  return merged;
}
