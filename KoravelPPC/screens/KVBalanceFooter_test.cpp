#include "screens/KVAmountText.h"
#include "screens/KVBalanceFooter.h"

#include <gtest/gtest.h>

#include "testing/KVKitScreens.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"

namespace {

// A label exactly as wide as an amount's text in the font the label draws
// with shows it whole; one pixel less shortens it with 'K'.
TEST(BalanceFooter, AnAmountIsFittedInTheFontTheLabelDrawsWith) {
  kv_test::OnEveryScreen([](const char*, HWND host, int s) {
    constexpr std::int64_t kAmount = 1'234'567'890;
    const std::u16string whole = KVAmountText::Display(kAmount, true, u"$");
    for (const KVBalanceFooter::Look look : {KVBalanceFooter::Look::kButtonFace, KVBalanceFooter::Look::kViewBackground}) {
      KVBalanceFooter footer;
      ASSERT_TRUE(footer.Create(nullptr, host, 60 * s, 0, look));
      HFONT font = reinterpret_cast<HFONT>(SendMessageW(footer.Label(), WM_GETFONT, 0, 0));
      const int needed = KVTextExtent::Width(footer.Label(), font, whole);
      const RECT combo{2 * s, 100 * s, 62 * s, 120 * s};
      footer.Place(combo, RECT{combo.right, combo.top, combo.right + needed, combo.top + 15 * s});
      footer.Show(kAmount, true, u"$");
      EXPECT_EQ(whole, footer.ShownText());
      footer.Place(combo, RECT{combo.right, combo.top, combo.right + needed - 1, combo.top + 15 * s});
      footer.Show(kAmount, true, u"$");
      EXPECT_EQ(u"$ 12345K", footer.ShownText());
    }
  });
}

}  // namespace
