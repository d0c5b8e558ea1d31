#include "screens/KVScreenTexts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless_driver.h"
#include "resources/ProgramResources.h"

namespace {

constexpr UINT kTitleId = 64001;
constexpr UINT kMenuId = 64002;
constexpr UINT kDoneCommand = 64003;
constexpr UINT kInnerCommand = 64004;

// Registered at load time, as a screen group's texts are.
const KVScreenTexts kTexts(
    {
        {kTitleId, u"Group Title"},
    },
    {
        {kMenuId,
         {
             {0, MF_STRING, kDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_POPUP, 0, u"More"},
             {2, MF_STRING, kInnerCommand, u"Inner"},
         }},
    });

std::u16string MenuText(HMENU menu, int position) {
  char16_t text[64] = {};
  GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
  return text;
}

// The lists the object was built from are gone by now: the texts and every
// menu level must have been kept.
TEST(ScreenTexts, TextsAndNestedMenusOutliveTheirInitialiserLists) {
  platform::headless::Session session;
  koravel::RegisterProgramResources();
  char16_t title[32] = {};
  ASSERT_GT(LoadStringW(nullptr, kTitleId, title, 32), 0);
  EXPECT_EQ(std::u16string(u"Group Title"), title);

  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(kMenuId));
  ASSERT_NE(nullptr, menu);
  ASSERT_EQ(2, GetMenuItemCount(menu));
  EXPECT_EQ(kDoneCommand, GetMenuItemID(menu, 0));
  EXPECT_EQ(u"Menu", MenuText(menu, 1));
  HMENU more = GetSubMenu(GetSubMenu(menu, 1), 0);
  ASSERT_NE(nullptr, more);
  EXPECT_EQ(kInnerCommand, GetMenuItemID(more, 0));
  EXPECT_EQ(u"Inner", MenuText(more, 0));
  DestroyMenu(menu);
}

}  // namespace
