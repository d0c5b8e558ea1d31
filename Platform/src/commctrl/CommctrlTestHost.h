// For tests: a top-level window that keeps every notification its child
// controls send, answers owner-draw requests through hooks, and the helpers
// that tap at a control's client coordinates.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/commctrl.h"
#include "platform/headless_driver.h"

namespace platform::commctrl::test {

struct Notice {
  UINT code;
  int item;
  int subItem;
  UINT newState;
  UINT oldState;
  UINT changed;
  int x;
  int y;
  bool operator==(const Notice&) const = default;
};

class TestHost {
 public:
  TestHost();
  ~TestHost();
  HWND window() const { return window_; }
  HWND createChild(LPCWSTR className, DWORD style, RECT r, int id = 1, LPCWSTR text = u"");

  std::vector<Notice> notices;
  // Codes of the notifications in order, those of `ignored` left out.
  std::vector<UINT> codes(const std::vector<UINT>& ignored = {}) const;
  void clear() { notices.clear(); }

  std::function<void(MEASUREITEMSTRUCT&)> onMeasure;
  std::function<void(const DRAWITEMSTRUCT&)> onDraw;
  std::function<LRESULT(NMHDR&)> onNotify;  // its answer is the notification's result
  std::vector<UINT> otherMessages;          // WM_VSCROLL, WM_HSCROLL, WM_COMMAND
  std::vector<LPARAM> otherParams;
  std::vector<WPARAM> otherWParams;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
};

// The screen point of a client point of the window.
POINT OnScreen(HWND window, POINT client);
void TapAt(HWND window, int x, int y);

// A picture check: the checksum of the window's area of the screen; a
// mismatch leaves the screen's picture beside the test log.
::testing::AssertionResult PictureMatches(HWND window, std::uint64_t expected, const std::string& name);

}  // namespace platform::commctrl::test
