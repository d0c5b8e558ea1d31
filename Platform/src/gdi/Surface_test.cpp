#include "gdi/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

using platform::gdi::Surface;

// Every 32-bit word of the surface, the byte above the colour too, as a
// reader of raw rows sees it.
bool EveryWordIs(Surface& surface, std::uint32_t value) {
  std::lock_guard lock(surface.mutex());
  surface.flush();
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x)
      if (surface.row(y)[x] != value) return false;
  return true;
}

TEST(Surface, ANewSurfaceIsBlackInEveryWordOfEveryRow) {
  // Large enough for its pixels to come from pages of their own.
  for (auto [width, height] : {std::pair{1, 1}, std::pair{61, 7}, std::pair{480, 640}, std::pair{960, 1280}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    {
      Surface used(width, height);  // its memory goes back drawn on
      used.fill(0xFFFFFF);
    }
    Surface surface(width, height);
    ASSERT_EQ(surface.width(), width);
    ASSERT_EQ(surface.height(), height);
    EXPECT_TRUE(EveryWordIs(surface, 0));
  }
}

}  // namespace
