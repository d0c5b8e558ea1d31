/*
 * Exercises the LocalAlloc family through growing, shrinking, empty blocks and refused sizes, then
 * the fixed bits and the uniqueness of CoCreateGuid's results.
 */
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel.h"

TEST(LocalMemory, ZeroInitAllocAndGrow) {
  auto p = static_cast<unsigned char*>(LocalAlloc(LPTR, 16));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(LocalSize(p), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
  // A nonzero fill lets the checks after growing tell the 16 kept bytes from the newly zeroed
  // ones.
  std::memset(p, 0xAB, 16);

  auto q = static_cast<unsigned char*>(LocalReAlloc(p, 4096, LMEM_MOVEABLE | LMEM_ZEROINIT));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(LocalSize(q), 4096u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(q[i], 0xAB);
  for (int i = 16; i < 4096; ++i) ASSERT_EQ(q[i], 0) << i;

  q = static_cast<unsigned char*>(LocalReAlloc(q, 8, LMEM_MOVEABLE));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(LocalSize(q), 8u);
  EXPECT_EQ(q[7], 0xAB);
  EXPECT_EQ(LocalFree(q), nullptr);
  EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(LocalMemory, ZeroBytesAndFailures) {
  HLOCAL empty = LocalAlloc(LMEM_FIXED, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(LocalSize(empty), 0u);
  EXPECT_EQ(LocalFree(empty), nullptr);

  SetLastError(0);
  // With the header added, this size would wrap round to a small number, so it must be refused
  // before anything is allocated.
  EXPECT_EQ(LocalAlloc(LMEM_FIXED, SIZE_MAX - 4), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  HLOCAL block = LocalAlloc(LMEM_FIXED, 32);
  SetLastError(0);
  EXPECT_EQ(LocalReAlloc(block, SIZE_MAX - 4, LMEM_MOVEABLE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(LocalSize(block), 32u);  // still the old block
  LocalFree(block);
}

TEST(Guid, RandomVersion4) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    GUID g{};
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    EXPECT_EQ(g.Data3 >> 12, 4);
    // The top two bits must be 10, so the byte lies between 0x80 and 0xBF.
    EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
    seen.insert(std::string(reinterpret_cast<const char*>(&g), sizeof g));
  }
  // A repeated GUID would leave the set smaller; with 122 random bits a chance repeat is
  // practically ruled out.
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}
