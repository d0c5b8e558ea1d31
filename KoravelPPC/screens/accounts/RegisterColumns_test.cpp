#include "screens/accounts/RegisterColumns.h"

#include <gtest/gtest.h>

namespace {

RegisterColumns Shown(std::initializer_list<int> slots) {
  RegisterColumns columns;
  for (int slot : slots) columns.SetShown(slot, true);
  return columns;
}

TEST(RegisterColumns, HiddenSlotsAreLeftOutOfTheListColumns) {
  const RegisterColumns columns = Shown({kStatusSlot, kPayeeSlot, kAmountSlot, kBalanceSlot});
  EXPECT_EQ(columns.ShownCount(), 4);
  const int expected[kRegisterSlotCount] = {0, -1, -1, -1, 1, -1, -1, -1, 2, 3};
  for (int slot = 0; slot < kRegisterSlotCount; ++slot) {
    EXPECT_EQ(columns.DisplayColumnOf(slot), expected[slot]) << slot;
    if (expected[slot] >= 0) {
      EXPECT_EQ(columns.SlotAt(expected[slot]), slot);
    }
  }
  EXPECT_EQ(columns.SlotAt(4), -1);
  EXPECT_EQ(columns.SlotAt(-1), -1);
}

TEST(RegisterColumns, StoredWidthsAreKeptBySlotWhateverIsHidden) {
  RegisterColumns columns = Shown({kStatusSlot, kDateSlot, kPayeeSlot, kAmountSlot});
  const RegisterWidths stored{20, 30, 0, 40, 0, 50, 60, 70, 0, 80};
  // The list's columns go back into their own slots; hidden slots keep theirs.
  EXPECT_EQ(columns.MergeStored(stored, {21, 41, 51, 61}),
            (RegisterWidths{21, 30, 41, 40, 51, 50, 60, 70, 61, 80}));
  // The find results never show Balance, and the register's entry for it stays.
  columns.SetShown(kBalanceSlot, false);
  EXPECT_EQ(columns.MergeStored(stored, {21, 41, 51, 61})[kBalanceSlot], 80);
}

}  // namespace
