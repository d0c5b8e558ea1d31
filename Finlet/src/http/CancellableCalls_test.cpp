/*
 * Checks polling and cancelling with calls that block on purpose. Watch serves both sides: its
 * Poll and Abort are the callbacks, and its WaitFor is the blocking call, which ends on what those
 * two record. The tests thus wait for events and need no sleeps of their own.
 */
#include "http/CancellableCalls.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// What the polls and the abort did, and a call that waits on them.
struct Watch {
  std::mutex mutex;
  std::condition_variable changed;
  int polls = 0;
  int cancelAtPoll = 0;  // 0: never
  bool aborted = false;
  std::thread::id pollThread;

  bool Poll() {
    std::lock_guard lock(mutex);
    pollThread = std::this_thread::get_id();
    ++polls;
    changed.notify_all();
    // The count is at least 1 here, so a cancelAtPoll of 0 never matches.
    return polls != cancelAtPoll;
  }
  void Abort() {
    std::lock_guard lock(mutex);
    aborted = true;
    changed.notify_all();
  }
  // Returns once `polls` polls were made or the call was aborted.
  void WaitFor(int pollCount) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return polls >= pollCount || aborted; });
  }
};

}  // namespace

TEST(CancellableCalls, PollsOnTheCallersThreadWhileACallWaits) {
  Watch watch;
  CancellableCalls calls([&] { return watch.Poll(); }, [&] { watch.Abort(); });
  std::thread::id callThread;
  EXPECT_TRUE(calls.Run([&] {
    callThread = std::this_thread::get_id();
    watch.WaitFor(3);
  }));
  // More than three polls are possible, since another may come due before the worker reports the
  // end. The fields are read without the lock because polls and abort run on this thread.
  EXPECT_GE(watch.polls, 3);
  EXPECT_FALSE(watch.aborted);
  EXPECT_EQ(watch.pollThread, std::this_thread::get_id());
  EXPECT_NE(callThread, std::this_thread::get_id());

  EXPECT_TRUE(calls.Run([] {})) << "a later call on the same thread";
}

TEST(CancellableCalls, ACancelAbortsTheCallAndWaitsForItsEnd) {
  Watch watch;
  // With a poll every 200 ms, the cancel comes after about 400 ms.
  watch.cancelAtPoll = 2;
  bool returned = false;
  {
    // The inner block destroys the object, and so joins its worker, before the counts are checked.
    CancellableCalls calls([&] { return watch.Poll(); }, [&] { watch.Abort(); });
    EXPECT_FALSE(calls.Run([&] {
      watch.WaitFor(1000);  // only the abort ends it
      returned = true;
    }));
    EXPECT_TRUE(returned) << "the call had ended when Run returned";
  }
  // Exactly two: after the cancel Run only waits and polls no more.
  EXPECT_EQ(watch.polls, 2);
  EXPECT_TRUE(watch.aborted);
}
