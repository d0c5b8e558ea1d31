#include "platform/memory_pages.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;

bool AllZero(const unsigned char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

}  // namespace

TEST(MemoryPages, MappedPagesAreZeroedAndHugeOnesStartOnTheirBoundary) {
  for (const bool huge : {false, true}) {
    const std::size_t bytes = huge ? 2 * kHugePage : 5 * 4096;
    auto* begin = static_cast<unsigned char*>(platform::MapPages(bytes, huge));
    ASSERT_NE(begin, nullptr) << huge;
    if (huge) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(begin) % kHugePage, 0u);
    }
    EXPECT_TRUE(AllZero(begin, bytes)) << huge;
    // Every byte is ours to write, to the last.
    std::memset(begin, 0x5A, bytes);
    EXPECT_EQ(begin[bytes - 1], 0x5A);
    platform::UnmapPages(begin, bytes);
  }
}

TEST(MemoryPages, FaultingInKeepsWhatTheBufferHolds) {
  // Not on page boundaries, partly written: what was written stays, and
  // the rest reads as it did.
  std::vector<unsigned char> buffer(3 * kHugePage + 123, 0);
  for (std::size_t i = 0; i < buffer.size(); i += 4093) buffer[i] = static_cast<unsigned char>(i % 251 + 1);
  const std::vector<unsigned char> before = buffer;
  platform::FaultInLargeBuffer(buffer.data() + 7, buffer.size() - 7);
  platform::FaultInPages(buffer.data() + 1, buffer.size() - 1);
  EXPECT_EQ(buffer, before);
}
