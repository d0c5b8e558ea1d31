/*
 * Takes one thread's wait through its outcomes in turn: timeout, signalled event, posted message,
 * and a wait without handles. The steps share one event and one queue, so each must leave both
 * quiet for the next.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/headless_driver.h"
#include "platform/win32.h"

namespace {

TEST(MsgWait, EndsForASignalledObjectOrForAPostedMessage) {
  platform::headless::Session session;
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 20, QS_ALLINPUT), WAIT_TIMEOUT);
  SetEvent(event);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0);
  ResetEvent(event);
  DWORD me = GetCurrentThreadId();
  std::thread poster([me] { PostThreadMessageW(me, WM_APP, 0, 0); });
  // Joining first ensures the message is posted before the wait starts.
  poster.join();
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT), WAIT_TIMEOUT);
  CloseHandle(event);
}

}  // namespace
