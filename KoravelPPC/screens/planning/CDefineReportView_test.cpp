// Define Report at the four screen sizes, opened from the report's menu:
// every row label on one line.
#include "screens/planning/CDefineReportView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/headless_driver.h"
#include "resources/KoravelIds.h"
#include "testing/KVKitScreens.h"
#include "testing/KVViewTestHost.h"

namespace {

using kv_test::KVViewTestHost;

// The height the label's text takes wrapped at its width, and its line's.
struct Wrapped {
  // Height in pixels of the text as DrawTextW breaks it.
  int height;
  // Height of one line in the same font, tmHeight.
  int line;
};

// DT_CALCRECT draws nothing: it keeps the box's width and sets its bottom to the height the broken
// text needs. The label's own font is selected, or the measure would not match the screen; it
// belongs to the label, so it is only deselected, not deleted.
Wrapped WrappedHeight(HWND label) {
  const std::u16string text = KVViewTestHost::Text(label);
  RECT box{};
  GetClientRect(label, &box);
  HDC dc = GetDC(label);
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_WORDBREAK | DT_CALCRECT);
  SelectObject(dc, previous);
  ReleaseDC(label, dc);
  return {box.bottom - box.top, metrics.tmHeight};
}

// The parameter names the screen the host is started with.
class DefineReportOnScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(DefineReportOnScreen, EveryRowLabelKeepsToOneLine) {
  KVViewTestHost host(GetParam());
  host.StartOnData({kAccountsSummaryView});
  host.Navigate(kHomeReportsCommand);
  ASSERT_EQ(kReportView, host.CurrentView());
  host.Command(kReportDefineCommand);
  ASSERT_EQ(kDefineReportView, host.CurrentView());
  for (const char16_t* text : {u"Account:", u"By:", u"Period:", u"Start Date:", u"End Date:"}) {
    // Names the label in any failure; the texts are plain ASCII, so narrowing each character loses
    // nothing.
    SCOPED_TRACE(std::string(text, text + std::char_traits<char16_t>::length(text)));
    HWND label = platform::headless::FindWindowByText(text, host.CurrentWindow());
    ASSERT_NE(nullptr, label);
    const Wrapped wrapped = WrappedHeight(label);
    // With a 16 pixel line, a text broken in two measures 32 and fails.
    EXPECT_LE(wrapped.height, wrapped.line) << "wraps";
  }
  host.KeepPictureOnFailure(std::string("define-report-") + GetParam());
  // Pictures are written only when the environment variable names a folder for them.
  if (const char* shots = std::getenv("KORAVEL_TEST_SHOTS"))
    platform::headless::WriteScreenPng(std::string(shots) + "/define-report-" + GetParam() + ".png");
}

INSTANTIATE_TEST_SUITE_P(FourScreens, DefineReportOnScreen, ::testing::ValuesIn(kv_test::kKitScreens));

}  // namespace
