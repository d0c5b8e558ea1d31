/*
 * Runs the progress window with its real thread on a headless screen and checks it from the main
 * thread. StartWindow makes the singleton and starts it; the tests then drive it through Step,
 * soft keys and messages, and observe the frame index, the screen and the cancel flag. End joins
 * the thread and frees the object, so a pointer from before it must not be used again. TearDown
 * calls End after each test, which keeps one test's window out of the next.
 */
#include "screens/online/CKVOnlineProgressDlg.h"

#include <gtest/gtest.h>


#include "platform/headless_driver.h"
#include "platform/testing_programs.h"
#include "resources/ProgramResources.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVCloseRequest.h"
#include "shell/KVMessages.h"

namespace {

namespace pt = platform::headless;

class ProgressWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterProgramResources();
    KVMessages::Register();
    instance_ = GetModuleHandleW(nullptr);
    CKVUIHelper::GetInstance().Init(instance_);
  }
  // Harmless after a test that has already called End, because without a singleton nothing
  // happens.
  void TearDown() override { CKVOnlineProgressDlg::End(); }

  CKVOnlineProgressDlg* StartWindow() {
    CKVOnlineProgressDlg* progress = CKVOnlineProgressDlg::GetInstance();
    EXPECT_NE(nullptr, progress);
    // A function that returns a value cannot use ASSERT, so a missing object is handed back as
    // null and the caller's own ASSERT_NE stops the test.
    if (progress == nullptr) return nullptr;
    EXPECT_EQ(1, progress->Start(instance_));
    pt::PumpUntilIdle();
    return progress;
  }

  // The screen area where the frames are drawn.
  static RECT FrameArea(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    // Centred by the same sum as DrawFrame, with its frame side of 34: a client 240 wide starts
    // the frame at (240 - 34) / 2 = 103. The checksum reads the screen, hence the conversion from
    // client coordinates.
    POINT origin{(client.right - 34) / 2, (client.bottom - 34) / 2};
    ClientToScreen(window, &origin);
    return RECT{origin.x, origin.y, origin.x + 34, origin.y + 34};
  }

  // Made before SetUp and destroyed after TearDown, so the window's thread has ended while the
  // session still exists.
  pt::Session session_;
  HINSTANCE instance_ = nullptr;
};

TEST_F(ProgressWindowTest, ShowsItsWindowWithLabelAndCancelKey) {
  CKVOnlineProgressDlg* progress = StartWindow();
  ASSERT_NE(nullptr, progress);
  HWND window = progress->GetWindow();
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(window, pt::FindWindowByClass(kOnlineProgressClassName));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(window, GetForegroundWindow());
  EXPECT_NE(nullptr, pt::FindWindowByText(u"Downloading...", window));
  // The window belongs to the thread that Start created, not to the one running the test.
  EXPECT_NE(GetCurrentThreadId(), GetWindowThreadProcessId(window, nullptr));
}

TEST_F(ProgressWindowTest, EachStepDrawsTheNextFrameAndSevenIsFollowedByZero) {
  CKVOnlineProgressDlg* progress = StartWindow();
  ASSERT_NE(nullptr, progress);
  RECT area = FrameArea(progress->GetWindow());
  // Twenty steps through eight frames pass from 7 to 0 at least twice, whatever frame the first
  // paint left.
  for (int step = 0; step < 20; ++step) {
    int before = progress->GetFrameIndex();
    std::uint64_t shown = pt::ScreenChecksum(area);
    progress->Step(static_cast<uint16_t>(step));
    // Lets the step be drawn before the next one. Steps sent while one is still pending would
    // merge into a single frame and the index would fall behind.
    pt::PumpUntilIdle();
    EXPECT_EQ((before + 1) % 8, progress->GetFrameIndex()) << "step " << step;
    EXPECT_NE(shown, pt::ScreenChecksum(area)) << "step " << step;
  }
  // A repaint draws the current frame and moves on as well.
  int before = progress->GetFrameIndex();
  InvalidateRect(progress->GetWindow(), nullptr, TRUE);
  pt::PumpUntilIdle();
  EXPECT_EQ((before + 1) % 8, progress->GetFrameIndex());
}

TEST_F(ProgressWindowTest, AnimatesWhileTheMainThreadIsBusyWithTheRequest) {
  CKVOnlineProgressDlg* progress = StartWindow();
  ASSERT_NE(nullptr, progress);
  // The main thread does not look at its queue while a request runs.
  int before = progress->GetFrameIndex();
  progress->Step(1);
  // Watches the atomic frame index instead of pumping messages, so the advance has to come from
  // the window's own thread.
  platform::test::WaitUntil([&] { return progress->GetFrameIndex() != before; });
  EXPECT_EQ((before + 1) % 8, progress->GetFrameIndex());
}

TEST_F(ProgressWindowTest, CancelIsReportedOnceAndCloseKeepsTheWindow) {
  CKVOnlineProgressDlg* progress = StartWindow();
  ASSERT_NE(nullptr, progress);
  EXPECT_FALSE(progress->TakeCancelFlag());
  pt::PressSoftKey(0);
  // Both presses set the same flag and the first TakeCancelFlag clears it, so two presses are
  // reported as one Cancel.
  pt::PressSoftKey(0);
  EXPECT_TRUE(progress->TakeCancelFlag());
  EXPECT_FALSE(progress->TakeCancelFlag());

  HWND window = progress->GetWindow();
  // Sent to another thread's window, so the call returns only once the message is handled.
  // OnOtherMessage turns it into a Cancel and keeps it from the default handling, which would
  // destroy the window.
  SendMessageW(window, WM_CLOSE, 0, 0);
  pt::PumpUntilIdle();
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(window, progress->GetWindow());
  EXPECT_TRUE(progress->TakeCancelFlag());
}

TEST_F(ProgressWindowTest, AProgramAskedToEndCancelsTheRequest) {
  CKVOnlineProgressDlg* progress = StartWindow();
  ASSERT_NE(nullptr, progress);
  EXPECT_FALSE(progress->TakeCancelFlag());
  KVCloseRequest::Set();  // as a termination signal does
  EXPECT_TRUE(progress->TakeCancelFlag());
  // TakeCancelFlag clears only the window's own flag; the close request is merely read and stays
  // set.
  EXPECT_TRUE(progress->TakeCancelFlag()) << "every later poll too";
  // The request is not part of the window object, so End would not reset it and later tests would
  // see a Cancel.
  KVCloseRequest::Clear();
}

TEST_F(ProgressWindowTest, EndDestroysTheWindowAndJoinsTheThreadBeforeFreeing) {
  CKVOnlineProgressDlg* progress = StartWindow();
  ASSERT_NE(nullptr, progress);
  pt::PressSoftKey(0);  // a Cancel the request never took
  CKVOnlineProgressDlg::End();
  // No pumping: End has waited for the thread, which destroyed its window.
  EXPECT_EQ(nullptr, pt::FindWindowByClass(kOnlineProgressClassName));

  CKVOnlineProgressDlg* next = StartWindow();
  ASSERT_NE(nullptr, next);
  // The flag belongs to the freed object; the new one starts with it false.
  EXPECT_FALSE(next->TakeCancelFlag());
  EXPECT_NE(nullptr, next->GetWindow());
  CKVOnlineProgressDlg::End();
  CKVOnlineProgressDlg::End();  // a second End finds nothing to do
  EXPECT_EQ(nullptr, pt::FindWindowByClass(kOnlineProgressClassName));
}

TEST_F(ProgressWindowTest, EndRightAfterStartEndsCleanly) {
  CKVOnlineProgressDlg* progress = CKVOnlineProgressDlg::GetInstance();
  ASSERT_NE(nullptr, progress);
  ASSERT_EQ(1, progress->Start(instance_));
  // Start returns only after the window is made, so the thread can already receive the end and
  // quit messages, even if its loop has not begun. They are handled in the order posted: first the
  // window goes, then the loop ends.
  CKVOnlineProgressDlg::End();
  EXPECT_EQ(nullptr, pt::FindWindowByClass(kOnlineProgressClassName));
}

TEST_F(ProgressWindowTest, StartFailsWithoutWaitingWhenTheThreadCannotMakeItsWindow) {
  // A class of that name already there: the thread cannot register its own.
  WNDCLASSW taken{};
  taken.lpfnWndProc = DefWindowProcW;
  taken.hInstance = instance_;
  taken.lpszClassName = kOnlineProgressClassName;
  ASSERT_NE(0, RegisterClassW(&taken));

  CKVOnlineProgressDlg* progress = CKVOnlineProgressDlg::GetInstance();
  ASSERT_NE(nullptr, progress);
  // The thread marks the failure before it signals the ready event, so Start wakes, waits for the
  // thread to finish and returns 0.
  EXPECT_EQ(0, progress->Start(instance_));
  EXPECT_EQ(nullptr, progress->GetWindow());
  // The thread id is 0 again after the failed start, so the step is only marked as pending and no
  // message is posted.
  progress->Step(1);  // a request without a window still reports progress
  EXPECT_FALSE(progress->TakeCancelFlag());
  CKVOnlineProgressDlg::End();
  // Frees the name again; otherwise a later Start in this process would fail in the same way.
  UnregisterClassW(kOnlineProgressClassName, instance_);
}

}  // namespace
