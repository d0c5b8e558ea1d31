#include "WorkerThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(WorkerThreads, EachIndexRunsOnceOnAsManyThreadsAsAskedFor) {
  struct Case {
    std::size_t count;
    std::size_t threads;
  } const cases[] = {{0, 4}, {1, 4}, {7, 1}, {7, 3}, {2, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " on " << c.threads);
    std::vector<std::atomic<int>> runs(c.count);
    std::vector<std::thread::id> threads(c.count);
    WorkerThreads workers;
    workers.Run(c.count, c.threads, [&](std::size_t index) {
      ++runs[index];
      threads[index] = std::this_thread::get_id();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    std::vector<std::thread::id> distinct;
    for (std::size_t index = 0; index < c.count; ++index) {
      EXPECT_EQ(runs[index].load(), 1) << index;
      if (std::find(distinct.begin(), distinct.end(), threads[index]) == distinct.end())
        distinct.push_back(threads[index]);
    }
    EXPECT_LE(distinct.size(), c.threads);
    if (c.threads == 1) {
      for (const std::thread::id& thread : threads) EXPECT_EQ(thread, std::this_thread::get_id());
    }
  }
}

// The calling thread does its own work first, then helps: with the other
// held up in its first index until the caller has taken one, it takes what
// is left.
TEST(WorkerThreads, TheCallerRunsItsOwnWorkFirstThenTakesWorkToo) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> callerDone{false};
  std::atomic<bool> callerTookWork{false};
  std::vector<std::thread::id> threads(6);
  std::vector<int> afterCaller(6, 0);
  WorkerThreads workers;
  workers.Run(
      6, 2,
      [&](std::size_t index) {
        threads[index] = std::this_thread::get_id();
        afterCaller[index] = callerDone.load() ? 1 : 0;
        if (threads[index] == caller) {
          callerTookWork = true;
          callerTookWork.notify_all();
        } else {
          callerTookWork.wait(false);
        }
      },
      [&] { callerDone = true; });
  int onCaller = 0;
  for (std::size_t index = 0; index < threads.size(); ++index) {
    if (threads[index] != caller) continue;
    ++onCaller;
    EXPECT_EQ(afterCaller[index], 1) << index;
  }
  EXPECT_GT(onCaller, 0);
}

// A failure is thrown to the caller only when every other work is done:
// the others end only after it was thrown.
TEST(WorkerThreads, AFailureIsThrownAfterAllWorkEnded) {
  std::atomic<int> finished{0};
  std::atomic<bool> thrown{false};
  const auto work = [&](std::size_t index) {
    if (index == 1) {
      thrown = true;
      thrown.notify_all();
      throw std::runtime_error("part 1");
    }
    thrown.wait(false);
    ++finished;
  };
  WorkerThreads workers;
  try {
    workers.Run(4, 4, work);
    FAIL() << "nothing thrown";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "part 1");
  }
  EXPECT_EQ(finished.load(), 3);
  // The next run starts clean.
  EXPECT_NO_THROW(workers.Run(4, 4, [](std::size_t) {}));
}

// Runs after the first are served by the threads it started, however many
// each asks for.
TEST(WorkerThreads, LaterRunsUseTheThreadsAlreadyStarted) {
  WorkerThreads workers;
  std::mutex lock;
  std::vector<std::thread::id> seen;
  const auto note = [&](std::size_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::lock_guard<std::mutex> guard(lock);
    if (std::find(seen.begin(), seen.end(), std::this_thread::get_id()) == seen.end())
      seen.push_back(std::this_thread::get_id());
  };
  for (const std::size_t threads : {3, 2, 3, 1, 3}) {
    SCOPED_TRACE(threads);
    std::vector<std::atomic<int>> runs(12);
    workers.Run(12, threads, [&](std::size_t index) {
      ++runs[index];
      note(index);
    });
    for (std::size_t index = 0; index < runs.size(); ++index) EXPECT_EQ(runs[index].load(), 1) << index;
  }
  EXPECT_LE(seen.size(), 3u);
}

}  // namespace
