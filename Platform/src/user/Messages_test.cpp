/*
 * Exercises posting, sending, timers, quitting, registered messages and subclassing through the
 * Win32 calls, inside a headless session. The fixture gives each test its own session with a
 * virtual clock, so timers move when a test advances the clock and not with real time. Windows of
 * the recording class note what reaches them in a shared Recorder, which tests empty with take()
 * before they check their own messages. Tests across threads use promises, atomics or a joined
 * thread to fix the order of events.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless_driver.h"
#include "platform/registered_messages.h"
#include "platform/win32.h"
#include "user/OtherThread.h"
#include "user/RecordingWindow.h"

using platform::user::test::OtherThread;
using platform::user::test::RecordingProc;
using platform::user::test::Recorder;
using platform::user::test::RegisterRecordingClass;

namespace {

class MessagesTest : public ::testing::Test {
 protected:
  MessagesTest() : session_(Options()) {}
  static platform::headless::SessionOptions Options() {
    platform::headless::SessionOptions o;
    o.virtualClock = true;
    return o;
  }
  HWND MakeWindow(DWORD style = WS_VISIBLE) {
    RegisterRecordingClass();
    HWND w = CreateWindowExW(0, u"Recording", u"Test", style, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    // Throws away what creating the window recorded, so that a test sees just what it causes
    // itself.
    Recorder::Instance().take();
    return w;
  }
  std::vector<UINT> Drain() {
    std::vector<UINT> seen;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      seen.push_back(msg.message);
      // Dispatching is needed for the loop to end: fetching a WM_PAINT does not clear it, so it
      // returns until the window's procedure has dealt with it.
      DispatchMessageW(&msg);
    }
    return seen;
  }
  platform::headless::Session session_;
};

TEST_F(MessagesTest, PostedMessagesComeInOrderAndPaintOnlyWhenNothingElseIsQueued) {
  HWND w = MakeWindow();
  Drain();
  // Invalidated before anything is posted, yet WM_PAINT is expected last: its place comes from the
  // order of the look, not from the order of events.
  InvalidateRect(w, nullptr, TRUE);
  PostMessageW(w, WM_APP + 1, 0, 0);
  PostMessageW(w, WM_APP + 2, 0, 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_APP + 3, 0, 0);
  EXPECT_EQ(Drain(), (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_APP + 3, WM_PAINT}));
}

TEST_F(MessagesTest, PeekWithoutRemoveLeavesTheMessage) {
  HWND w = MakeWindow();
  Drain();
  PostMessageW(w, WM_APP, 7, 8);
  MSG msg;
  // The first look must leave the message for the second, which removes it, so the third finds
  // nothing.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, PointerSizedParametersSurvivePosting) {
  HWND w = MakeWindow();
  Drain();
  int object = 0;
  PostMessageW(w, WM_APP, reinterpret_cast<WPARAM>(&object), reinterpret_cast<LPARAM>(&object));
  MSG msg;
  // Filters by window and by a range of a single message.
  ASSERT_TRUE(PeekMessageW(&msg, w, WM_APP, WM_APP, PM_REMOVE));
  EXPECT_EQ(reinterpret_cast<int*>(msg.wParam), &object);
  EXPECT_EQ(reinterpret_cast<int*>(msg.lParam), &object);
}

TEST_F(MessagesTest, QuitEndsGetMessageWithTheExitCode) {
  PostQuitMessage(3);
  MSG msg;
  // GetMessageW returns FALSE for WM_QUIT but still fills in the message, with the exit code in
  // wParam.
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessagesTest, TimersFireWhenDueAndAfterPostedMessages) {
  HWND w = MakeWindow();
  Drain();
  SetTimer(w, 5, 100, nullptr);
  platform::headless::AdvanceClock(50);
  EXPECT_EQ(Recorder::Instance().messages({WM_TIMER}), std::vector<UINT>{});
  // The clock now stands 110 past SetTimer, beyond one interval of 100 but short of two, so
  // exactly one WM_TIMER is expected.
  platform::headless::AdvanceClock(60);
  auto timers = Recorder::Instance().take();
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(timers[0].wParam, 5u);

  // A posted message waiting when the timer falls due still comes first.
  PostMessageW(w, WM_APP, 0, 0);
  // The timer was last fetched no later than 110, so it is due again by 210, which is where this
  // step ends.
  platform::headless::AdvanceClock(100);
  EXPECT_EQ(Recorder::Instance().messages({WM_APP, WM_TIMER}), (std::vector<UINT>{WM_APP, WM_TIMER}));
  EXPECT_TRUE(KillTimer(w, 5));
  // Three intervals long, so a timer that had survived KillTimer would show.
  platform::headless::AdvanceClock(300);
  EXPECT_EQ(Recorder::Instance().messages({WM_TIMER}), std::vector<UINT>{});
}

std::atomic<int> gCallbacks{0};
void CountingTimer(HWND, UINT, UINT_PTR, DWORD) { ++gCallbacks; }

TEST_F(MessagesTest, ThreadTimerCallsItsCallbackThroughDispatch) {
  gCallbacks = 0;
  // With no window, the id comes from SetTimer's result, and the message reaches the callback
  // through DispatchMessageW rather than a window procedure.
  UINT_PTR id = SetTimer(nullptr, 0, 20, CountingTimer);
  ASSERT_NE(id, 0u);
  platform::headless::AdvanceClock(25);
  EXPECT_EQ(gCallbacks.load(), 1);
  // One-shot by the caller's own KillTimer.
  KillTimer(nullptr, id);
  platform::headless::AdvanceClock(100);
  EXPECT_EQ(gCallbacks.load(), 1);
}

TEST_F(MessagesTest, DefWindowProcIgnoresApplicationAndRegisteredMessages) {
  HWND w = MakeWindow();
  UINT registered = RegisterWindowMessageW(u"Some_Message");
  EXPECT_EQ(DefWindowProcW(w, WM_APP + 5, 1, 2), 0);
  EXPECT_EQ(DefWindowProcW(w, registered, 1, 2), 0);
  EXPECT_TRUE(IsWindow(w));
}

TEST_F(MessagesTest, RegisteredMessagesShareNumbersByNameWithoutRegardToCase) {
  UINT a = RegisterWindowMessageW(u"KV_SYNC_START");
  UINT b = RegisterWindowMessageW(u"kv_sync_start");
  UINT c = RegisterWindowMessageW(u"KV_SYNC_END");
  // Registered messages have numbers from 0xC000 to 0xFFFF; 0 means failure, as for the empty name
  // below.
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
}

// Names registered together are numbered as one at a time would number
// them: the new ones added to the shared table once each, in their order.
TEST_F(MessagesTest, NamesRegisteredTogetherAreNumberedAsOneAtATime) {
  const UINT known = RegisterWindowMessageW(u"KV_SYNC_START");
  const LPCWSTR names[] = {u"KV_SYNC_REFRESH", u"kv_sync_start", u"", u"KV_SYNC_END", u"kv_sync_refresh"};
  UINT numbers[std::size(names)] = {};
  platform::RegisterWindowMessages(names, numbers, std::size(names));
  // The two new names take the next numbers in order of first appearance. The known name keeps its
  // own, the empty one gives 0, and the last repeats the first in another case, so it gets the
  // same number.
  EXPECT_EQ(std::vector<UINT>(std::begin(numbers), std::end(numbers)),
            (std::vector<UINT>{known + 1, known, 0u, known + 2, known + 1}));
  EXPECT_EQ(RegisterWindowMessageW(u"kv_sync_end"), known + 2);
  std::ifstream table(session_.deviceRoot() + "/run/ui-messages");
  std::vector<std::string> lines;
  for (std::string line; std::getline(table, line);) lines.push_back(line);
  // The table has one line for each number from 0xC000 to known + 2. If known were 0xC000, that
  // would be 3 lines.
  ASSERT_EQ(lines.size(), known - 0xC000u + 3);
  for (const std::string& line : lines) EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
}

// Another process stopped while it holds the table's lock does not hold up
// a name that is already there.
TEST_F(MessagesTest, ARegisteredNameIsFoundWhileAnotherProcessHoldsTheTable) {
  UINT first = RegisterWindowMessageW(u"KV_SYNC_START");
  const std::string table = session_.deviceRoot() + "/run/ui-messages";
  {
    std::ofstream out(table, std::ios::app);
    // Written straight into the file, as another program would add it. As the next line of the
    // table, it must get the number after `first`.
    out << "OTHER_PROGRAMS_MESSAGE\n";
  }
  // A flock lock belongs to the open file, not to the process, so this separate open() shuts out
  // other opens in this same process as another program would.
  int held = open(table.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  auto found = std::async(std::launch::async, [] { return RegisterWindowMessageW(u"other_programs_message"); });
  bool answered = found.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  // Closing the file releases the lock, so even a lookup that was held up can finish and get()
  // below does not hang.
  close(held);
  EXPECT_TRUE(answered);
  EXPECT_EQ(found.get(), first + 1);
}

// Atomic because the other thread's window procedure uses these while the test's thread sets or
// reads them.
std::atomic<DWORD> gHandledOn{0};
std::atomic<HWND> gCallBack{nullptr};

LRESULT AnsweringProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP + 10) {
    gHandledOn = GetCurrentThreadId();
    // Sends back to the sender's window while the sender waits.
    LRESULT inner = gCallBack.load() ? SendMessageW(gCallBack.load(), WM_APP + 11, 0, 0) : 0;
    return 40 + inner;
  }
  if (message == WM_APP + 11) return 2;
  return RecordingProc(window, message, wParam, lParam);
}

TEST_F(MessagesTest, SentMessageRunsOnTheWindowsThreadWhileTheSenderServesItsOwn) {
  RegisterRecordingClass();
  WNDCLASSW wc{};
  wc.lpfnWndProc = AnsweringProc;
  wc.lpszClassName = u"Answering";
  RegisterClassW(&wc);
  HWND mine = CreateWindowExW(0, u"Answering", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  gCallBack = mine;
  OtherThread other;
  SetWindowLongW(other.window(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(AnsweringProc));
  // The answer 42 is 40 from the other thread plus 2 from the message it sends back. That 2 can
  // come only if this thread serves its own window while it waits.
  EXPECT_EQ(SendMessageW(other.window(), WM_APP + 10, 0, 0), 42);
  EXPECT_EQ(gHandledOn.load(), other.threadId());
  gCallBack = nullptr;
}

// A program's start-up work runs before its message loop: until the thread
// with the windows first looks at its queue, nothing is idle.
TEST_F(MessagesTest, AThreadWithWindowsIsBusyUntilItReachesItsMessageLoop) {
  RegisterRecordingClass();
  std::promise<DWORD> started;
  std::promise<void> startUpDone;
  std::thread program([&, done = startUpDone.get_future()] {
    HWND w = CreateWindowExW(0, u"Recording", u"Starting", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Set after the window exists, so the check for idleness cannot run before there is a window
    // to count.
    started.set_value(GetCurrentThreadId());
    done.wait();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    DestroyWindow(w);
  });
  const DWORD programThread = started.get_future().get();
  // The thread is held at done.wait() and has not looked at its queue, so its window must keep the
  // session busy for the whole 200 ms.
  EXPECT_FALSE(platform::headless::PumpUntilIdle(200));
  startUpDone.set_value();
  EXPECT_TRUE(platform::headless::PumpUntilIdle());
  // GetMessageW ends the loop on the message number alone, so a posted WM_QUIT works too.
  // PostQuitMessage would reach just the calling thread's queue.
  PostThreadMessageW(programThread, WM_QUIT, 0, 0);
  program.join();
}

TEST_F(MessagesTest, SubclassingChainsThroughCallWindowProc) {
  // Static, because the lambda below must capture nothing to become a plain function pointer.
  static WNDPROC previous = nullptr;
  static std::vector<std::string> calls;
  calls.clear();
  HWND w = MakeWindow(0);
  auto sub = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_APP) calls.push_back("sub");
    return CallWindowProcW(previous, h, m, wp, lp);
  };
  // The unary plus turns the lambda into a function pointer, which can then be cast to LONG_PTR.
  previous = reinterpret_cast<WNDPROC>(SetWindowLongW(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+sub)));
  EXPECT_EQ(previous, &RecordingProc);
  SendMessageW(w, WM_APP, 0, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"sub"});
  // The original procedure must still receive the message, once, after the subclass passes it on.
  EXPECT_EQ(Recorder::Instance().messages({WM_APP}), std::vector<UINT>{WM_APP});
  EXPECT_EQ(GetWindowLongW(w, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(+sub));
}

}  // namespace
