// Pictures of the controls at 96 and 192 DPI, checked by the checksum of
// their part of the screen; a mismatch leaves the picture beside the log.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "commctrl/CommctrlTestHost.h"
#include "platform/headless_driver.h"

using platform::commctrl::test::PictureMatches;
using platform::commctrl::test::TestHost;
namespace driver = platform::headless;

namespace {

// One run of every test: name ends the test's name and its checksum keys, config is the screen the
// headless session opens with.
struct Screen {
  const char* name;
  const char* config;
};

// session is declared before host, so the screen is there before the host is built and outlives
// it.
class PicturesTest : public ::testing::TestWithParam<Screen> {
 protected:
  PicturesTest() : session(driver::SessionOptions{GetParam().config, true, false}) {}
  // Scales a length given for 96 DPI to the screen's own: s(150) stays 150 at 96 and becomes 150 *
  // 192 / 96 = 300 at 192. Multiplying before dividing keeps the integer result exact to the
  // pixel.
  int s(int n) {
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    return n * dpi / 96;
  }
  HWND makeList(DWORD style) {
    HWND list = host.createChild(WC_LISTVIEWW, WS_BORDER | WS_VSCROLL | LVS_REPORT | LVS_SINGLESEL | style,
                                 RECT{0, s(20), s(240), s(150)}, 2);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
    const char16_t* headings[] = {u"Accounts", u"Amount"};
    for (int c = 0; c < 2; ++c) {
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      column.fmt = c ? LVCFMT_RIGHT : LVCFMT_LEFT;
      column.cx = c ? s(80) : s(150);
      column.pszText = const_cast<LPWSTR>(headings[c]);
      SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
    return list;
  }
  // Selects the row, gives the list the focus and lets the queue run dry, so that the picture is
  // taken after the repaint. The focus matters: the owner-drawn list shows its highlight only
  // while it has it.
  void select(HWND list, int row) {
    LVITEMW state{};
    // The mask equals the state, so both bits are turned on and the row's other state bits stay as
    // they were.
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    SetFocus(list);
    driver::PumpUntilIdle();
  }
  std::string name(const char* what) { return std::string(what) + "_" + GetParam().name; }
  // Looks up the checksum for this test's screen. An unlisted key gives 0 rather than an
  // exception, so the test still gets as far as the comparison.
  std::uint64_t expected(const char* what) {
    auto it = kExpected.find(name(what));
    return it == kExpected.end() ? 0 : it->second;
  }

  static const std::map<std::string, std::uint64_t> kExpected;
  driver::Session session;
  TestHost host;
};

// Each key must be spelled as name() builds it: "picker" on the screen "192dpi" is
// "picker_192dpi". A new picture needs an entry for each screen.
const std::map<std::string, std::uint64_t> PicturesTest::kExpected = {
    {"report_list_96dpi", 0x5e326aaac8bc3f98ull},      {"report_list_192dpi", 0xe0c94151928f9f58ull},
    {"owner_drawn_list_96dpi", 0x744e4d0def69afd6ull}, {"owner_drawn_list_192dpi", 0x1a8a60592a7c01e9ull},
    {"picker_96dpi", 0xe836df732d4ceefdull},           {"picker_192dpi", 0x4708808826ea9731ull},
    {"open_calendar_96dpi", 0xe339b6019ecc961full},    {"open_calendar_192dpi", 0x0d9ed7e22f2e44e7ull},
    {"spinner_96dpi", 0xf1a5b464a25fe5efull},          {"spinner_192dpi", 0x27a53f86725e4887ull},
};

// Row i of the lists is kNames[i] with kAmounts[i], so both arrays need the same length, and the
// tests count on five rows.
const char16_t* kNames[] = {u"Checking", u"Savings", u"Cash", u"Credit Card", u"Money Market"};
const char16_t* kAmounts[] = {u"$1,250.00", u"$310.45", u"$-42.10", u"$-980.00", u"$12,000.00"};

TEST_P(PicturesTest, ReportList) {
  HWND list = makeList(0);
  for (int i = 0; i < 5; ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<LPWSTR>(kNames[i]);
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // The same structure now describes column 1 of the row just inserted; LVM_SETITEMTEXTW takes
    // the row from wParam.
    item.iSubItem = 1;
    item.pszText = const_cast<LPWSTR>(kAmounts[i]);
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  select(list, 1);
  EXPECT_TRUE(PictureMatches(list, expected("report_list"), name("report_list")));
}

TEST_P(PicturesTest, OwnerDrawnListWithStripes) {
  HWND list = nullptr;
  // The handler captures the variable, not its value, because the list is created further down and
  // the handler needs the handle it has by then.
  host.onDraw = [&list](const DRAWITEMSTRUCT& d) {
    RECT r = d.rcItem;
    // Rows 0, 2 and 4 get the pale stripe, rows 1 and 3 the background colour of the device
    // context.
    HBRUSH stripe = CreateSolidBrush(d.itemID % 2 ? GetBkColor(d.hDC) : RGB(255, 255, 200));
    FillRect(d.hDC, &r, stripe);
    DeleteObject(stripe);
    COLORREF text = RGB(0, 0, 0);
    if ((d.itemState & ODS_SELECTED) && GetFocus() == list) {
      FillRect(d.hDC, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      DrawFocusRect(d.hDC, &r);
      text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    SetBkMode(d.hDC, TRANSPARENT);
    RECT cell{0, 0, 0, 0};
    for (int c = 0; c < 2; ++c) {
      // LVM_GETSUBITEMRECT reads its question from the rectangle, the kind in left and the column
      // in top, and overwrites it with the answer, so it is filled anew for each column.
      cell = RECT{LVIR_BOUNDS, c, 0, 0};
      SendMessageW(list, LVM_GETSUBITEMRECT, d.itemID, reinterpret_cast<LPARAM>(&cell));
      // For column 0 the bounds are those of the whole row, so the right edge is cut back to the
      // column's width.
      if (c == 0) cell.right = cell.left + static_cast<LONG>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
      cell.left += 5;
      cell.right -= 5;
      // The sign follows the currency mark: "$-42.10" has '-' at index 1, "$310.45" has '3'.
      bool negative = c == 1 && kAmounts[d.itemID][1] == u'-';
      // Black text stands for an unhighlighted row here: "$-980.00" in row 3 turns red, while a
      // text colour changed by the highlight is kept.
      SetTextColor(d.hDC, negative && text == RGB(0, 0, 0) ? RGB(255, 0, 0) : text);
      const char16_t* t = c ? kAmounts[d.itemID] : kNames[d.itemID];
      DrawTextW(d.hDC, t, -1, &cell, (c ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
    }
  };
  list = makeList(LVS_OWNERDRAWFIXED | LVS_OWNERDATA);
  // With LVS_OWNERDATA the list stores no texts; it gets only a row count, and the drawing handler
  // reads the arrays.
  SendMessageW(list, LVM_SETITEMCOUNT, 5, 0);
  select(list, 2);
  EXPECT_TRUE(PictureMatches(list, expected("owner_drawn_list"), name("owner_drawn_list")));
}

TEST_P(PicturesTest, OpenCalendar) {
  HWND picker = host.createChild(DATETIMEPICK_CLASSW, WS_BORDER | DTS_SHORTDATECENTURYFORMAT,
                                 RECT{s(10), s(20), s(130), s(40)}, 1);
  SYSTEMTIME date{2009, 12, 0, 5, 14, 30, 0, 0};
  SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
  // A fixed today, 24 December 2009, keeps the calendar's picture the same whatever day the test
  // runs.
  SYSTEMTIME today{2009, 12, 0, 24, 0, 0, 0, 0};
  SetFocus(picker);
  driver::PressKey(0x73);  // F4 opens it
  // The calendar exists only while it is dropped down, so its handle is asked for after the key.
  HWND calendar = reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
  ASSERT_NE(calendar, nullptr);
  SendMessageW(calendar, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
  EXPECT_TRUE(PictureMatches(picker, expected("picker"), name("picker")));
  EXPECT_TRUE(PictureMatches(calendar, expected("open_calendar"), name("open_calendar")));
}

TEST_P(PicturesTest, Spinner) {
  HWND buddy = host.createChild(u"CommctrlTestHost", WS_BORDER, RECT{s(10), s(10), s(130), s(30)}, 5);
  HWND spinner = host.createChild(UPDOWN_CLASSW, UDS_WRAP | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_HORZ,
                                  RECT{0, 0, 0, 0}, 6);
  // The spinner was created empty; taking the buddy gives it its place and size, so this must
  // precede the picture.
  SendMessageW(spinner, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  EXPECT_TRUE(PictureMatches(spinner, expected("spinner"), name("spinner")));
}

INSTANTIATE_TEST_SUITE_P(Screens, PicturesTest,
                         ::testing::Values(Screen{"96dpi", "240x320@96"}, Screen{"192dpi", "480x640@192"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
