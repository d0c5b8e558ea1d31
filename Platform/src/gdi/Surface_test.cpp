#include "gdi/Surface.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <utility>
#include <vector>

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

// Pages wholly inside the surface's pixels that are present in memory.
std::size_t PresentPages(Surface& surface) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(surface.row(0));
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t last = (start + static_cast<std::uintptr_t>(surface.strideBytes()) * surface.height()) / page * page;
  std::vector<unsigned char> present((last - first) / page);
  if (present.empty() || ::mincore(reinterpret_cast<void*>(first), last - first, present.data()) != 0) return 0;
  std::size_t count = 0;
  for (unsigned char flags : present) count += flags & 1;
  return count;
}

TEST(Surface, AFirstPaintFindsEveryPageOfFreshPixelsPresentAndBlack) {
  constexpr int kWidth = 480;
  constexpr int kHeight = 640;
  const std::size_t bytes = std::size_t{kWidth} * 4 * kHeight;
  void* fresh = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(fresh, MAP_FAILED);
  {
    Surface surface(kWidth, kHeight, static_cast<std::uint32_t*>(fresh), kWidth * 4);
    const std::size_t pages = bytes / static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    ASSERT_EQ(PresentPages(surface), 0u);
    surface.prepareFirstPaint();
    EXPECT_EQ(PresentPages(surface), pages);
    EXPECT_TRUE(EveryWordIs(surface, 0));
  }
  ::munmap(fresh, bytes);
}

}  // namespace
