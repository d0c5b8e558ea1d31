/*
 * Tests identifiers in two groups. The generator tests fix the tick count, which serves both as
 * the seed and as the last four bytes, so that whole identifiers can be foretold or compared part
 * by part. The others need no generator state: they check comparison, copying, the reserved
 * values, the built-in numbering and the type flags on identifiers written out byte by byte.
 */
#include "model/ItemUid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/test_hooks.h"

namespace {

// The generator's state belongs to the process, so it is reset on both sides of each test;
// otherwise the seed and counter of an earlier test would carry over.
class ItemUidGenerate : public ::testing::Test {
 protected:
  void SetUp() override { ItemUid::ResetGenerator(); }
  void TearDown() override {
    platform::test::SetFixedTickCount(std::nullopt);
    ItemUid::ResetGenerator();
  }
};

std::uint16_t CounterOf(const ItemUid& uid) {
  return static_cast<std::uint16_t>(uid.bytes[2] | (uid.bytes[3] << 8));
}

// The reference MT19937 seeded with 5489 starts 3499211612, 581869302.
TEST_F(ItemUidGenerate, LaysOutRunValueCounterAndTickLittleEndian) {
  platform::test::SetFixedTickCount(5489);
  ItemUid uid;
  ItemUid::Generate(uid);

  // The remainder is 35822, and Generate steps the counter before writing it, hence the one added:
  // 35823, or 0x8BEF.
  const std::uint16_t counter = 3499211612u % 65535u + 1u;  // 55387
  // The second draw leaves 49572, or 0xC1A4, and is written without a step.
  const std::uint16_t runValue = 581869302u % 65535u;       // 33852
  const std::uint8_t expected[8] = {
      static_cast<std::uint8_t>(runValue & 0xFF), static_cast<std::uint8_t>(runValue >> 8),
      static_cast<std::uint8_t>(counter & 0xFF),  static_cast<std::uint8_t>(counter >> 8),
      0x71, 0x15, 0x00, 0x00};  // 5489 = 0x1571
  EXPECT_EQ(std::vector<std::uint8_t>(uid.bytes, uid.bytes + 8),
            std::vector<std::uint8_t>(expected, expected + 8));
}

TEST_F(ItemUidGenerate, SameMillisecondDiffersInCounterOnly) {
  platform::test::SetFixedTickCount(0x12345678);
  ItemUid first, second;
  ItemUid::Generate(first);
  ItemUid::Generate(second);

  EXPECT_FALSE(ItemUid::Equals(first, second));
  // The sum is an int, so it is cut back to 16 bits: after 65535 the next counter is 0, not 65536.
  EXPECT_EQ(static_cast<std::uint16_t>(CounterOf(first) + 1), CounterOf(second));
  EXPECT_EQ(0, std::memcmp(first.bytes, second.bytes, 2));
  EXPECT_EQ(0, std::memcmp(first.bytes + 4, second.bytes + 4, 4));
  const std::uint8_t tick[4] = {0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(0, std::memcmp(second.bytes + 4, tick, 4));
}

TEST_F(ItemUidGenerate, CounterWrapsAndRepeatsAfter65536Calls) {
  platform::test::SetFixedTickCount(7);
  ItemUid first;
  ItemUid::Generate(first);
  bool sawWrap = false;
  std::uint16_t previous = CounterOf(first);
  ItemUid uid = first;
  // With the call above this makes 65536 identifiers, one for each counter value. The first
  // counter is never 0, so the step from 65535 to 0 falls inside the loop; the call after it
  // returns to the first value.
  for (int i = 1; i < 65536; ++i) {
    ItemUid::Generate(uid);
    if (previous == 65535) {
      EXPECT_EQ(0, CounterOf(uid));
      sawWrap = true;
    }
    previous = CounterOf(uid);
  }
  EXPECT_TRUE(sawWrap);
  ItemUid::Generate(uid);
  EXPECT_TRUE(ItemUid::Equals(first, uid));  // same millisecond: the id repeats
}

TEST_F(ItemUidGenerate, TickCountTakenAtEachCall) {
  platform::test::SetFixedTickCount(1000);
  ItemUid first, later;
  ItemUid::Generate(first);
  // The state is not reset here, so the new tick must show in the last four bytes while the run
  // value stays. Four different bytes also show their order.
  platform::test::SetFixedTickCount(0xAABBCCDD);
  ItemUid::Generate(later);
  const std::uint8_t tick[4] = {0xDD, 0xCC, 0xBB, 0xAA};
  EXPECT_EQ(0, std::memcmp(later.bytes + 4, tick, 4));
  EXPECT_EQ(0, std::memcmp(first.bytes, later.bytes, 2));  // run value kept
}

TEST(ItemUid, CompareIsBytewiseUnsignedInOrder) {
  // Each later byte is larger here than in `high`, so only a comparison that stops at the first
  // difference puts this one lower. Read as a little-endian number it would come out higher.
  const ItemUid low{{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  const ItemUid high{{0x02, 0, 0, 0, 0, 0, 0, 0}};
  // As a signed byte 0x80 would be -128 and sort below 0x02.
  const ItemUid highByte{{0x80, 0, 0, 0, 0, 0, 0, 0}};
  EXPECT_LT(ItemUid::Compare(low, high), 0);
  EXPECT_GT(ItemUid::Compare(high, low), 0);
  EXPECT_GT(ItemUid::Compare(highByte, high), 0);  // bytes are unsigned
  EXPECT_EQ(0, ItemUid::Compare(low, low));
}

TEST(ItemUid, ClearCopyEquals) {
  ItemUid uid{{1, 2, 3, 4, 5, 6, 7, 8}};
  ItemUid copy;
  ItemUid::Copy(copy, uid);
  EXPECT_TRUE(ItemUid::Equals(copy, uid));
  ItemUid::Clear(copy);
  EXPECT_TRUE(ItemUid::IsZero(copy));
  // Also shows that clearing the copy left its source alone.
  EXPECT_FALSE(ItemUid::Equals(copy, uid));
}

TEST(ItemUid, ReservedValuesAreNotZero) {
  const ItemUid split{{0, 0, 0, 0, 0, 0, 0, 1}};
  const ItemUid allAccounts{{0, 0, 0, 0, 0, 0, 0xFF, 0xFF}};
  EXPECT_TRUE(ItemUid::Equals(kSplitItemUid, split));
  EXPECT_TRUE(ItemUid::Equals(kAllAccountsItemUid, allAccounts));
  EXPECT_TRUE(ItemUid::IsZero(kNoItemUid));
  EXPECT_FALSE(ItemUid::IsZero(kSplitItemUid));
  EXPECT_FALSE(ItemUid::IsZero(kAllAccountsItemUid));
  // 0x100 sets a bit in byte 6 only, so it would come out zero if the high byte of n were dropped.
  for (std::uint16_t n : {1, 5, 9, 0x100, 0xFFFF}) EXPECT_FALSE(ItemUid::IsZero(DefaultItemUid(n)));
}

TEST(ItemUid, DefaultIdentifierIsBigEndianInLastTwoBytes) {
  ItemUid uid;
  // Filled first, so that the six leading zeros must come from the call.
  std::memset(uid.bytes, 0xEE, 8);
  MakeDefaultItemUid(uid, 0x1234);
  const ItemUid expected{{0, 0, 0, 0, 0, 0, 0x12, 0x34}};
  EXPECT_TRUE(ItemUid::Equals(uid, expected));
  // The numbering reaches the reserved values too: 1 is the split identifier and 0xFFFF the one
  // for all accounts.
  EXPECT_TRUE(ItemUid::Equals(DefaultItemUid(1), kSplitItemUid));
  EXPECT_TRUE(ItemUid::Equals(DefaultItemUid(0xFFFF), kAllAccountsItemUid));
}

TEST(ItemUid, TypeFlagsInByteSix) {
  struct Case {
    ItemUid uid;
    bool debit;
    bool numbered;
  };
  // The last two rows go beyond the built-in types: 0x40 is the numbered flag without the debit
  // flag, and 0x3F sets every bit of byte 6 except those two.
  const Case cases[] = {
      {kCheckTypeUid, true, true},       {kWithdrawalTypeUid, true, false},
      {kDepositTypeUid, false, false},   {kChargeTypeUid, true, false},
      {kAtmTypeUid, true, false},        {{{0, 0, 0, 0, 0, 0, 0x40, 0x09}}, false, true},
      {{{0, 0, 0, 0, 0, 0, 0x3F, 0xFF}}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.debit, IsDebitTypeUid(c.uid)) << int(c.uid.bytes[6]);
    EXPECT_EQ(c.numbered, IsNumberedTypeUid(c.uid)) << int(c.uid.bytes[6]);
  }
}

TEST(ItemUid, SetDebitChangesOnlyTheDebitBit) {
  // 0x41 holds the numbered flag and an unrelated low bit; adding 0x80 gives 0xC1, and taking it
  // away must bring both back.
  ItemUid uid{{9, 9, 9, 9, 9, 9, 0x41, 0x07}};
  SetDebitTypeUid(uid, true);
  EXPECT_EQ(0xC1, uid.bytes[6]);
  EXPECT_TRUE(IsNumberedTypeUid(uid));
  SetDebitTypeUid(uid, false);
  EXPECT_EQ(0x41, uid.bytes[6]);
  EXPECT_EQ(0x07, uid.bytes[7]);
}

}  // namespace
