/*
 * Checks that a thread neither sees nor changes another's last error.
 */
#include <thread>

#include <gtest/gtest.h>

#include "platform/kernel.h"

TEST(LastError, IsKeptPerThread) {
  SetLastError(ERROR_ALREADY_EXISTS);
  // Starts nonzero so the thread must overwrite it.
  DWORD seenByOther = 1;
  std::thread other([&] {
    seenByOther = GetLastError();
    SetLastError(ERROR_FILE_NOT_FOUND);
  });
  other.join();
  EXPECT_EQ(seenByOther, ERROR_SUCCESS);
  EXPECT_EQ(GetLastError(), 183u);
}
