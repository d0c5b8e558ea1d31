/*
 * Drives a real pair of controls in a headless session, with a host window whose procedure records
 * the control named by each notification. Keys are tried first, then a tap, with the record
 * cleared before each.
 */
#include "screens/KVSpinList.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless_driver.h"
#include "shell/KVMessages.h"

namespace {

namespace pt = platform::headless;

std::vector<HWND> g_notified;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP_SPIN_NOTIFY) g_notified.push_back(reinterpret_cast<HWND>(lParam));
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(KVSpinList, KeysInTheListAndTapsOnTheArrowsTellTheParent) {
  pt::Session session;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &RecordingProc;
  windowClass.lpszClassName = u"SpinListHost";
  RegisterClassW(&windowClass);
  HWND host = CreateWindowExW(0, u"SpinListHost", u"", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                              nullptr, nullptr);
  const KVSpinList::Controls spin = KVSpinList::Create(nullptr, host, true);
  ASSERT_TRUE(spin.Complete());
  // Create makes both controls with zero size, so the up-down needs a place before a tap can hit
  // it.
  MoveWindow(spin.list, 10, 10, 100, 20, TRUE);
  MoveWindow(spin.upDown, 110, 10, 16, 20, TRUE);
  SendMessageW(spin.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"one"));
  g_notified.clear();
  SetFocus(spin.list);
  // Four keys but three notices expected: VK_DOWN goes to the list box without telling the parent.
  for (UINT key : {VK_RETURN, VK_LEFT, VK_RIGHT, VK_DOWN}) pt::PressKey(key);
  EXPECT_EQ((std::vector<HWND>{spin.list, spin.list, spin.list}), g_notified);
  g_notified.clear();
  RECT arrows{};
  GetWindowRect(spin.upDown, &arrows);
  // The middle of the control will do, as the notice does not depend on which arrow is hit.
  pt::Tap((arrows.left + arrows.right) / 2, (arrows.top + arrows.bottom) / 2);
  EXPECT_EQ(std::vector<HWND>{spin.upDown}, g_notified);
  DestroyWindow(host);
  UnregisterClassW(u"SpinListHost", nullptr);
}

}  // namespace
