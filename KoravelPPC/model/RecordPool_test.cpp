#include "RecordPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

constexpr std::size_t kRecordSize = 100;

std::uintptr_t Address(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

// Slots made in a row lie side by side, aligned, and hold what is written
// into them while the others are in use.
TEST(RecordPool, SlotsMadeInARowLieSideBySide) {
  RecordPool pool(kRecordSize);
  EXPECT_EQ(pool.GetSlotSize() % alignof(std::max_align_t), 0u);
  EXPECT_GE(pool.GetSlotSize(), kRecordSize);
  std::vector<void*> slots;
  for (int i = 0; i < 50; ++i) {
    slots.push_back(pool.Allocate());
    std::memset(slots.back(), i, kRecordSize);
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(Address(slots[i]) % alignof(std::max_align_t), 0u);
    if (i > 0) {
      EXPECT_EQ(Address(slots[i]) - Address(slots[i - 1]), pool.GetSlotSize());
    }
    EXPECT_EQ(static_cast<unsigned char*>(slots[i])[kRecordSize - 1], i);
  }
  EXPECT_EQ(pool.GetLiveCount(), 50u);
  for (void* slot : slots) pool.Free(slot);
  EXPECT_EQ(pool.GetLiveCount(), 0u);
}

// Owns tells pool slots from other memory, so a record may come from
// either and still be freed in one way.
TEST(RecordPool, OwnsOnlyItsOwnSlots) {
  RecordPool pool(kRecordSize);
  RecordPool other(kRecordSize);
  void* slot = pool.Allocate();
  void* elsewhere = other.Allocate();
  auto* heap = new unsigned char[kRecordSize];
  EXPECT_TRUE(pool.Owns(slot));
  EXPECT_FALSE(pool.Owns(elsewhere));
  EXPECT_FALSE(pool.Owns(heap));
  EXPECT_FALSE(pool.Owns(nullptr));
  delete[] heap;
  pool.Free(slot);
  other.Free(elsewhere);
}

// Frees in any order among allocations: no slot is handed out twice while
// in use, the blocks grow as needed and an emptied pool cuts its blocks
// again from their start.
TEST(RecordPool, FreedSlotsAreUsedAgainAndNeverTwice) {
  RecordPool pool(kRecordSize);
  std::set<void*> live;
  std::uint32_t state = 7;
  for (int step = 0; step < 20000; ++step) {
    state = state * 1664525u + 1013904223u;
    if (live.empty() || (state >> 16) % 3 != 0) {
      void* slot = pool.Allocate();
      ASSERT_TRUE(live.insert(slot).second) << "handed out twice at step " << step;
    } else {
      auto victim = live.begin();
      std::advance(victim, (state >> 8) % live.size());
      pool.Free(*victim);
      live.erase(victim);
    }
    ASSERT_EQ(pool.GetLiveCount(), live.size());
  }
  const std::size_t blocks = pool.GetBlockCount();
  EXPECT_GT(blocks, 1u);
  for (void* slot : live) pool.Free(slot);
  live.clear();
  void* first = pool.Allocate();
  void* second = pool.Allocate();
  EXPECT_EQ(Address(second) - Address(first), pool.GetSlotSize()) << "an empty block is cut from its start";
  EXPECT_EQ(pool.GetBlockCount(), blocks) << "emptied blocks are kept for the next records";
  pool.Free(first);
  pool.Free(second);
}

// SlotAhead names the slots the coming allocations give while they cut
// the open block in order, and nothing once a freed slot or a new block
// would come next.
TEST(RecordPool, SlotAheadIsWhereTheComingSlotsLie) {
  RecordPool pool(kRecordSize);
  EXPECT_EQ(pool.SlotAhead(1), nullptr) << "no block yet";
  std::vector<void*> slots{pool.Allocate()};
  std::vector<const void*> foreseen;
  for (std::size_t ahead = 1; ahead <= 5; ++ahead) foreseen.push_back(pool.SlotAhead(ahead));
  for (int i = 0; i < 5; ++i) slots.push_back(pool.Allocate());
  EXPECT_EQ(foreseen, std::vector<const void*>(slots.begin() + 1, slots.end()));

  while (pool.SlotAhead(2) != nullptr) slots.push_back(pool.Allocate());
  void* last = const_cast<void*>(pool.SlotAhead(1));
  ASSERT_NE(last, nullptr);
  slots.push_back(pool.Allocate());
  EXPECT_EQ(slots.back(), last) << "the block's last slot";
  EXPECT_EQ(pool.SlotAhead(1), nullptr) << "the next comes from a new block";

  void* reused = slots[2];
  pool.Free(reused);
  slots.erase(slots.begin() + 2);
  slots.push_back(pool.Allocate());
  EXPECT_EQ(pool.SlotAhead(1), nullptr) << "cutting in order has stopped";
  for (void* slot : slots) pool.Free(slot);
}

// Reserve maps at most one block, for what the blocks' free slots lack
// (freed ones counted), and the reserved records then come without another.
TEST(RecordPool, ReservedRoomTakesNoFurtherBlock) {
  RecordPool pool(kRecordSize);
  std::vector<void*> slots;
  for (int i = 0; i < 100; ++i) slots.push_back(pool.Allocate());
  for (int i = 0; i < 100; i += 2) pool.Free(slots[static_cast<std::size_t>(i)]);
  std::vector<void*> kept;
  for (int i = 1; i < 100; i += 2) kept.push_back(slots[static_cast<std::size_t>(i)]);
  const std::size_t blocks = pool.GetBlockCount();
  pool.Reserve(50);
  EXPECT_EQ(pool.GetBlockCount(), blocks) << "the freed slots hold 50";
  for (const std::size_t count : {std::size_t{5000}, std::size_t{1}, std::size_t{20000}}) {
    const std::size_t before = pool.GetBlockCount();
    pool.Reserve(count);
    const std::size_t reserved = pool.GetBlockCount();
    EXPECT_LE(reserved, before + 1);
    std::set<void*> made;
    for (std::size_t i = 0; i < count; ++i) ASSERT_TRUE(made.insert(pool.Allocate()).second);
    EXPECT_EQ(pool.GetBlockCount(), reserved) << count << " reserved";
    kept.insert(kept.end(), made.begin(), made.end());
  }
  EXPECT_EQ(pool.GetLiveCount(), kept.size());
  for (void* slot : kept) pool.Free(slot);
}

}  // namespace
