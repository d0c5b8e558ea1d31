/*
 * Checks the entry points that register the control classes and the date picker's handling of "no
 * date". Each test opens a headless session before it touches a window or class.
 */
#include <gtest/gtest.h>

#include "platform/commctrl.h"
#include "platform/headless_driver.h"
#include "platform/kernel.h"

namespace {

TEST(CommonControlsTest, InitialisationRegistersEveryClass) {
  platform::headless::Session session;
  // A size one byte too large must be refused.
  INITCOMMONCONTROLSEX wrong{sizeof(INITCOMMONCONTROLSEX) + 1, ICC_LISTVIEW_CLASSES};
  EXPECT_FALSE(InitCommonControlsEx(&wrong));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
  INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES | ICC_DATE_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&init));
  // A second call succeeds as well, although it registers nothing new.
  EXPECT_TRUE(InitCommonControlsEx(&init));
  for (LPCWSTR name : {u"SysListView32", u"SysHeader32", u"SysDateTimePick32", u"SysMonthCal32",
                       u"msctls_updown32"}) {
    WNDCLASSW info{};
    EXPECT_TRUE(GetClassInfoW(nullptr, name, &info)) << platform::Utf16ToUtf8(name);
  }
}

TEST(CommonControlsTest, PickerWithoutADate) {
  platform::headless::Session session;
  platform::RegisterCommonControlClasses();
  // DTS_SHOWNONE is needed here, since a picker without it refuses GDT_NONE.
  HWND picker = CreateWindowExW(0, DATETIMEPICK_CLASSW, u"", WS_POPUP | DTS_SHOWNONE, 0, 0, 100, 20,
                                nullptr, nullptr, nullptr, nullptr);
  SYSTEMTIME t{};
  // A new picker starts with the local time, so it holds a valid date before one is set.
  EXPECT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_VALID);
  EXPECT_TRUE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0));
  EXPECT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_NONE);
  // A missing output structure is reported as an error even while the picker has no date.
  EXPECT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, 0), GDT_ERROR);
  DestroyWindow(picker);
}

}  // namespace
