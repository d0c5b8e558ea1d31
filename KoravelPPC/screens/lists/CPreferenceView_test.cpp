/*
 * Drives the preferences view through a headless host and compares its check boxes with the stored
 * settings. The first group opens a new account's register, goes on to the preferences, and checks
 * defaults, refusal, OK and Cancel. The later groups start their own hosts at several screen sizes
 * to measure where controls end and how tall the headings are. Box numbers throughout are the
 * indexes of the view's own table.
 */
#include "screens/lists/CPreferenceView.h"

#include <gtest/gtest.h>

#include "model/CKVPreferences.h"
#include "screens/KVText.h"
#include "screens/lists/CFontView.h"
#include "testing/KVViewTestHost.h"

namespace {

using AccountViewsHost = kv_test::KVViewTestHost;

class PreferenceViewTest : public ::testing::Test {
 protected:
  // The account is opened under a new name first, so the column settings read by the tests are
  // those of an account nobody has edited. The final assertion matters because View() dereferences
  // the instance without a check.
  void SetUp() override {
    host_.StartOnData({kAccountsSummaryView, kRegisterView});
    ASSERT_EQ(0, Settings().OpenAccountKey(u"Freshly Made"));
    host_.Navigate(kOpenAccountEvent);
    host_.Navigate(kRegisterPreferencesCommand);
    ASSERT_EQ(kRegisterPreferencesView, host_.CurrentView());
  }
  static CPreferenceView& View() { return *CPreferenceView::PeekInstance(); }
  static bool Checked(int box) { return SendMessageW(View().GetBox(box), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  // Sets the state directly, without a simulated tap, so the result does not depend on what the
  // box showed before.
  static void Check(int box, bool on) {
    SendMessageW(View().GetBox(box), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  static CKVPreferences& Settings() { return *CKVModel::GetInstance().GetSettings(); }

  AccountViewsHost host_;
};

TEST_F(PreferenceViewTest, ANewAccountShowsClearedIconPayeeAndAmount) {
  // Cleared, Icon, Date, Type, Payee, Category, Class, Amount, Balance, Memo.
  const bool expected[] = {true, true, false, false, true, false, false, true, false, false};
  // The column number is offset by the two general boxes: i = 4 is box 6, Payee, and i = 7 is box
  // 9, Amount.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(expected[i], Checked(CPreferenceView::kFirstColumnBox + i)) << i;
}

TEST_F(PreferenceViewTest, WithoutAColumnOkIsRefusedAndWritesNothing) {
  for (int box = 0; box < CPreferenceView::kBoxCount; ++box) Check(box, false);
  // The answer must be queued before the command, because the refusal opens a modal message while
  // the command is being handled.
  platform::headless::ScriptModalAnswer(IDOK);
  host_.Command(View().GetWindow(), kPreferencesOkCommand);
  EXPECT_EQ(1, AccountViewsHost::Shown(u"You must select atleast one column"));
  EXPECT_EQ(kRegisterPreferencesView, host_.CurrentView());
  // Both columns are on for a new account and their boxes were cleared above, so a value still
  // true shows that OK wrote nothing.
  EXPECT_TRUE(Settings().GetClearColumn());
  EXPECT_TRUE(Settings().GetAmountColumn());
}

TEST_F(PreferenceViewTest, OkWritesEveryValueAndCancelNone) {
  bool wanted[CPreferenceView::kBoxCount];
  // Checks boxes 0, 3, 6 and 9 and records the pattern in the same expression. Three of these are
  // columns, so OK is accepted, and Cleared goes from on to off, which proves a real write.
  for (int box = 0; box < CPreferenceView::kBoxCount; ++box) Check(box, wanted[box] = box % 3 == 0);
  host_.Command(View().GetWindow(), kPreferencesOkCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  // Listed in box order so that one index serves the wanted, stored and displayed values.
  const bool stored[] = {Settings().GetShowDecimal(),    Settings().GetShowYear(),     Settings().GetClearColumn(),
                         Settings().GetIconColumn(),     Settings().GetDateColumn(),   Settings().GetAccTypeColumn(),
                         Settings().GetPayeeColumn(),    Settings().GetCategoryColumn(), Settings().GetClassColumn(),
                         Settings().GetAmountColumn(),   Settings().GetBalanceColumn(), Settings().GetMemoColumn()};
  for (int box = 0; box < CPreferenceView::kBoxCount; ++box) EXPECT_EQ(wanted[box], stored[box]) << box;

  // Opening the view again proves that Load reads back what Save wrote.
  host_.Navigate(kRegisterPreferencesCommand);
  for (int box = 0; box < CPreferenceView::kBoxCount; ++box) EXPECT_EQ(wanted[box], Checked(box)) << box;
  // Every box is inverted, so a Cancel that wrote anything would change both values checked below.
  for (int box = 0; box < CPreferenceView::kBoxCount; ++box) Check(box, !wanted[box]);
  host_.Command(View().GetWindow(), kPreferencesCancelCommand);
  EXPECT_EQ(wanted[2], Settings().GetClearColumn());
  EXPECT_EQ(wanted[0], Settings().GetShowDecimal());
}

// Every visible control of the view lies left of its client area's right
// edge, which the form's scroll bar moves in.
std::vector<std::string> ControlsPastTheClient(HWND view) {
  RECT client{};
  GetClientRect(view, &client);
  POINT edge{client.right, 0};
  // GetWindowRect reports screen coordinates, so the client's right edge is converted to match.
  ClientToScreen(view, &edge);
  struct Seen {
    LONG edge;
    std::vector<std::string> past;
  } seen{edge.x, {}};
  // The callback has to be a plain function, so the lambda captures nothing and receives its state
  // through the LPARAM.
  EnumChildWindows(
      view,
      [](HWND child, LPARAM param) -> BOOL {
        auto& seen = *reinterpret_cast<Seen*>(param);
        RECT box{};
        GetWindowRect(child, &box);
        // Hidden and zero-width controls are left out. A right edge is exclusive, so a control
        // ending exactly on the client's edge still fits.
        if (IsWindowVisible(child) && box.right > box.left && box.right > seen.edge)
          seen.past.push_back(kv::Narrow(kv::WindowText(child)) + " right " + std::to_string(box.right));
        // TRUE keeps the enumeration going, so all offending controls are reported rather than the
        // first.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  return seen.past;
}

// The parameter is the screen as width x height @ DPI.
class FormBesideItsScrollBar : public ::testing::TestWithParam<const char*> {};

TEST_P(FormBesideItsScrollBar, FieldsStayLeftOfTheBar) {
  kv_test::KVViewTestHost host(GetParam());
  host.StartOnData({kAccountsSummaryView, kRegisterView});
  ASSERT_EQ(0, CKVModel::GetInstance().GetSettings()->OpenAccountKey(u"Freshly Made"));
  host.Navigate(kOpenAccountEvent);
  host.Navigate(kRegisterPreferencesCommand);
  ASSERT_NE(nullptr, CPreferenceView::PeekInstance());
  HWND preferences = CPreferenceView::PeekInstance()->GetWindow();
  // Comparing with an empty list, not just testing for emptiness, makes a failure print the name
  // and right edge of each control.
  EXPECT_EQ(ControlsPastTheClient(preferences), std::vector<std::string>{});
  host.KeepPictureOnFailure(std::string("preferences-") + GetParam());
  // Returns to the register, from which the font view is opened next.
  host.Back();
  host.Navigate(kRegisterFontCommand);
  ASSERT_NE(nullptr, CFontView::PeekInstance());
  EXPECT_EQ(ControlsPastTheClient(CFontView::PeekInstance()->GetWindow()), std::vector<std::string>{});
  host.KeepPictureOnFailure(std::string("font-") + GetParam());
}

// The square screens are shorter than the preferences' content: 255 units do not fit in 240
// pixels, so the form has to scroll there.
INSTANTIATE_TEST_SUITE_P(Screens, FormBesideItsScrollBar,
                         ::testing::Values("240x320@96", "480x640@192", "240x240@96", "480x480@192"));

// The headings' serif font grows with the DPI as the boxes' texts do.
TEST(PreferenceHeadings, TheSerifHeadingsScaleWithTheScreen) {
  for (const char* screen : {"240x320@96", "480x640@192"}) {
    SCOPED_TRACE(screen);
    AccountViewsHost host(screen);
    host.StartOnData({kAccountsSummaryView, kRegisterView});
    host.Navigate(kOpenAccountEvent);
    host.Navigate(kRegisterPreferencesCommand);
    ASSERT_EQ(kRegisterPreferencesView, host.CurrentView());
    auto textHeight = [](HWND control) {
      HDC dc = GetDC(control);
      HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
      // The text is measured with the control's own font, and the earlier font is selected back
      // before the DC is released.
      HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      if (previous != nullptr) SelectObject(dc, previous);
      ReleaseDC(control, dc);
      return static_cast<int>(metrics.tmHeight);
    };
    // Screen width relative to 240: 1 on the small screen, 2 on the 480 wide one, so the headings
    // must be at least 14 and 28 pixels tall.
    const int s = GetSystemMetrics(SM_CXSCREEN) / 240;
    for (int label = 0; label < 2; ++label) EXPECT_GE(textHeight(CPreferenceView::PeekInstance()->GetLabel(label)), 14 * s);
  }
}

}  // namespace
