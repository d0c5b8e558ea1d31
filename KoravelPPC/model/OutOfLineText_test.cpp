#include "OutOfLineText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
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

// A text given whole reads back the same at every length, short ones in
// their smaller slot: copies, the field's whole bytes (zero after the
// text) and a later Writable keep it, and a longer text or one written
// into a whole slot goes there as before (what follows its zero stays).
TEST(OutOfLineText, AssignedTextsOfEveryLengthReadBackWhole) {
  using Field = OutOfLineText<256>;
  for (std::size_t length = 1; length <= 300; ++length) {
    const std::string text(length, static_cast<char>('a' + length % 26));
    const std::string kept = text.substr(0, 255);
    Field field;
    field.Assign(text.c_str());
    ASSERT_EQ(std::string(field.Bytes()), kept) << length;
    char whole[256];
    std::memset(whole, 'x', sizeof whole);
    field.CopyOut(whole);
    ASSERT_EQ(std::string(whole), kept) << length;
    for (std::size_t i = kept.size(); i < sizeof whole; ++i) ASSERT_EQ(whole[i], '\0') << length << " at " << i;

    Field copy(field);
    ASSERT_EQ(std::string(copy.Bytes()), kept) << length;
    Field shorter;
    shorter.Assign("S");
    shorter = field;
    ASSERT_EQ(std::string(shorter.Bytes()), kept) << length;
    field.Assign("again");
    ASSERT_STREQ(field.Bytes(), "again") << length;
    field.Assign(field.Bytes());
    ASSERT_STREQ(field.Bytes(), "again") << length;
    char* bytes = field.Writable();
    ASSERT_STREQ(bytes, "again") << length;
    if (length < Field::kShortSize) {
      for (std::size_t i = 5; i < 256; ++i) ASSERT_EQ(bytes[i], '\0') << length << " at " << i;
    }
    field.Assign(text.c_str());
    ASSERT_EQ(std::string(field.Bytes()), kept) << length;
  }
}

}  // namespace
