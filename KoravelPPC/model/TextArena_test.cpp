#include "TextArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Pieces of any size, up to larger than a block, stay apart and keep what
// was written into them while more are cut; Clear gives every block back.
TEST(TextArena, PiecesKeepTheirBytesAcrossBlocks) {
  TextArena arena;
  std::vector<std::pair<char*, std::string>> pieces;
  std::uint32_t state = 11;
  for (int i = 0; i < 3000; ++i) {
    state = state * 1664525u + 1013904223u;
    std::size_t size = (state >> 8) % 700;
    if (i == 1500) size = 5 * 1024 * 1024;
    char* room = arena.Allocate(size);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(room) % 4, 0u);
    std::string bytes(size, static_cast<char>('a' + i % 26));
    if (size != 0) std::memcpy(room, bytes.data(), size);
    pieces.emplace_back(room, std::move(bytes));
  }
  EXPECT_GT(arena.GetBlockCount(), 1u);
  for (const auto& [room, bytes] : pieces) ASSERT_EQ(std::memcmp(room, bytes.data(), bytes.size()), 0);
  arena.Clear();
  EXPECT_EQ(arena.GetBlockCount(), 0u);
  std::memset(arena.Allocate(100), 'z', 100);
  EXPECT_EQ(arena.GetBlockCount(), 1u);
}

}  // namespace
