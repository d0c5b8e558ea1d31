/*
 * Drives controls inside a real parent window and checks what they send and draw. ControlTestHost
 * creates the window, and its Proc finds the object again through GWL_USERDATA, offers each
 * message to the hook and queues notifications until take() collects them. ScreenShot copies the
 * composed screen once, and its queries then read that copy. The queues are pumped until idle
 * before results are read, so posted work and painting are finished by then.
 */
#include "controls/ControlTestHost.h"

#include <algorithm>
#include <cstdio>

#include "gdi/ScreenConfig.h"
#include "gdi/Surface.h"
#include "user/Screen.h"

namespace platform::controls::test {
namespace {
constexpr LPCWSTR kHostClass = u"ControlTestHost";
}

ControlTestHost::ControlTestHost(DWORD style, RECT where) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = kHostClass;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&wc);
  window_ = CreateWindowExW(0, kHostClass, u"Host", style, where.left, where.top, where.right - where.left,
                            where.bottom - where.top, nullptr, nullptr, nullptr, this);
  // The pointer is stored only after CreateWindowExW returns, so messages sent during creation
  // find no host and go straight to DefWindowProcW.
  SetWindowLongW(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
  platform::headless::PumpUntilIdle();
}

ControlTestHost::~ControlTestHost() {
  // A test may already have destroyed the window, hence the check.
  if (IsWindow(window_)) DestroyWindow(window_);
}

HWND ControlTestHost::add(LPCWSTR className, LPCWSTR text, DWORD style, RECT r, int id, DWORD exStyle) {
  // For a child window the menu parameter carries the control id, which later comes back in
  // WM_COMMAND and WM_NOTIFY.
  HWND control = CreateWindowExW(exStyle, className, text, style | WS_CHILD, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, window_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                 nullptr, nullptr);
  platform::headless::PumpUntilIdle();
  return control;
}

std::vector<Notification> ControlTestHost::take() {
  platform::headless::PumpUntilIdle();
  std::vector<Notification> out;
  // The swap empties the queue, so each notification is handed out once.
  out.swap(notifications_);
  return out;
}

LRESULT CALLBACK ControlTestHost::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* host = reinterpret_cast<ControlTestHost*>(GetWindowLongW(window, GWL_USERDATA));
  // The hook comes before the recording: a WM_COMMAND or WM_NOTIFY that it marks as handled never
  // reaches take().
  if (host && host->hook) {
    bool handled = false;
    LRESULT result = host->hook(window, message, wParam, lParam, handled);
    if (handled) return result;
  }
  // The code is widened through short to keep its sign, so 0xFFFF is recorded as -1.
  if (host && message == WM_COMMAND)
    host->notifications_.push_back(Notification{WM_COMMAND, LOWORD(wParam), static_cast<short>(HIWORD(wParam))});
  if (host && message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    host->notifications_.push_back(
        Notification{WM_NOTIFY, static_cast<int>(header->idFrom), static_cast<int>(header->code)});
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

ScreenShot::ScreenShot() {
  platform::headless::PumpUntilIdle();
  platform::gdi::ScreenConfig screen = platform::gdi::CurrentScreen();
  platform::gdi::Surface surface(screen.width, screen.height);
  platform::user::ComposeScreen(surface);
  width_ = screen.width;
  height_ = screen.height;
  pixels_.resize(static_cast<size_t>(width_) * height_);
  // The lock is held for the flush and the whole copy, so the picture belongs to one moment.
  std::lock_guard lock(surface.mutex());
  surface.flush();
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) pixels_[static_cast<size_t>(y) * width_ + x] = surface.pixel(x, y);
}

COLORREF ScreenShot::pixel(int x, int y) const {
  // Points off the screen give CLR_INVALID, so areas that reach past the edge can be scanned
  // without clipping.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  std::uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
  // The stored pixel has red in the high colour byte, while COLORREF has it in the low one:
  // 0xFF8000 becomes RGB(255, 128, 0).
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

namespace {
// Compares the channel sum with 384, an average of 128. Grey 127 (381) is ink and grey 128 (384)
// is not; pure red (255) also counts.
bool IsInk(COLORREF c) { return c != CLR_INVALID && (GetRValue(c) + GetGValue(c) + GetBValue(c)) < 3 * 128; }
}  // namespace

int ScreenShot::inkIn(const RECT& area) const {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) count += IsInk(pixel(x, y));
  return count;
}

int ScreenShot::inkRows(const RECT& area) const {
  int runs = 0;
  bool previous = false;
  for (int y = area.top; y < area.bottom; ++y) {
    // Tests one row at a time. Rows blank, ink, ink, blank, ink give 2 runs, as two lines of text
    // would.
    bool ink = inkIn(RECT{area.left, y, area.right, y + 1}) > 0;
    if (ink && !previous) ++runs;
    previous = ink;
  }
  return runs;
}

// The columns are screen coordinates, not offsets from the area's left edge, and both ends are
// inclusive.
std::pair<int, int> ScreenShot::inkSpan(const RECT& area) const {
  int left = -1, right = -1;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (IsInk(pixel(x, y))) {
        if (left < 0 || x < left) left = x;
        right = std::max(right, x);
      }
  return {left, right};
}

bool ScreenShot::anyPixel(const RECT& area, COLORREF colour) const {
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (pixel(x, y) == colour) return true;
  return false;
}

RECT ScreenRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// On a mismatch the actual checksum is printed as a C++ literal that can be pasted in as the new
// expected value. The picture shows the whole screen, not just the area.
bool AreaMatches(const RECT& area, std::uint64_t expected, const std::string& pictureName) {
  platform::headless::PumpUntilIdle();
  std::uint64_t actual = platform::headless::ScreenChecksum(area);
  if (actual == expected) return true;
  std::string path = platform::headless::FailurePicturePath(pictureName);
  platform::headless::WriteScreenPng(path);
  std::fprintf(stderr, "%s: checksum 0x%llxull, picture %s\n", pictureName.c_str(),
               static_cast<unsigned long long>(actual), path.c_str());
  return false;
}

}  // namespace platform::controls::test
