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

TEST(RegisterColumns, TextColumnsShareWhatImagesAndAmountLeave) {
  struct Case {
    int dpi, client, scroll, amount;
    std::initializer_list<int> slots;
    RegisterWidths expected;
    int date = 0;
  };
  const Case cases[] = {
      // 240 - 60 - 16 - 36 - 2 = 126 over the other 7 text columns.
      {96, 240, 16, 60, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {18, 18, 18, 18, 18, 18, 18, 18, 60, 18}},
      {192, 480, 0, 100, {0, 1, 2, 4, 8, 9}, {24, 24, 110, 0, 110, 0, 0, 0, 100, 110}},
      // Without Amount the texts share everything.
      {96, 240, 0, 60, {0, 2, 4}, {18, 0, 110, 0, 110, 0, 0, 0, 0, 0}},
      // Amount alone keeps its width.
      {96, 240, 0, 60, {8}, {0, 0, 0, 0, 0, 0, 0, 0, 60, 0}},
      // Nothing to share is no negative width.
      {96, 40, 16, 60, {0, 1, 4, 8}, {18, 18, 0, 0, 0, 0, 0, 0, 60, 0}},
      // A share narrower than the dates: Date takes their width, Payee the rest.
      {96, 240, 0, 76, {0, 1, 2, 4, 8}, {18, 18, 65, 0, 61, 0, 0, 0, 76, 0}, 65},
      // A share as wide as the dates stays.
      {192, 480, 0, 100, {0, 1, 2, 4, 8, 9}, {24, 24, 110, 0, 110, 0, 0, 0, 100, 110}, 80},
      // Date beside Amount alone.
      {96, 240, 0, 60, {2, 8}, {0, 0, 200, 0, 0, 0, 0, 0, 60, 0}, 200},
  };
  for (const Case& c : cases) {
    const RegisterColumns columns = Shown(c.slots);
    EXPECT_EQ(columns.ComputeWidths(c.dpi, c.client, c.scroll, c.amount, c.date), c.expected)
        << c.dpi << " " << c.client << " " << c.date;
  }
}

TEST(RegisterColumns, StoredWidthsAreKeptBySlotWhateverIsHidden) {
  RegisterColumns columns = Shown({kStatusSlot, kDateSlot, kPayeeSlot, kAmountSlot});
  const RegisterWidths stored{20, 30, 0, 40, 0, 50, 60, 70, 0, 80};
  // A zero entry means the computed width; hidden slots get nothing.
  const RegisterWidths computed{18, 0, 55, 0, 55, 0, 0, 0, 60, 0};
  EXPECT_EQ(columns.ApplyStored(computed, stored),
            (RegisterWidths{20, 0, 55, 0, 55, 0, 0, 0, 60, 0}));
  // A stored Amount narrower than the widest amount widens to it; Payee
  // gives up the difference.
  const RegisterWidths narrowAmount{20, 0, 0, 0, 100, 0, 0, 0, 40, 0};
  EXPECT_EQ(columns.ApplyStored(computed, narrowAmount),
            (RegisterWidths{20, 0, 55, 0, 80, 0, 0, 0, 60, 0}));
  // The list's columns go back into their own slots; hidden slots keep theirs.
  EXPECT_EQ(columns.MergeStored(stored, {21, 41, 51, 61}),
            (RegisterWidths{21, 30, 41, 40, 51, 50, 60, 70, 61, 80}));
  // The find results never show Balance, and the register's entry for it stays.
  columns.SetShown(kBalanceSlot, false);
  EXPECT_EQ(columns.MergeStored(stored, {21, 41, 51, 61})[kBalanceSlot], 80);
}

TEST(RegisterColumns, WidthsTooWideForTheListGiveWayWhereLeastIsLost) {
  struct Case {
    const char* what;
    std::initializer_list<int> slots;
    RegisterWidths widths, computed;
    int available;
    RegisterWidths expected;
  };
  const Case cases[] = {
      {"fitting widths stay", {0, 1, 4, 8}, {18, 18, 0, 0, 120, 0, 0, 0, 76, 0},
       {18, 18, 0, 0, 122, 0, 0, 0, 68, 0}, 236, {18, 18, 0, 0, 120, 0, 0, 0, 76, 0}},
      // Date shown after the others were stored: Payee gives up what it has
      // over its share, then what Date and Amount still need; they stay.
      {"a column added", {0, 1, 2, 4, 8}, {18, 18, 65, 0, 122, 0, 0, 0, 76, 0},
       {18, 18, 65, 0, 65, 0, 0, 0, 68, 0}, 236, {18, 18, 65, 0, 59, 0, 0, 0, 76, 0}},
      // The surplus over the shares is shared in proportion, the odd pixel first.
      {"two columns over their shares", {2, 4, 8, 9}, {0, 0, 50, 0, 70, 0, 0, 0, 60, 50},
       {0, 0, 40, 0, 40, 0, 0, 0, 60, 40}, 201, {0, 0, 44, 0, 52, 0, 0, 0, 60, 45}},
      // Date gives up only what it has above its computed width.
      {"a wide date", {2, 4, 8}, {0, 0, 80, 0, 70, 0, 0, 0, 76, 0},
       {0, 0, 65, 0, 61, 0, 0, 0, 76, 0}, 200, {0, 0, 65, 0, 59, 0, 0, 0, 76, 0}},
      // Nothing else can give way: the image columns and Amount stay as they are.
      {"only images and amount", {0, 1, 8}, {18, 18, 0, 0, 0, 0, 0, 0, 300, 0},
       {18, 18, 0, 0, 0, 0, 0, 0, 300, 0}, 200, {18, 18, 0, 0, 0, 0, 0, 0, 300, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(c.slots).FitTo(c.widths, c.computed, c.available), c.expected) << c.what;
  }
}

}  // namespace
