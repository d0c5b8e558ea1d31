/*
 * Checks the delay table, the deadline counted from the clock, and the lock decision, which takes
 * all its inputs as arguments and so needs no window or stored settings.
 */
#include "shell/KVLockCheck.h"

#include <gtest/gtest.h>

#include "model/DateUtils.h"

namespace {

TEST(LockDeadline, DelaysOfEveryChoice) {
  // The last two zeros belong to indexes 9 and 10, just past the nine choices.
  const std::uint32_t expected[] = {0, 60, 120, 180, 300, 600, 900, 1200, 1800, 0, 0};
  for (std::uint32_t index = 0; index < 11; ++index)
    EXPECT_EQ(expected[index], LockDelaySeconds(index)) << index;
  EXPECT_EQ(0u, LockDelaySeconds(0xFFFFFFFFu));
}

TEST(LockDeadline, CountsFromNow) {
  // Clock readings on both sides allow for a second passing during the call.
  PalmDateTime before = GetToday(kDayBoundaryNone);
  PalmDateTime deadline = ComputeLockDeadline(8);
  PalmDateTime after = GetToday(kDayBoundaryNone);
  EXPECT_GE(deadline, before + 1800);
  EXPECT_LE(deadline, after + 1800);
}

TEST(LockCheck, LocksOnlyWithPasswordPassedDeadlineAndNotOverUnlockView) {
  // A deadline equal to now has already passed.
  EXPECT_TRUE(KVLockCheck::MustLock(true, 1000, 1000, 31));
  EXPECT_TRUE(KVLockCheck::MustLock(true, 0, 1000, 2));
  EXPECT_FALSE(KVLockCheck::MustLock(true, 1001, 1000, 2));
  EXPECT_FALSE(KVLockCheck::MustLock(false, 0, 1000, 2));
  // Differs from the second case in the view id alone.
  EXPECT_FALSE(KVLockCheck::MustLock(true, 0, 1000, 68));
}

// A clock set back leaves the stored deadline far ahead.
TEST(LockCheck, ADeadlineBeyondTheLongestDelayHasPassed) {
  EXPECT_FALSE(KVLockCheck::MustLock(true, 1000 + 1800, 1000, 2));
  EXPECT_TRUE(KVLockCheck::MustLock(true, 1000 + 1801, 1000, 2));
  EXPECT_TRUE(KVLockCheck::MustLock(true, 4'000'000'000u, 1000, 2));
}

}  // namespace
