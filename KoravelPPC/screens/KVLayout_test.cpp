/*
 * Checks the layout arithmetic with hand-made screens and with a simulated one, then the saving
 * and loading of records in a view's state block. The arithmetic cases pin down where fractions
 * are cut off and which factor applies.
 */
#include "screens/KVLayout.h"

#include <gtest/gtest.h>

#include "platform/headless_driver.h"
#include "screens/KVStateBlock.h"

namespace {

TEST(Layout, ScalesEachTermByTheDpiAndTheViewFactor) {
  KVLayout normal(96, 96, false, false);
  KVLayout high(192, 192, true, false);
  KVLayout square(96, 96, false, true);
  EXPECT_EQ(25, normal.S(25));
  EXPECT_EQ(50, high.S(25));
  EXPECT_EQ(2, high.K());
  // Multiplying before dividing keeps the odd DPI exact; 131 / 96 taken first would give 96.
  EXPECT_EQ(131, KVLayout(131, 131, false, false).S(96));
  EXPECT_EQ(7, KVLayout(144, 144, false, false).S(5));  // 7.5 truncated
  EXPECT_EQ(80, high.Scaled(25, 1.6, 1.4));
  EXPECT_EQ(35, square.Scaled(25, 1.6, 1.4));
  EXPECT_EQ(25, normal.Scaled(25, 1.6, 1.4));
  EXPECT_EQ(32, high.Pick(20, 32));
  // 240 x 3 / 100 is 7.2, cut to 7.
  EXPECT_EQ(7, KVLayout::Percent(240, 3));
}

TEST(Layout, ForWindowReadsTheScreen) {
  platform::headless::SessionOptions options;
  options.screen = "480x640@192";
  platform::headless::Session session(options);
  KVLayout layout = KVLayout::ForWindow(nullptr);
  EXPECT_EQ(96, layout.DpiX());  // no window: 96
  EXPECT_TRUE(layout.IsHighRes());
  EXPECT_FALSE(layout.IsSquare());
}

struct TwoWords {
  std::int32_t selected;
  std::int32_t focus;
};

// Larger than the block of view 13, so that Save has to refuse it.
struct TooBig {
  char bytes[200];
};

TEST(StateBlock, RecordsTravelThroughTheViewsBlock) {
  // The block is allocated by the view's own size below, so the record must be known to fit first.
  ASSERT_TRUE(KVStateBlock<TwoWords>::Fits(13));
  void* block = ::operator new(KVViewTable::StateBlockSize(13));
  EXPECT_TRUE(KVStateBlock<TwoWords>::Save(13, block, TwoWords{4, 1}));
  TwoWords back{};
  EXPECT_TRUE(KVStateBlock<TwoWords>::Load(13, block, back));
  EXPECT_EQ(4, back.selected);
  EXPECT_EQ(1, back.focus);
  EXPECT_FALSE(KVStateBlock<TooBig>::Save(13, block, TooBig{}));
  EXPECT_FALSE(KVStateBlock<TwoWords>::Save(3, block, TwoWords{}));  // a view without a block
  EXPECT_FALSE(KVStateBlock<TwoWords>::Load(13, nullptr, back));
  ::operator delete(block);
}

}  // namespace
