/*
 * Checks painting through real windows on a headless screen, by the pixels shown and the update
 * rectangles received. FillingProc fills a window with the colour in its user data and logs each
 * rcPaint in gPaints. A test usually creates windows, pumps until idle so that pending paints run,
 * changes something, pumps again and then looks at pixels or drains the log. Most top windows
 * start at y 26, so the tests write screen positions as 26 plus the client position.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>
#include <condition_variable>
#include <thread>

#include "platform/headless_driver.h"
#include "platform/win32.h"
#include "user/RecordingWindow.h"

using platform::headless::ScreenPixel;
using platform::user::test::Recorder;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Guards gPaints, since FillingProc also runs on the second thread of one test.
std::mutex gPaintsMutex;
std::vector<std::pair<HWND, RECT>> gPaints;

// Paints its whole client area in the colour kept in GWL_USERDATA.
LRESULT FillingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::user::test::Recorder::Instance().add({window, message, wParam, lParam});
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    {
      std::lock_guard lock(gPaintsMutex);
      gPaints.emplace_back(window, ps.rcPaint);
    }
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongW(window, GWL_USERDATA)));
    RECT client;
    GetClientRect(window, &client);
    // Fills everything although perhaps only a part is due; the clip set by BeginPaint keeps the
    // pixels outside rcPaint as they were.
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class PaintingTest : public ::testing::Test {
 protected:
  // The session_ member is built before this body runs, so the classes are registered inside a
  // live session. Taking the recorder's content drops what earlier tests left there.
  PaintingTest() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FillingProc;
    wc.lpszClassName = u"Filling";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&wc);
    platform::user::test::RegisterRecordingClass(u"Plain", CreateSolidBrush(kBlue));
    Recorder::Instance().take();
  }
  HWND Filling(COLORREF colour, HWND parent, RECT r, DWORD style) {
    HWND w = CreateWindowExW(0, u"Filling", u"", style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parent, nullptr, nullptr, nullptr);
    // The colour is set only after creation, so tests must pump afterwards to see it.
    SetWindowLongW(w, GWL_USERDATA, static_cast<LONG_PTR>(colour));
    return w;
  }
  HWND Top(COLORREF colour) {
    return Filling(colour, nullptr, RECT{0, 26, 240, 320}, WS_VISIBLE);
  }
  // Returns the rectangles of one window but empties the log for all of them, so a second window's
  // paints cannot be asked for afterwards.
  std::vector<RECT> PaintRects(HWND w) {
    std::vector<RECT> out;
    std::lock_guard lock(gPaintsMutex);
    for (auto& [window, rect] : gPaints)
      if (window == w) out.push_back(rect);
    gPaints.clear();
    return out;
  }
  // The picture is written only on a mismatch, before the expectation reports it.
  void ExpectScreen(int x, int y, COLORREF expected, const char* name) {
    COLORREF actual = ScreenPixel(x, y);
    if (actual != expected) platform::headless::WriteScreenPng(platform::headless::FailurePicturePath(name));
    EXPECT_EQ(actual, expected) << name << " at " << x << "," << y;
  }
  platform::headless::Session session_;
};

TEST_F(PaintingTest, ClassBrushErasesAndThePaintRectIsTheInvalidatedOne) {
  HWND w = CreateWindowExW(0, u"Plain", u"", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
  platform::headless::PumpUntilIdle();
  ExpectScreen(100, 100, kBlue, "erase");
  HWND f = Top(kRed);
  platform::headless::PumpUntilIdle();
  // Drains the first full paint, so that the next list holds just the paint of the small
  // rectangle.
  PaintRects(f);
  RECT part{10, 20, 30, 40};
  InvalidateRect(f, &part, FALSE);
  platform::headless::PumpUntilIdle();
  std::vector<RECT> rects = PaintRects(f);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].left, 10);
  EXPECT_EQ(rects[0].bottom, 40);
  ValidateRect(f, nullptr);
  InvalidateRect(f, nullptr, FALSE);
  // Validating before the pump cancels the request, so no paint may be logged.
  ValidateRect(f, nullptr);
  platform::headless::PumpUntilIdle();
  EXPECT_TRUE(PaintRects(f).empty());
  (void)w;
}

TEST_F(PaintingTest, ChildrenAreClippedOutOfTheirParent) {
  HWND top = Top(kRed);
  HWND child = Filling(kWhite, top, RECT{10, 10, 50, 50}, WS_CHILD | WS_VISIBLE);
  platform::headless::PumpUntilIdle();
  InvalidateRect(top, nullptr, TRUE);  // the parent repaints; the child keeps its pixels
  platform::headless::PumpUntilIdle();
  ExpectScreen(20, 26 + 20, kWhite, "clip-child");
  ExpectScreen(5, 26 + 5, kRed, "clip-parent");
  // Hiding the child must make the parent repaint the place it covered, with no call to
  // InvalidateRect from here.
  ShowWindow(child, SW_HIDE);
  platform::headless::PumpUntilIdle();
  ExpectScreen(20, 26 + 20, kRed, "clip-hidden");
}

// A child reaching over its parent's scroll bar is seen and hit only inside
// the parent's client area; the bar stays whole and takes the taps.
TEST_F(PaintingTest, ChildrenAreSeenAndHitOnlyInsideTheirParentsClientArea) {
  const RECT whole{0, 26, 240, 320};
  const POINT onBar{233, 26 + 120};
  // A window without a child supplies the colour the bar has at this point, so the test does not
  // depend on how the bar is drawn.
  HWND alone = Filling(kRed, nullptr, whole, WS_VISIBLE | WS_VSCROLL);
  platform::headless::PumpUntilIdle();
  const COLORREF bar = ScreenPixel(onBar.x, onBar.y);
  DestroyWindow(alone);
  HWND top = Filling(kRed, nullptr, whole, WS_VISIBLE | WS_VSCROLL);
  // The child spans x 200 to 300 and y 100 to 140, so it would cover the point at x 233 if it were
  // not clipped.
  HWND child = Filling(kWhite, top, RECT{200, 100, 300, 140}, WS_CHILD | WS_VISIBLE);
  platform::headless::PumpUntilIdle();
  ExpectScreen(onBar.x, onBar.y, bar, "bar-under-child");
  ExpectScreen(210, 26 + 120, kWhite, "child-inside");
  EXPECT_EQ(WindowFromPoint(onBar), top);
  EXPECT_EQ(WindowFromPoint(POINT{210, 26 + 120}), child);
}

TEST_F(PaintingTest, ClipSiblingsKeepsTheFrontSiblingVisible) {
  HWND top = Top(kWhite);
  HWND back = Filling(kRed, top, RECT{0, 0, 50, 50}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  Filling(kBlue, top, RECT{25, 25, 75, 75}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  platform::headless::PumpUntilIdle();
  // Only the back window repaints here. Client point (30, 30) lies in both siblings and must stay
  // blue, while (10, 10) belongs to the back one alone.
  InvalidateRect(back, nullptr, TRUE);
  platform::headless::PumpUntilIdle();
  ExpectScreen(30, 26 + 30, kBlue, "siblings-front");
  ExpectScreen(10, 26 + 10, kRed, "siblings-back");
}

TEST_F(PaintingTest, StyleChangedAtRunTimeIsHonouredAtTheNextPaint) {
  HWND top = Top(kWhite);
  HWND child = Filling(kWhite, top, RECT{10, 10, 50, 50}, WS_CHILD | WS_VISIBLE);
  platform::headless::PumpUntilIdle();
  ExpectScreen(10, 26 + 10, kWhite, "style-before");
  // Client point (10, 10) of the parent is the child's top left pixel, so it turns black once the
  // frame is drawn there.
  SetWindowLongW(child, GWL_STYLE, GetWindowLongW(child, GWL_STYLE) | WS_BORDER);
  InvalidateRect(child, nullptr, TRUE);
  platform::headless::PumpUntilIdle();
  ExpectScreen(10, 26 + 10, RGB(0, 0, 0), "style-after");
}

// The client area is 294 high, from 26 to 320. Moving up by 30 takes the child from 40 to 10 and
// exposes rows 264 to 294. Row 15 then lies in the child's new place, and row 45 in its old one.
TEST_F(PaintingTest, ScrollingMovesChildrenAndInvalidatesWhatItUncovers) {
  HWND top = Top(kWhite);
  HWND child = Filling(kRed, top, RECT{0, 40, 20, 60}, WS_CHILD | WS_VISIBLE);
  platform::headless::PumpUntilIdle();
  // Drops the paints of the setup, so that the single rectangle found later must come from the
  // scroll.
  PaintRects(top);
  RECT exposed{};
  ScrollWindowEx(top, 0, -30, nullptr, nullptr, nullptr, &exposed, SW_SCROLLCHILDREN | SW_INVALIDATE);
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r.top, 26 + 10);
  EXPECT_EQ(exposed.top, 294 - 30);
  EXPECT_EQ(exposed.bottom, 294);
  platform::headless::PumpUntilIdle();
  std::vector<RECT> rects = PaintRects(top);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].top, 294 - 30);
  ExpectScreen(5, 26 + 15, kRed, "scrolled-child");
  ExpectScreen(5, 26 + 45, kWhite, "scrolled-away");
}

TEST_F(PaintingTest, BusyCursorIsDrawnOverTheScreenWhileShown) {
  Top(kWhite);
  platform::headless::PumpUntilIdle();
  RECT centre{100, 140, 140, 180};
  std::uint64_t before = platform::headless::ScreenChecksum(centre);
  HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  ShowCursor(TRUE);
  EXPECT_NE(platform::headless::ScreenChecksum(centre), before);
  ShowCursor(FALSE);
  SetCursor(old);
  // The same checksum as at the start shows that the cursor is laid over the screen and leaves no
  // mark in the windows' pixels.
  EXPECT_EQ(platform::headless::ScreenChecksum(centre), before);
}

// The two threads meet twice: painted tells the main thread that the pixels are ready, and done
// lets the other thread destroy its window. Without the second step the window could be gone
// before the pixels are read.
TEST_F(PaintingTest, SecondUiThreadPaintsWhileTheMainThreadIsBlocked) {
  std::mutex mutex;
  std::condition_variable cv;
  bool painted = false, done = false;
  std::thread ui([&] {
    HWND w = Filling(kRed, nullptr, RECT{40, 100, 200, 200}, WS_VISIBLE);
    // Draws outside WM_PAINT too, from this thread's own context.
    HDC dc = GetDC(w);
    RECT corner{0, 0, 10, 10};
    HBRUSH blue = CreateSolidBrush(kBlue);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    // Comes after the message loop, because the red WM_PAINT fill would otherwise cover the blue
    // corner. Screen point (42, 102) is client point (2, 2) of the window at (40, 100).
    FillRect(dc, &corner, blue);
    ReleaseDC(w, dc);
    DeleteObject(blue);
    {
      std::lock_guard lock(mutex);
      painted = true;
    }
    cv.notify_all();
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return done; });
    DestroyWindow(w);
  });
  {
    // The main thread waits without pumping, as inside a network call.
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return painted; });
  }
  ExpectScreen(100, 150, kRed, "thread-paint");
  ExpectScreen(42, 102, kBlue, "thread-getdc");
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  cv.notify_all();
  ui.join();
}

TEST_F(PaintingTest, ScreenPictureIsWrittenAsPng) {
  Top(kRed);
  platform::headless::PumpUntilIdle();
  std::string path = session_.deviceRoot() + "/screen.png";
  ASSERT_TRUE(platform::headless::WriteScreenPng(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char magic[4] = {};
  EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
  std::fclose(f);
  // A PNG file begins with a fixed signature whose second and third bytes are the letters P and N.
  EXPECT_EQ(magic[1], 'P');
  EXPECT_EQ(magic[2], 'N');
}

// Uses its own session because the fixture's takes no options. At 192 dpi, twice the usual 96, the
// top edge of 26 becomes 52.
TEST(HighResolutionScreen, MetricsAndWorkAreaScale) {
  platform::headless::SessionOptions options;
  options.screen = "480x640@192";
  platform::headless::Session session(options);
  platform::user::test::RegisterRecordingClass(u"Plain2");
  HWND w = CreateWindowExW(0, u"Plain2", u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.top, 52);
  EXPECT_EQ(r.bottom, 640);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
  HDC dc = GetDC(w);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 192);
  ReleaseDC(w, dc);
  // Without a context the screen's own dpi is expected.
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 192);
  platform::headless::RotateScreen();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  // Comparing with a list of one also fails if the rotation sends the message twice.
  EXPECT_EQ(Recorder::Instance().messages({WM_SETTINGCHANGE}, w), std::vector<UINT>{WM_SETTINGCHANGE});
}

}  // namespace
