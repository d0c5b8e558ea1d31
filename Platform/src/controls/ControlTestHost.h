// For tests: a parent window that records the notifications its controls
// send (WM_COMMAND and WM_NOTIFY) and answers WM_CTLCOLOR* as told.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/headless_driver.h"
#include "platform/win32.h"

namespace platform::controls::test {

struct Notification {
  UINT message;  // WM_COMMAND or WM_NOTIFY
  int id;
  int code;
  bool operator==(const Notification&) const = default;
};

inline Notification Command(int id, int code) { return Notification{WM_COMMAND, id, code}; }

class ControlTestHost {
 public:
  explicit ControlTestHost(DWORD style = WS_POPUP | WS_VISIBLE, RECT where = {0, 26, 240, 320});
  ~ControlTestHost();
  HWND window() const { return window_; }
  HWND add(LPCWSTR className, LPCWSTR text, DWORD style, RECT r, int id, DWORD exStyle = 0);
  // Notifications since the last call, in order.
  std::vector<Notification> take();
  // Every other message the host received, for tests that need it.
  std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool& handled)> hook;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
  std::vector<Notification> notifications_;
};

// The composed screen at one moment, for reading many pixels.
class ScreenShot {
 public:
  ScreenShot();  // runs the queues until idle first
  COLORREF pixel(int x, int y) const;
  // Pixels of the area darker than half grey.
  int inkIn(const RECT& area) const;
  // Number of separate runs of rows that hold ink.
  int inkRows(const RECT& area) const;
  // Leftmost and rightmost columns with ink (-1 when none).
  std::pair<int, int> inkSpan(const RECT& area) const;
  bool anyPixel(const RECT& area, COLORREF colour) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

RECT ScreenRect(HWND window);

// Checksum of an area, at the current screen; writes the screen's picture
// for a person to look at when it is not the expected one.
bool AreaMatches(const RECT& area, std::uint64_t expected, const std::string& pictureName);

}  // namespace platform::controls::test
