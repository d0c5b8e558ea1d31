/*
 * Checks that ClosePickerCalendar shuts a date picker's open month calendar, and that it can be
 * called again with nothing open or with a null window.
 */
#include "screens/KVFieldValue.h"

#include <gtest/gtest.h>

#include "platform/headless_driver.h"

namespace {

namespace pt = platform::headless;

TEST(FieldValue, ClosePickerCalendarClosesTheOpenCalendar) {
  pt::Session session;
  // The date picker class must be registered first, or CreateWindowExW would return null.
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
  InitCommonControlsEx(&init);
  HWND host = CreateWindowExW(0, u"STATIC", u"", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                              nullptr, nullptr);
  HWND picker = CreateWindowExW(0, DATETIMEPICK_CLASSW, u"", WS_CHILD | WS_VISIBLE, 10, 10, 150, 22,
                                host, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, picker);
  // Keyboard input goes to the focused window, so the picker needs the focus before F4.
  SetFocus(picker);
  pt::PressKey(0x73);  // F4 opens the calendar
  ASSERT_NE(0, SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
  KVFieldValue::ClosePickerCalendar(picker);
  pt::PumpUntilIdle();
  EXPECT_EQ(0, SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
  KVFieldValue::ClosePickerCalendar(picker);  // nothing open: nothing happens
  EXPECT_EQ(0, SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
  KVFieldValue::ClosePickerCalendar(nullptr);
  DestroyWindow(host);
}

}  // namespace
