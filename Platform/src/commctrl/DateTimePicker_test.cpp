/*
 * Drives the date picker and month calendar controls with window messages, simulated keys and
 * taps, then checks both the date they hold and what they told their parent. The
 * DateTimePickerTest fixture opens a picker at 5 December 2009, 14:30:15, and its parent's
 * notification handler turns DTN_DATETIMECHANGE into entries of `changes`, while the host keeps
 * its own log of codes. Tests rest on the contrast between the two routes: a date set by message
 * must leave both logs empty, a date chosen by the user must appear in them in order. The last
 * test uses a bare month calendar without the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "commctrl/CommctrlTestHost.h"
#include "platform/headless_driver.h"

using platform::commctrl::test::TapAt;
using platform::commctrl::test::TestHost;
namespace driver = platform::headless;

namespace {

// The default time is not midnight, so a date edit that lost the time would show up in the
// comparisons. Nothing is validated, which lets tests build dates such as 30 February, and
// wDayOfWeek stays 0 for the control to work out.
SYSTEMTIME Date(int year, int month, int day, int hour = 14, int minute = 30, int second = 15) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  return t;
}

// Leaves out the weekday and milliseconds of SYSTEMTIME. The defaulted comparison lets a whole
// vector of changes be checked in one EXPECT_EQ, order included.
struct Change {
  int year, month, day, hour, minute, second;
  bool operator==(const Change&) const = default;
};

class DateTimePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.onNotify = [this](NMHDR& h) -> LRESULT {
      if (h.code == DTN_DATETIMECHANGE) {
        const SYSTEMTIME& t = reinterpret_cast<NMDATETIMECHANGE&>(h).st;
        changes.push_back(Change{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond});
      }
      // Asking from inside the notification shows that the calendar window already exists when the
      // parent hears of the drop-down, which is when a program would restyle it.
      if (h.code == DTN_DROPDOWN) calendarInDropDown = reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
      return 0;
    };
    picker = host.createChild(DATETIMEPICK_CLASSW, WS_BORDER | WS_TABSTOP | DTS_SHORTDATECENTURYFORMAT,
                              RECT{10, 30, 150, 50}, 1);
    // host.clear() empties the host's log but not `changes`, so a picker that wrongly announced
    // this first date would still fail the tests that expect `changes` to be empty. A failed
    // ASSERT here makes gtest skip the test body.
    SYSTEMTIME start = Date(2009, 12, 5);
    ASSERT_TRUE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start)));
    host.clear();
  }
  SYSTEMTIME value() {
    SYSTEMTIME t{};
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
    // void.
    EXPECT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_VALID);
    return t;
  }
  // Null whenever no calendar is dropped down, so tests also use it to see that one has closed.
  HWND calendar() { return reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0)); }
  void openCalendar() {
    RECT r;
    GetClientRect(picker, &r);
    // Three pixels in from the right edge lands on the drop-down button rather than on a date
    // field.
    TapAt(picker, r.right - 3, r.bottom / 2);
  }
  // The calendar's client point that shows the date, found by hit tests.
  POINT pointOfDay(HWND cal, int year, int month, int day) {
    RECT r;
    GetClientRect(cal, &r);
    for (int y = 0; y < r.bottom; y += 2)
      for (int x = 0; x < r.right; x += 2) {
        MCHITTESTINFO hit{sizeof hit, {x, y}, 0, {}};
        SendMessageW(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        // The codes for days of the previous and next month contain the MCHT_CALENDARDATE bits
        // too, so the mask accepts those cells, and the full date comparison picks the right one.
        if ((hit.uHit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE && hit.st.wYear == year &&
            hit.st.wMonth == month && hit.st.wDay == day)
          return POINT{x + 3, y + 3};
      }
    ADD_FAILURE() << "no cell shows the day";
    return POINT{0, 0};
  }

  // Members are destroyed in reverse order, so the host goes while the driver session still
  // exists. Keep the session first.
  driver::Session session;
  TestHost host;
  HWND picker = nullptr;
  std::vector<Change> changes;
  HWND calendarInDropDown = nullptr;
};

// A refused message must leave the old date in place: 30 February 2009 fails and the picker still
// reads the 5th.
TEST_F(DateTimePickerTest, SettingTheDateTellsTheParentNothing) {
  SYSTEMTIME t = value();
  EXPECT_EQ(t.wYear, 2009);
  EXPECT_EQ(t.wMonth, 12);
  EXPECT_EQ(t.wDay, 5);
  EXPECT_EQ(t.wHour, 14);
  EXPECT_EQ(t.wSecond, 15);
  EXPECT_EQ(t.wDayOfWeek, 6);  // a Saturday
  SYSTEMTIME bad = Date(2009, 2, 30);
  EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&bad)));
  EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0));  // not DTS_SHOWNONE
  EXPECT_EQ(value().wDay, 5);
  EXPECT_TRUE(host.notices.empty());
  EXPECT_TRUE(changes.empty());
}

// The fields run month, day, year. Digits take effect as they are typed, so "31" yields two
// changes, the 3rd and then the 31st. Moving between fields yields none, and stepping December up
// to January leaves the year at 2009. In February 2008, a leap year, the 31st becomes the 29th.
TEST_F(DateTimePickerTest, KeysEditTheFields) {
  SetFocus(picker);
  driver::PumpUntilIdle();
  driver::PressKey(VK_UP);  // month field first: December wraps to January
  driver::PressKey(VK_RIGHT);
  driver::PressKey('3');
  driver::PressKey('1');
  driver::PressKey(VK_RIGHT);
  driver::PressKey(VK_DOWN);
  driver::PressKey(VK_LEFT);
  driver::PressKey(VK_LEFT);
  driver::PressKey('2');  // February holds no 31st
  EXPECT_EQ(changes, (std::vector<Change>{{2009, 1, 5, 14, 30, 15},
                                          {2009, 1, 3, 14, 30, 15},
                                          {2009, 1, 31, 14, 30, 15},
                                          {2008, 1, 31, 14, 30, 15},
                                          {2008, 2, 29, 14, 30, 15}}));
  EXPECT_EQ(value().wDay, 29);
}

// The picker has to remember the typed 29 while 2009 can show no more than 28 February, and bring
// it back once the year reads 2028. A later typed day replaces the remembered one, so the 3rd
// survives the change to 2027.
TEST_F(DateTimePickerTest, ADayTypedBeforeTheYearThatHoldsItIsKept) {
  SetFocus(picker);
  driver::PumpUntilIdle();
  for (UINT key : {UINT('0'), UINT('2'), UINT(VK_RIGHT), UINT('2'), UINT('9'), UINT(VK_RIGHT), UINT('2'),
                   UINT('0'), UINT('2'), UINT('8')})
    driver::PressKey(key);
  SYSTEMTIME t = value();
  EXPECT_EQ(t.wYear, 2028);
  EXPECT_EQ(t.wMonth, 2);
  EXPECT_EQ(t.wDay, 29);
  // 2009 shows the last day of its February meanwhile; a new day typed
  // is taken as it is.
  EXPECT_EQ(changes.at(3), (Change{2009, 2, 28, 14, 30, 15}));
  driver::PressKey(VK_LEFT);
  driver::PressKey('3');
  EXPECT_EQ(value().wDay, 3);
  driver::PressKey(VK_RIGHT);
  driver::PressKey('2');
  driver::PressKey('7');  // 2027: the 3rd stays
  EXPECT_EQ(value().wDay, 3);
}

TEST_F(DateTimePickerTest, TheArrowsAndTheCalendarStayInTheRangeAndTypedDigitsShowWhatWasTyped) {
  SYSTEMTIME range[2] = {Date(1904, 1, 1, 0, 0, 0), Date(2040, 2, 6, 6, 28, 15)};
  SYSTEMTIME late = Date(2041, 6, 15);
  // The late date is set before the range exists; afterwards the same date is refused.
  ASSERT_TRUE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&late)));
  ASSERT_TRUE(SendMessageW(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
  SYSTEMTIME read[2] = {};
  EXPECT_EQ(SendMessageW(picker, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(read)), GDTR_MIN | GDTR_MAX);
  EXPECT_EQ(read[0].wYear, 1904);
  EXPECT_EQ(read[1].wDay, 6);
  SYSTEMTIME t = value();  // moved into the range quietly
  // The range's end carries 06:28:15, yet the picker keeps 14:30:15 on that day: the limit is on
  // the date and the time is left alone.
  EXPECT_EQ((Change{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond}), (Change{2040, 2, 6, 14, 30, 15}));
  EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&late)));
  SYSTEMTIME early = Date(1903, 12, 31);
  EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&early)));
  EXPECT_TRUE(changes.empty());

  SetFocus(picker);
  driver::PumpUntilIdle();
  driver::PressKey(VK_UP);  // March 2040 is past the last day
  EXPECT_EQ(value().wMonth, 2);
  EXPECT_EQ(value().wDay, 6);
  driver::PressKey(VK_RIGHT);
  driver::PressKey(VK_RIGHT);
  for (char digit : {'1', '9', '0', '3'}) driver::PressKey(static_cast<UINT>(digit));
  EXPECT_EQ(value().wYear, 1903);  // as typed; the owner refuses it
  driver::PressKey(VK_UP);
  t = value();
  EXPECT_EQ((Change{t.wYear, t.wMonth, t.wDay, 0, 0, 0}), (Change{1904, 2, 6, 0, 0, 0}));
  // A step down from 6 February 1904 would give 6 February 1903, before the range, so the result
  // is its first day, 1 January 1904. Typing 2041 next shows 1 January 2041, since digits are not
  // held to the range.
  driver::PressKey(VK_DOWN);  // 1903: the first day
  t = value();
  EXPECT_EQ((Change{t.wYear, t.wMonth, t.wDay, 0, 0, 0}), (Change{1904, 1, 1, 0, 0, 0}));
  for (char digit : {'2', '0', '4', '1'}) driver::PressKey(static_cast<UINT>(digit));
  t = value();
  EXPECT_EQ((Change{t.wYear, t.wMonth, t.wDay, 0, 0, 0}), (Change{2041, 1, 1, 0, 0, 0}));

  SYSTEMTIME inside = Date(2040, 1, 31);
  ASSERT_TRUE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&inside)));
  SetFocus(picker);
  driver::PressKey(0x73);  // F4: the calendar, a week on is past the range
  ASSERT_NE(calendar(), nullptr);
  // A week after 31 January 2040 is 7 February, one day too far, so the selection stops on the
  // 6th.
  driver::PressKey(VK_DOWN);
  driver::PressKey(VK_RETURN);
  EXPECT_EQ(changes.back(), (Change{2040, 2, 6, 14, 30, 15}));
}

TEST_F(DateTimePickerTest, TheCalendarDropsDownAndATapOnADayChoosesIt) {
  openCalendar();
  HWND cal = calendar();
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(calendarInDropDown, cal);
  EXPECT_TRUE(IsWindowVisible(cal));
  EXPECT_EQ(host.codes(), std::vector<UINT>{DTN_DROPDOWN});
  SYSTEMTIME shown{};
  SendMessageW(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&shown));
  EXPECT_EQ(shown.wMonth, 12);
  // The arrow to the next month moves the calendar, not yet the picker.
  POINT next{0, 0};
  RECT r;
  GetClientRect(cal, &r);
  // Searches from the right edge inward along one row of the title, because the next-month
  // button's place depends on the calendar's layout.
  for (int x = r.right - 1; x > r.right / 2 && next.x == 0; --x) {
    MCHITTESTINFO hit{sizeof hit, {x, 5}, 0, {}};
    SendMessageW(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.uHit == static_cast<UINT>(MCHT_TITLEBTNNEXT)) next = POINT{x - 2, 5};
  }
  ASSERT_GT(next.x, 0);
  TapAt(cal, next.x, next.y);
  ASSERT_TRUE(IsWindow(cal));
  SendMessageW(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&shown));
  EXPECT_EQ(shown.wYear, 2010);
  EXPECT_EQ(shown.wMonth, 1);
  EXPECT_TRUE(changes.empty());
  POINT day = pointOfDay(cal, 2010, 1, 20);
  // Drops the notices logged so far, so the codes below come from the tap alone: the change is
  // told first, then the close.
  host.clear();
  TapAt(cal, day.x, day.y);
  EXPECT_EQ(changes, (std::vector<Change>{{2010, 1, 20, 14, 30, 15}}));
  EXPECT_EQ(host.codes(), (std::vector<UINT>{DTN_DATETIMECHANGE, DTN_CLOSEUP}));
  EXPECT_EQ(calendar(), nullptr);
  EXPECT_FALSE(IsWindow(cal));
}

// `changes` is not cleared between rounds, so the check in a later round covers the earlier ones
// as well. Whichever way the calendar goes, the parent must get exactly one DTN_CLOSEUP.
TEST_F(DateTimePickerTest, TheCalendarClosesWithoutAChange) {
  struct Way {
    const char* what;
    std::function<void(HWND)> close;
  };
  std::vector<Way> ways = {
      {"destroyed by the program", [](HWND cal) { DestroyWindow(cal); }},
      {"a tap outside it", [](HWND) { driver::Tap(230, 300); }},
      {"the back key", [](HWND) { driver::PressBack(); }},
  };
  for (const Way& way : ways) {
    SetFocus(picker);
    openCalendar();
    HWND cal = calendar();
    ASSERT_NE(cal, nullptr) << way.what;
    host.clear();
    way.close(cal);
    driver::PumpUntilIdle();
    EXPECT_EQ(calendar(), nullptr) << way.what;
    EXPECT_FALSE(IsWindow(cal)) << way.what;
    EXPECT_EQ(host.codes(), std::vector<UINT>{DTN_CLOSEUP}) << way.what;
    EXPECT_TRUE(changes.empty()) << way.what;
  }
}

// Down adds a week and Right a day, 5 + 7 + 1 = 13 December. The picker takes the date at Return,
// so the moves themselves tell the parent nothing.
TEST_F(DateTimePickerTest, KeysChooseInTheOpenCalendar) {
  SetFocus(picker);
  driver::PressKey(0x73);  // F4
  ASSERT_NE(calendar(), nullptr);
  driver::PressKey(VK_DOWN);
  driver::PressKey(VK_RIGHT);
  EXPECT_TRUE(changes.empty());
  driver::PressKey(VK_RETURN);
  EXPECT_EQ(changes, (std::vector<Change>{{2009, 12, 13, 14, 30, 15}}));
  EXPECT_EQ(calendar(), nullptr);
}

// Two steps right from 28 February 2024 pass the 29th and reach 1 March, with one MCN_SELCHANGE
// per step; Return adds MCN_SELECT. Month 13 is refused, and neither message leaves a notice.
TEST(MonthCalendarTest, SelectionByMessageIsQuietAndByTheUserIsTold) {
  driver::Session session;
  TestHost host;
  HWND cal = host.createChild(MONTHCAL_CLASSW, WS_BORDER, RECT{0, 0, 200, 200}, 3);
  SYSTEMTIME day = Date(2024, 2, 28);
  EXPECT_TRUE(SendMessageW(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day)));
  SYSTEMTIME bad = Date(2024, 13, 1);
  EXPECT_FALSE(SendMessageW(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&bad)));
  EXPECT_TRUE(host.notices.empty());
  SetFocus(cal);
  driver::PressKey(VK_RIGHT);
  driver::PressKey(VK_RIGHT);
  driver::PressKey(VK_RETURN);
  EXPECT_EQ(host.codes(), (std::vector<UINT>{MCN_SELCHANGE, MCN_SELCHANGE, MCN_SELECT}));
  SYSTEMTIME now{};
  SendMessageW(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&now));
  EXPECT_EQ(now.wMonth, 3);  // 2024 is a leap year
  EXPECT_EQ(now.wDay, 1);
  RECT need{};
  EXPECT_TRUE(SendMessageW(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need)));
  EXPECT_GT(need.right, 7 * 10);
  EXPECT_GT(need.bottom, 8 * 10);
}

}  // namespace
