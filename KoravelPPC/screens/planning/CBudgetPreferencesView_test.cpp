/*
 * Creates the budget preferences at each of the kit's screen sizes and checks that no control
 * extends past the left or right edge of the client area. The view is created directly through its
 * singleton, so only the data is loaded beforehand.
 */
#include "screens/planning/CBudgetPreferencesView.h"

#include <gtest/gtest.h>

#include "testing/KVKitScreens.h"
#include "testing/KVViewTestHost.h"

namespace {

using kv_test::KVViewTestHost;

class BudgetPreferences : public ::testing::TestWithParam<const char*> {};

// The group label and the three check boxes lie within the view at every size.
TEST_P(BudgetPreferences, EveryControlLiesWithinTheView) {
  KVViewTestHost host(GetParam());
  host.LoadDataOnly();
  HWND view = CBudgetPreferencesView::GetInstance()->Create(GetModuleHandleW(nullptr), CBudgetPreferencesView::kBudgetMode);
  ASSERT_NE(nullptr, view);
  RECT client{};
  GetClientRect(view, &client);
  int controls = 0;
  for (HWND child = GetWindow(view, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const RECT box = KVViewTestHost::InClient(child);
    EXPECT_LE(box.right, client.right) << platform::Utf16ToUtf8(KVViewTestHost::Text(child));
    EXPECT_GE(box.left, client.left) << platform::Utf16ToUtf8(KVViewTestHost::Text(child));
    ++controls;
  }
  // The label and three boxes make four; without this count a view with no children would pass.
  EXPECT_GE(controls, 4);
  // Removes the singleton, so that the next screen size builds its own view.
  CBudgetPreferencesView::DeleteInstance();
}

INSTANTIATE_TEST_SUITE_P(FourScreens, BudgetPreferences, ::testing::ValuesIn(kv_test::kKitScreens));

}  // namespace
