/*
 * Checks RunInParallel with no, one and several indices, and with one index that throws.
 */
#include "RunInParallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(RunInParallel, EachIndexRunsOnceTheFirstOnTheCallingThread) {
  for (const std::size_t count : {0, 1, 5}) {
    // One atomic counter for each index, since different threads may raise them; an index run
    // twice would show as 2.
    std::vector<std::atomic<int>> runs(count);
    std::vector<std::thread::id> threads(count);
    RunInParallel(count, [&](std::size_t index) {
      ++runs[index];
      threads[index] = std::this_thread::get_id();
    });
    for (std::size_t index = 0; index < count; ++index) EXPECT_EQ(runs[index].load(), 1) << index;
    if (count > 0) {
      EXPECT_EQ(threads[0], std::this_thread::get_id());
    }
  }
}

// A failure is thrown to the caller only when every other work is done.
TEST(RunInParallel, AFailureIsThrownAfterAllWorkEnded) {
  std::atomic<int> finished{0};
  const auto work = [&](std::size_t index) {
    // Index 1 throws at once while the others sleep for 20 ms, so a call that ended early would
    // leave `finished` below 3.
    if (index == 1) throw std::runtime_error("part 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++finished;
  };
  try {
    RunInParallel(4, work);
    FAIL() << "nothing thrown";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "part 1");
  }
  EXPECT_EQ(finished.load(), 3);
}

}  // namespace
