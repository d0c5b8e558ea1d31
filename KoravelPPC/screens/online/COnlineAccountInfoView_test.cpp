/*
 * Tests the hand-typed bank account form at two levels. The first test calls the static Check with
 * plain values and needs no window. The second opens the real view by the commands a user would
 * give, on two screen sizes, and measures where its controls lie.
 */
#include "screens/online/COnlineAccountInfoView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "testing/KVTitleStripProbe.h"
#include "testing/KVViewTestHost.h"

namespace {

// A type absent from the online table, so a kept type can be told from one chosen by row.
constexpr std::uint8_t kCash = 2;

// Done's checks of a typed bank account, and the type they write.
TEST(EditAccountChecks, RefuseWhatTheBankCannotUse) {
  struct Case {
    int typeRow;
    std::uint8_t currentType;
    const char* number;
    const char* routing;
    UINT refusal;
    std::uint8_t type;
  };
  // The type is expected in refused cases too, since Check sets it before it refuses: row 2 with
  // routing "1234" is turned down, yet the type is already 3.
  const Case cases[] = {
      {0, kCash, "123", "121000248", 0, 0},                               // Checking
      {-1, kCash, "123", "121000248", 0, kCash},                          // no type chosen: kept
      {3, 0, "123", "121000248", 0, 6},                                   // Money Market
      {0, 0, "", "121000248", kEmptyAccountNumberTextId, 0},
      {0, 0, "123", "12100024", kRoutingNumberLengthTextId, 0},           // 8 digits
      {0, 0, "123", "", kRoutingNumberLengthTextId, 0},
      {2, 0, "4111000011112222", "", 0, 3},                               // a card has no routing number
      {2, 0, "4111000011112222", "1234", kRoutingNumberLengthTextId, 3},
      {0, 0, "12345678901234567890", "121000248", 0, 0},                  // the record's 20 digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + "/" + c.routing + " row " + std::to_string(c.typeRow));
    COnlineAccountInfoView::Entry entry;
    EXPECT_EQ(c.refusal, COnlineAccountInfoView::Check(c.typeRow, c.currentType, c.number, c.routing, entry));
    EXPECT_EQ(c.type, entry.type);
    if (c.refusal == 0) {
      // One side is a std::string, so the characters are compared and not the pointers.
      EXPECT_EQ(c.number, entry.accountNumber);
      EXPECT_EQ(c.routing, entry.routingNumber);
    }
  }
}

// The line under the title runs below its letters, and every control below the line.
TEST(EditAccountScreen, DrawsTheTitleAboveItsSeparator) {
  const struct {
    const char* screen;
    int separator;
  } cases[] = {{"240x320@96", 20}, {"480x640@192", 32}};
  for (const auto& c : cases) {
    kv_test::KVViewTestHost host(c.screen);
    // The path to the form leads from an open account through its edit form and the online setup.
    host.StartOnData({kAccountsSummaryView, kRegisterView, kEditAccountView, kOnlineSetupView});
    host.Navigate(kOpenAccountEvent, 0);
    host.Navigate(kRegisterAccountInfoCommand);
    host.Navigate(kAccountInfoOnlineCommand);
    host.Navigate(kOnlineSetupAccountByHand);
    // A navigation that ended elsewhere would make the measurements below meaningless, so the test
    // stops here.
    ASSERT_EQ(kOnlineAccountInfoView, host.CurrentView()) << c.screen;
    HWND view = host.Window();
    EXPECT_TRUE(kv_test::TitleStripAt(view, c.separator)) << c.screen;
    // The smallest top among the direct children decides, so a single control placed too high
    // fails the test.
    int top = INT_MAX;
    for (HWND child = GetWindow(view, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
      top = std::min(top, static_cast<int>(kv_test::KVViewTestHost::InClient(child).top));
    // With the separator at 20 the topmost control must start at 24 or lower down, with 32 at 36
    // or lower.
    EXPECT_GT(top, c.separator + 3) << c.screen;
    host.KeepPictureOnFailure("EditOnlineAccount");
  }
}

}  // namespace
