/*
 * Opens the about view from the accounts summary in a hosted window, then checks where the notice
 * lies, that it holds the focus, and that OK and Enter both return to the summary.
 */
#include "screens/lists/CKVAboutView.h"

#include <gtest/gtest.h>

#include "testing/KVViewTestHost.h"

namespace {

using AccountViewsHost = kv_test::KVViewTestHost;
namespace pt = platform::headless;

TEST(AboutView, NoticeBelowThePictureAndVersionOnASmallScreen) {
  AccountViewsHost host;
  host.StartOnData({kAccountsSummaryView});
  host.Navigate(kHomeAboutCommand);
  ASSERT_EQ(kAboutView, host.CurrentView());
  CKVAboutView& view = *CKVAboutView::PeekInstance();
  ASSERT_NE(nullptr, view.GetNoticeLabel());
  RECT notice = AccountViewsHost::InClient(view.GetNoticeLabel());
  // The top is 30 + 48 + 5, and the left edge is 240 * 3 / 100 = 7 in whole pixels.
  EXPECT_EQ(83, notice.top);
  EXPECT_EQ(7, notice.left);
  EXPECT_EQ(15 * view.NoticeLines(240), notice.bottom - notice.top);
  EXPECT_EQ(view.GetNoticeLabel(), GetFocus());
}

TEST(AboutView, OkAndEnterGoBack) {
  AccountViewsHost host;
  host.StartOnData({kAccountsSummaryView});
  host.Navigate(kHomeAboutCommand);
  host.Command(CKVAboutView::PeekInstance()->GetWindow(), kAboutOkCommand);
  EXPECT_EQ(kAccountsSummaryView, host.CurrentView());
  // OK has left the view, so it is opened again for Enter.
  host.Navigate(kHomeAboutCommand);
  ASSERT_EQ(kAboutView, host.CurrentView());
  // The main loop hands a key of the focused label to the view too.
  host.Key(VK_RETURN);
  EXPECT_EQ(kAccountsSummaryView, host.CurrentView());
}

}  // namespace
