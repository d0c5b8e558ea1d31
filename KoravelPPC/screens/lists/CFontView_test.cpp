/*
 * Drives the font view through a hosted window, from the settings to the controls and back. A test
 * puts a font into the settings with Store, reaches the view by the navigation commands in Open,
 * checks or changes the controls by window messages, and compares what Stored reads after Done or
 * Cancel. Store has to come before Open, since the controls are checked against the record as it
 * stood when the view opened. Store and Stored pick the record by the same mode, so a new mode
 * needs a case in both.
 */
#include "screens/lists/CFontView.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/CKVPreferences.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

FontSetting Font(const char16_t* face, std::int32_t size, std::uint32_t style) {
  FontSetting font;
  font.SetFaceName(face);
  font.pointSize = size;
  font.style = style;
  return font;
}

class FontViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.StartOnData({kAccountsSummaryView, kRegisterView, kReportView, kBudgetView});
    // Store and Stored use the account font before any register has been opened by navigation, so
    // an account key is opened here first.
    Settings().OpenAccountKey("Checking");
  }
  void TearDown() override { host_.KeepPictureOnFailure("FontView"); }
  static CKVPreferences& Settings() { return *CKVModel::GetInstance().GetSettings(); }

  // Opens the font view of `mode` from the screen that leads there.
  CFontView& Open(CFontView::Mode mode) {
    // Both tables are indexed by Mode and must keep the order of the enum. A 0 means that the font
    // command is given on the starting screen; kAccountFont, at index 1, first opens an account
    // and then gives the register's font command.
    static constexpr NavEvent kScreens[] = {0, kOpenAccountEvent, kHomeReportsCommand, kHomeBudgetsCommand};
    static constexpr NavEvent kFonts[] = {kHomeFontCommand, kRegisterFontCommand, kReportFontCommand,
                                          kBudgetFontCommand};
    if (kScreens[mode] != 0) host_.Navigate(kScreens[mode]);
    host_.Navigate(kFonts[mode]);
    EXPECT_NE(nullptr, CFontView::PeekInstance());
    return *CFontView::PeekInstance();
  }
  static void Store(CFontView::Mode mode, const FontSetting& font) {
    switch (mode) {
      case CFontView::kDefaultFont: Settings().SetDefaultFont(font); break;
      case CFontView::kAccountFont: Settings().SetViewFont(font); break;
      case CFontView::kReportFont: {
        ReportDataRecord record;
        // The record is read first and only its font replaced, so that storing a font leaves the
        // other report fields as they were.
        Settings().GetReportData(record);
        record.font = font;
        Settings().SetReportData(record);
        break;
      }
      default: {
        ViewSettingRecord record;
        Settings().GetBudgetSetting(record);
        record.font = font;
        Settings().SetBudgetSetting(record);
        break;
      }
    }
  }
  static FontSetting Stored(CFontView::Mode mode) {
    FontSetting font;
    ReportDataRecord report;
    ViewSettingRecord budget;
    switch (mode) {
      case CFontView::kDefaultFont: Settings().GetDefaultFont(font); return font;
      case CFontView::kAccountFont: Settings().GetViewFont(font); return font;
      case CFontView::kReportFont: Settings().GetReportData(report); return report.font;
      default: Settings().GetBudgetSetting(budget); return budget.font;
    }
  }
  // CB_GETCURSEL gives -1 when no row is selected, which the tests compare with directly.
  static int Selection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }
  static bool Checked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

  KVViewTestHost host_;
};

// All modes run in one host, and Open navigates from the accounts summary, so each round has to
// end there; the closing ASSERT stops the loop if it does not.
TEST_F(FontViewTest, EachModeShowsItsRecordAndDoneWritesOnlyTheFont) {
  // The face differs from the listed name in case alone, so finding it requires a match that
  // ignores case.
  const FontSetting stored = Font(u"times new roman", 12, FontSetting::kBold | FontSetting::kHighlight |
                                                              FontSetting::kUnderline);
  for (int m = 0; m < CFontView::kModeCount; ++m) {
    const auto mode = static_cast<CFontView::Mode>(m);
    Store(mode, stored);
    ReportDataRecord reportBefore;
    Settings().GetReportData(reportBefore);
    // The colour is a marker set in every mode, not just the report one: a Done that overwrote the
    // report record with defaults would lose it. The record is read again after Store, so the font
    // just stored stays in it.
    reportBefore.rowColor = RGB(9, 8, 7);
    Settings().SetReportData(reportBefore);
    CFontView& view = Open(mode);
    EXPECT_EQ(u"Times New Roman", KVViewTestHost::Text(view.ControlAt(CFontView::kFace))) << m;
    // Row 0 of the size list is 8 points, so 12 points is row 4.
    EXPECT_EQ(12 - 8, Selection(view.ControlAt(CFontView::kSize))) << m;
    EXPECT_TRUE(Checked(view.ControlAt(CFontView::kBold))) << m;
    EXPECT_FALSE(Checked(view.ControlAt(CFontView::kItalic))) << m;
    EXPECT_TRUE(Checked(view.ControlAt(CFontView::kUnderlined))) << m;
    host_.Command(kAddEditDoneCommand);
    // The highlight bit has no box; the face is written as listed.
    EXPECT_EQ(Font(u"Times New Roman", 12, FontSetting::kBold | FontSetting::kUnderline), Stored(mode)) << m;
    ReportDataRecord reportAfter;
    Settings().GetReportData(reportAfter);
    EXPECT_EQ(RGB(9, 8, 7), reportAfter.rowColor) << m;
    EXPECT_EQ(reportBefore.by, reportAfter.by) << m;
    // Done returns to the screen that opened the view. For the default font that is already the
    // summary; the other modes are one step away from it.
    if (mode != CFontView::kDefaultFont) host_.Back();  // to the home view
    ASSERT_EQ(kAccountsSummaryView, host_.CurrentView());
  }
}

TEST_F(FontViewTest, AnUnknownFaceAndSizeShowTheFirstFaceAndTheScreenFontsSize) {
  // Size 20 lies above the largest listed size of 16, so neither the face nor the size has a row
  // to select.
  Store(CFontView::kBudgetFont, Font(u"No Such Face", 20, 0));
  CFontView& view = Open(CFontView::kBudgetFont);
  EXPECT_EQ(0, Selection(view.ControlAt(CFontView::kFace)));
  HDC dc = GetDC(host_.Window());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  ReleaseDC(host_.Window(), dc);
  // The text height of the window's own font is taken as the proposed size. A height of 13 would
  // give row 5, while 17 would give row 9, past the last row 8, and so no selection (-1).
  const int proposed = metrics.tmHeight - 8;
  EXPECT_EQ(proposed >= 0 && proposed <= 8 ? proposed : -1, Selection(view.ControlAt(CFontView::kSize)));
  // Clearing the selection makes the row -1, and 8 + -1 is the 7 expected below.
  SendMessageW(view.ControlAt(CFontView::kSize), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  host_.Command(kAddEditDoneCommand);
  const FontSetting written = Stored(CFontView::kBudgetFont);
  EXPECT_EQ(7, written.pointSize) << "no size chosen";
  EXPECT_FALSE(written.FaceName().empty());
}

TEST_F(FontViewTest, CancelWritesNothing) {
  const FontSetting stored = Font(u"Courier New", 9, FontSetting::kItalic);
  Store(CFontView::kDefaultFont, stored);
  CFontView& view = Open(CFontView::kDefaultFont);
  // Row 5 is 13 points, so both the size and the style differ from the stored font before Cancel,
  // and the comparison of the whole font would show either one being written.
  KVViewTestHost::Choose(view.ControlAt(CFontView::kSize), 5);
  SendMessageW(view.ControlAt(CFontView::kBold), BM_SETCHECK, BST_CHECKED, 0);
  host_.Command(kAddEditCancelCommand);
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  EXPECT_EQ(stored, Stored(CFontView::kDefaultFont));
}

TEST_F(FontViewTest, KeysMoveThroughTheFieldsWithoutWrapping) {
  CFontView& view = Open(CFontView::kDefaultFont);
  ASSERT_EQ(view.ControlAt(CFontView::kFace), GetFocus());
  host_.Key(VK_TAB, true);
  EXPECT_EQ(view.ControlAt(CFontView::kFace), GetFocus()) << "Shift+Tab at the first field";
  // Focus follows the order of Control: five Tabs lead from the face over size, bold, italic and
  // strikethrough to underlined.
  for (int i = 0; i < 5; ++i) host_.Key(VK_TAB);
  EXPECT_EQ(view.ControlAt(CFontView::kUnderlined), GetFocus());
  host_.Key(VK_TAB);
  EXPECT_EQ(view.ControlAt(CFontView::kUnderlined), GetFocus()) << "Tab at the last field";
  host_.Key(VK_LEFT);
  EXPECT_EQ(view.ControlAt(CFontView::kStrikethrough), GetFocus()) << "Left as Up among the boxes";
}

}  // namespace
