/*
 * Creates labels in a host window and reads back their parent, text, visibility and position. The
 * cases cover a string-table text, id 0, an id without a text, and a literal text. The labels are
 * created while the case table is being filled, so the resources, the helper and the host have to
 * be ready before it.
 */
#include "screens/KVLabel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless_driver.h"
#include "resources/KoravelIds.h"
#include "resources/ProgramResources.h"
#include "screens/KVText.h"
#include "screens/KVViewWindow.h"
#include "shell/CKVUIHelper.h"

namespace {

namespace pt = platform::headless;

TEST(Label, ShowsItsTextAtItsPlace) {
  pt::Session session;
  koravel::RegisterProgramResources();
  CKVUIHelper::GetInstance().Init(nullptr);
  KVViewWindow host;
  ASSERT_NE(nullptr, host.Create(nullptr, u"LabelTestHost", &DefWindowProcW));
  struct Case {
    HWND label;
    std::u16string text;
    // Left, top, right and bottom, unlike the place passed in: 10 + 100 gives 110 and 20 + 15
    // gives 35.
    RECT bounds;  // in the host's client area
  } cases[] = {
      {KVLabel::Create(host.Window(), kEnterValidAmountStringId, RECT{10, 20, 100, 15}), u"Enter a valid amount.",
       RECT{10, 20, 110, 35}},
      {KVLabel::Create(host.Window(), 0), u"", RECT{0, 0, 0, 0}},
      {KVLabel::Create(host.Window(), 9), u"", RECT{0, 0, 0, 0}},  // no such text
      {KVLabel::CreateWithText(host.Window(), u"Balance", RECT{5, 6, 7, 8}), u"Balance", RECT{5, 6, 12, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kv::Narrow(c.text));
    ASSERT_NE(nullptr, c.label);
    EXPECT_EQ(host.Window(), GetParent(c.label));
    EXPECT_EQ(c.text, kv::WindowText(c.label, 100));
    EXPECT_NE(0, GetWindowLongW(c.label, GWL_STYLE) & WS_VISIBLE);
    RECT bounds{};
    GetWindowRect(c.label, &bounds);
    // GetWindowRect answers in screen coordinates; the two points mapped are the rectangle's
    // corners.
    MapWindowPoints(nullptr, host.Window(), reinterpret_cast<POINT*>(&bounds), 2);
    EXPECT_EQ(c.bounds.left, bounds.left);
    EXPECT_EQ(c.bounds.top, bounds.top);
    EXPECT_EQ(c.bounds.right, bounds.right);
    EXPECT_EQ(c.bounds.bottom, bounds.bottom);
  }
}

}  // namespace
