/*
 * Checks the split sheet's arithmetic and its copying in and out against real transactions and
 * scheduled items. Each test fills an item through EditedItem, loads a sheet from it, and compares
 * the sheet with the expected figures. Where the sheet is written back, the item itself is read
 * afterwards. Amounts are in hundredths, so 2000 stands for 20.00.
 */
#include "screens/accounts/SplitSheet.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "model/Amounts.h"
#include "model/CKVItem.h"
#include "model/CScheduledItem.h"
#include "model/CTransaction.h"
#include "screens/accounts/EditedItem.h"

namespace {

const ItemUid kFood{{0, 0, 0, 0, 0, 0, 0, 7}};
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
const ItemUid kLink{{9, 9, 9, 9, 9, 9, 9, 9}};

// Fills the first lines in order and leaves the rest of the array as constructed. A scheduled item
// can be passed too, as it is a CTransaction, and is then filled through the transaction slot. The
// list must not be longer than the sheet's line count.
void Shape(CTransaction& item, std::int64_t amount, const std::vector<std::int64_t>& lineAmounts) {
  CSplitArray lines;
  for (std::size_t i = 0; i < lineAmounts.size(); ++i) {
    lines[static_cast<int>(i)].amount = lineAmounts[i];
    lines[static_cast<int>(i)].category = kFood;
  }
  EditedItem edited(&item, nullptr);
  edited.SetAmount(amount);
  edited.SetSplits(lines);
}

TEST(SplitSheet, SumsAndRemainder) {
  struct Case {
    const char* name;
    std::int64_t amount;
    std::vector<std::int64_t> lines;
    std::int64_t splitsTotal;
    std::int64_t remainder;
  } const cases[] = {
      {"no lines", 2000, {}, 0, 2000},
      {"10.00 + 5.50 on 20.00", 2000, {1000, 550}, 1550, 450},
      {"lines above the amount", 1000, {800, 700}, 1500, -500},
      {"a negative line", 2000, {1000, -300}, 700, 1300},
      {"lines below zero", 0, {-300, 100}, -200, 200},
      {"held at the 64-bit end", kMaxAmount, {kMaxAmount, kMaxAmount}, kInt64Max, -kMaxAmount},
      {"the largest cancelling", 7210, {kMaxAmount, kMaxAmount, -kMaxAmount, -kMaxAmount}, 0, 7210},
      {"beyond the range and back", 100, {kMaxAmount, kMaxAmount, -kMaxAmount}, kMaxAmount, 100 - kMaxAmount},
      {"a remainder beyond the range", kMaxAmount, {-kMaxAmount, -kMaxAmount}, -kInt64Max - 1, kInt64Max},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTransaction item;
    Shape(item, c.amount, c.lines);
    SplitSheet sheet;
    sheet.Load(EditedItem(&item, nullptr));
    EXPECT_EQ(c.amount, sheet.Total());
    EXPECT_EQ(c.splitsTotal, sheet.SplitsTotal());
    EXPECT_EQ(c.remainder, sheet.Remainder());
  }
}

TEST(SplitSheet, AdjustTakesTheLinesSumUnlessNoAmountCanHoldIt) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> lines;
    bool adjusted;
    std::int64_t total;
  } const cases[] = {
      {"below the amount", {1000, 550}, true, 1550},
      {"above the amount", {1500, 1000}, true, 2500},
      {"no lines", {}, true, 0},
      {"a negative sum", {-1000, 400}, false, 2000},
      {"beyond the range", {kMaxAmount, 1}, false, 2000},
      {"the largest, past the range and back", {kMaxAmount, kMaxAmount, -kMaxAmount}, true, kMaxAmount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTransaction item;
    Shape(item, 2000, c.lines);
    EditedItem edited(&item, nullptr);
    SplitSheet sheet;
    sheet.Load(edited);
    EXPECT_EQ(c.adjusted, sheet.Adjust());
    EXPECT_EQ(c.total, sheet.Total());
    // An accepted sum leaves nothing over. A refused one keeps the total of 2000, so lines of
    // -1000 and 400 leave 2000 + 600 = 2600.
    EXPECT_EQ(c.adjusted ? 0 : 2000 - sheet.SplitsTotal(), sheet.Remainder());
    EXPECT_EQ(2000, item.GetAmount()) << "the item changes only when the sheet is written";
  }
}

TEST(SplitSheet, ClearEmptiesEveryLineButKeepsItsCounterpartLink) {
  CTransaction item;
  CSplitArray lines;
  lines[0] = CSplitLine{kFood, kFood, 1200, kLink, "lunch"};
  // The last of the ten lines, so a Clear that stopped early would be noticed.
  lines[9].amount = -5;
  EditedItem edited(&item, nullptr);
  edited.SetAmount(3000);
  edited.SetSplits(lines);

  SplitSheet sheet;
  sheet.Load(edited);
  sheet.Clear();
  EXPECT_EQ(0, sheet.Total());
  EXPECT_EQ(0, sheet.SplitsTotal());
  for (int line = 0; line < SplitSheet::kLineCount; ++line) {
    EXPECT_FALSE(sheet.Line(line).IsUsed()) << line;
    EXPECT_TRUE(ItemUid::IsZero(sheet.Line(line).classId)) << line;
    EXPECT_TRUE(sheet.Line(line).memo.empty()) << line;
  }
  // The link has to survive both in the sheet and, after WriteTo, in the item, since the save
  // needs it to find the counterpart.
  EXPECT_EQ(kLink, sheet.Line(0).counterpart);

  sheet.WriteTo(edited);
  EXPECT_EQ(0, item.GetAmount());
  EXPECT_EQ(0, item.GetSplitAmount(0));
  EXPECT_STREQ("", item.GetSplitMemo(0));
  EXPECT_EQ(kLink, item.GetSplitTransferLink(0));
}

TEST(SplitSheet, WritesIntoTheScheduledItemWhenNoTransactionIsEdited) {
  CScheduledItem scheduled;
  Shape(scheduled, 2000, {1000, 550});
  EditedItem edited(nullptr, &scheduled);
  ASSERT_TRUE(edited.IsScheduled());
  SplitSheet sheet;
  sheet.Load(edited);
  ASSERT_TRUE(sheet.Adjust());
  sheet.WriteTo(edited);
  EXPECT_EQ(1550, scheduled.GetAmount());
  EXPECT_EQ(550, scheduled.GetSplitAmount(1));
  EXPECT_NE(0, scheduled.GetFlags() & CKVItem::kModified);

  CTransaction transaction;
  EXPECT_FALSE(EditedItem(&transaction, &scheduled).IsScheduled()) << "a transaction comes first";
  EditedItem none(nullptr, nullptr);
  EXPECT_FALSE(none.IsOpen());
  // The sheet still holds 1550 and its two lines from above, so the zeros show that loading from
  // no item replaces old values.
  sheet.Load(none);
  EXPECT_EQ(0, sheet.Total());
  EXPECT_EQ(0, sheet.SplitsTotal());
  none.SetAmount(5);  // nothing to write into
}

}  // namespace
