#include "OutOfLineText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kSize = 16;

bool AllZero(const char* bytes) {
  for (std::size_t i = 0; i < kSize; ++i)
    if (bytes[i] != '\0') return false;
  return true;
}

// Never written, the field reads as zero bytes; written, it keeps every
// byte of its size; copies are whole and stand apart from the original.
TEST(OutOfLineText, ReadsAsTheFieldsBytesAndCopiesWhole) {
  OutOfLineText<kSize> field;
  EXPECT_TRUE(field.IsEmpty());
  EXPECT_TRUE(AllZero(field.Bytes()));

  std::memcpy(field.Writable(), "FIT\0tail-bytes", 14);
  EXPECT_FALSE(field.IsEmpty());
  EXPECT_STREQ(field.Bytes(), "FIT");
  OutOfLineText<kSize> copy(field);
  EXPECT_EQ(std::memcmp(copy.Bytes(), field.Bytes(), kSize), 0) << "the bytes after the text too";
  copy.Writable()[0] = 'X';
  EXPECT_STREQ(field.Bytes(), "FIT");

  OutOfLineText<kSize> blank;
  copy = blank;
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_TRUE(AllZero(copy.Bytes()));
  field.Clear();
  EXPECT_TRUE(AllZero(field.Bytes()));
}

// Memory a cleared or destroyed field gave back is all zero again when
// another field is written.
TEST(OutOfLineText, AWrittenFieldStartsZeroOnReusedMemory) {
  for (int round = 0; round < 3; ++round) {
    std::vector<OutOfLineText<kSize>> fields(100);
    for (OutOfLineText<kSize>& field : fields) std::memset(field.Writable(), 'x', kSize);
    for (std::size_t i = 0; i < fields.size(); i += 2) fields[i].Clear();
    for (std::size_t i = 0; i < fields.size(); i += 2) ASSERT_TRUE(AllZero(fields[i].Writable())) << i;
  }
  OutOfLineText<kSize> last;
  EXPECT_TRUE(AllZero(last.Writable()));
}

}  // namespace
