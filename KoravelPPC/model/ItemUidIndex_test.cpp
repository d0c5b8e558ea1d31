#include "ItemUidIndex.h"

#include <gtest/gtest.h>

namespace {

ItemUid Numbered(std::uint32_t n) {
  ItemUid id = kNoItemUid;
  // As generated: a run value the same for all, the count above it.
  id.bytes[0] = 0x12;
  id.bytes[1] = 0x34;
  id.bytes[2] = static_cast<std::uint8_t>(n);
  id.bytes[3] = static_cast<std::uint8_t>(n >> 8);
  id.bytes[4] = static_cast<std::uint8_t>(n >> 16);
  return id;
}

// Identifiers that differ only in their middle bytes stay apart through
// growth; the zero identifier is a key like any other; one added again
// keeps its first value.
TEST(ItemUidIndex, FindsEveryIdentifierAddedThroughGrowth) {
  ItemUidIndex index;
  EXPECT_EQ(index.Find(Numbered(1)), ItemUidIndex::kMissing);
  constexpr std::uint32_t kIds = 5000;
  for (std::uint32_t i = 0; i < kIds; ++i) index.Add(Numbered(i), i);
  for (std::uint32_t i = 0; i < kIds; ++i) index.Add(Numbered(i), 999999);
  index.Add(kNoItemUid, 7);
  EXPECT_EQ(index.Count(), kIds + 1);
  for (std::uint32_t i = 0; i < kIds; ++i) ASSERT_EQ(index.Find(Numbered(i)), i) << i;
  EXPECT_EQ(index.Find(kNoItemUid), 7u);
  for (std::uint32_t i = kIds; i < 2 * kIds; ++i) ASSERT_EQ(index.Find(Numbered(i)), ItemUidIndex::kMissing) << i;
  index.Clear();
  EXPECT_EQ(index.Count(), 0u);
  EXPECT_EQ(index.Find(Numbered(3)), ItemUidIndex::kMissing);
  index.Add(Numbered(3), 4);
  EXPECT_EQ(index.Find(Numbered(3)), 4u);
}

}  // namespace
