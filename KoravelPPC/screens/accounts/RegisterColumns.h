// The register's ten column slots: which are shown (from the account's
// settings), where each shown slot lands among the list's columns and the
// widths kept in the settings, entry i for slot i.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CKVPreferences;

enum RegisterSlot : int {
  kStatusSlot = 0,
  kIconSlot,
  kDateSlot,
  kTypeSlot,
  kPayeeSlot,
  kCategorySlot,
  kClassSlot,
  kMemoSlot,
  kAmountSlot,
  kBalanceSlot,
  kRegisterSlotCount,
};

using RegisterWidths = std::array<std::int32_t, kRegisterSlotCount>;

class RegisterColumns {
 public:
  // The ten column settings; the Balance slot only when `withBalance`.
  void Load(const CKVPreferences& settings, bool withBalance);
  void SetShown(int slot, bool shown);
  bool IsShown(int slot) const;
  int ShownCount() const;
  // The list column a slot is shown in; -1 when hidden.
  int DisplayColumnOf(int slot) const;
  // The slot shown in a list column; -1 past the last one.
  int SlotAt(int displayColumn) const;

  // The image columns' width: 24 above 96 DPI, else 18.
  static int ImageWidth(int dpi) { return dpi > 96 ? 24 : 18; }
  // The stored entries with the shown slots' widths (by list column)
  // written into their own slots; a hidden slot keeps its entry.
  RegisterWidths MergeStored(const RegisterWidths& stored,
                             const std::vector<int>& displayWidths) const;

 private:
  std::array<bool, kRegisterSlotCount> shown_{};
};
