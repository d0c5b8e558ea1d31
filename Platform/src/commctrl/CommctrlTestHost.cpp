/*
 * Hosts controls under test in a full-screen window and records what they send. Proc turns each
 * WM_NOTIFY into a Notice, choosing the structure to read by the sender's class and the code, then
 * lets the onNotify hook give the answer. Scroll and command messages go to three parallel
 * vectors. Creation and picture checks pump messages until idle, so a test sees settled state.
 */
#include "commctrl/CommctrlTestHost.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

namespace platform::commctrl::test {
namespace {
// Proc finds its host here, so one host can be in use at a time.
TestHost* gHost = nullptr;
}

TestHost::TestHost() {
  platform::RegisterCommonControlClasses();
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = u"CommctrlTestHost";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&wc);
  // Set before the window is created, because creation already sends messages to Proc.
  gHost = this;
  window_ = CreateWindowExW(0, u"CommctrlTestHost", u"Host", WS_POPUP | WS_VISIBLE, 0, 0,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                            nullptr, nullptr, nullptr);
  platform::headless::PumpUntilIdle();
}

TestHost::~TestHost() {
  // The window goes while gHost still points here, so messages during destruction still reach this
  // host, whose members are alive until the destructor's body ends.
  if (IsWindow(window_)) DestroyWindow(window_);
  gHost = nullptr;
}

HWND TestHost::createChild(LPCWSTR className, DWORD style, RECT r, int id, LPCWSTR text) {
  // For a child window the menu argument carries the control's id, which GetDlgCtrlID reads back.
  HWND child = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, window_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  platform::headless::PumpUntilIdle();
  return child;
}

std::vector<UINT> TestHost::codes(const std::vector<UINT>& ignored) const {
  std::vector<UINT> out;
  for (const Notice& n : notices)
    if (std::find(ignored.begin(), ignored.end(), n.code) == ignored.end()) out.push_back(n.code);
  return out;
}

LRESULT CALLBACK TestHost::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TestHost* host = gHost;
  // Messages outside a host's lifetime get the default handling.
  if (!host) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // An item and subItem of -1 mean that the code carried none.
      Notice n{header->code, -1, -1, 0, 0, 0, 0, 0};
      WCHAR name[32] = {};
      GetClassNameW(header->hwndFrom, name, 32);
      // The codes left out here come with structures other than NMLISTVIEW, and reading them as
      // one could run past their end.
      if (std::u16string(name) == u"SysListView32" && header->code != NM_RECOGNIZEGESTURE &&
          header->code != LVN_KEYDOWN && header->code != LVN_GETDISPINFOW &&
          header->code != NM_SETFOCUS && header->code != NM_KILLFOCUS && header->code != NM_RETURN) {
        auto* lv = reinterpret_cast<NMLISTVIEW*>(lParam);
        n = Notice{header->code, lv->iItem, lv->iSubItem, lv->uNewState, lv->uOldState, lv->uChanged,
                   static_cast<int>(lv->ptAction.x), static_cast<int>(lv->ptAction.y)};
      } else if (header->code == NM_RECOGNIZEGESTURE) {
        auto* g = reinterpret_cast<NMRGINFO*>(lParam);
        n.item = static_cast<int>(g->dwItemSpec);
        n.x = g->ptAction.x;
        n.y = g->ptAction.y;
      } else if (header->code == LVN_KEYDOWN) {
        n.item = reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey;
      } else if (header->code == UDN_DELTAPOS) {
        auto* ud = reinterpret_cast<NMUPDOWN*>(lParam);
        n.item = ud->iPos;
        n.subItem = ud->iDelta;
      } else if (header->code >= HDN_TRACKW && header->code <= HDN_ITEMCHANGINGW) {
        // Header codes count downwards as unsigned numbers, so HDN_TRACKW is the low end of the
        // range. Here subItem holds the width, or -1 without an item.
        auto* hd = reinterpret_cast<NMHEADERW*>(lParam);
        n.item = hd->iItem;
        n.subItem = hd->pitem ? hd->pitem->cxy : -1;
      }
      // Requests for display texts depend on how often the list paints, so they are not recorded,
      // but the hook still answers them.
      if (header->code != LVN_GETDISPINFOW) host->notices.push_back(n);
      return host->onNotify ? host->onNotify(*header) : 0;
    }
    case WM_MEASUREITEM:
      if (host->onMeasure) host->onMeasure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      if (host->onDraw) host->onDraw(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_COMMAND:
      // The three vectors grow together: the same index in each belongs to one message.
      host->otherMessages.push_back(message);
      host->otherWParams.push_back(wParam);
      host->otherParams.push_back(lParam);
      return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

POINT OnScreen(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

void TapAt(HWND window, int x, int y) {
  // The driver taps in screen coordinates, so the client point is converted first.
  POINT p = OnScreen(window, POINT{x, y});
  platform::headless::Tap(p.x, p.y);
}

::testing::AssertionResult PictureMatches(HWND window, std::uint64_t expected, const std::string& name) {
  // Pending paints must reach the screen before its checksum is taken.
  platform::headless::PumpUntilIdle();
  RECT r;
  GetWindowRect(window, &r);
  std::uint64_t actual = platform::headless::ScreenChecksum(r);
  if (actual == expected) return ::testing::AssertionSuccess();
  std::string path = platform::headless::FailurePicturePath(name);
  // Saves the whole screen, though only the window's rectangle was compared, and the message gives
  // the checksum found.
  platform::headless::WriteScreenPng(path);
  char text[64];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, actual);
  return ::testing::AssertionFailure() << name << ": checksum " << text << ", picture in " << path;
}

}  // namespace platform::commctrl::test
