#include "FoldedText1252.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/kernel.h"

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

// Every pair of bytes, alone and before a common tail, orders and folds as
// the platform's comparison does.
TEST(FoldedText1252, FoldsAndOrdersAsThePlatformDoes) {
  std::string folded;
  for (int a = 1; a < 256; ++a) {
    const std::string one(1, static_cast<char>(a));
    FoldedText1252::Into(one.c_str(), folded);
    ASSERT_EQ(folded, std::string(1, static_cast<char>(platform::FoldCase1252(static_cast<unsigned char>(a)))));
    for (int b = 1; b < 256; ++b) {
      const std::string other(1, static_cast<char>(b));
      for (const char* tail : {"", "x", "\xE9t\xE9"}) {
        const std::string left = one + tail, right = other + tail;
        ASSERT_EQ(Sign(FoldedText1252::Compare(left.c_str(), right.c_str())),
                  Sign(platform::CompareNoCase1252(left.c_str(), right.c_str())))
            << a << " " << b << " " << tail;
      }
    }
  }
}

// Every byte at every place of texts up to three words long, among ASCII
// letters and signs, folds as the platform folds it alone, into a string
// and from a field into words (zero after the text up to a whole word).
TEST(FoldedText1252, EveryByteFoldsAtEveryPlaceOfALongText) {
  const std::string around = "aZz@[`{Mq0 ~bY'mnOPwxyA";
  std::string folded;
  char words[24];
  for (std::size_t length = 1; length <= around.size(); ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (int c = 1; c < 256; ++c) {
        std::string text = around.substr(0, length);
        text[at] = static_cast<char>(c);
        FoldedText1252::Into(text.c_str(), folded);
        std::string expected = text;
        for (char& e : expected) e = static_cast<char>(platform::FoldCase1252(static_cast<unsigned char>(e)));
        ASSERT_EQ(folded, expected) << length << " " << at << " " << c;
        // In a field of 17 bytes, after the text its zero and then other bytes.
        char field[17];
        std::memset(field, '\xE9', sizeof field);
        std::memcpy(field, text.data(), std::min(length + 1, sizeof field));
        std::memset(words, 'x', sizeof words);
        const std::size_t kept = std::min(length, sizeof field);
        ASSERT_EQ(FoldedText1252::FieldIntoWords(field, sizeof field, words), kept);
        expected.resize(kept);
        expected.resize((kept + 7) / 8 * 8, '\0');
        ASSERT_EQ(std::string(words, expected.size()), expected) << length << " " << at << " " << c;
      }
    }
  }
}

// A payee field's text with its zero at the end of readable memory, the
// rest of the field beyond it: each length, in ASCII and with accents,
// folds without a read past the zero.
TEST(FoldedText1252, FieldIsReadNoFurtherThanItsZero) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  void* mapped = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* memory = static_cast<char*>(mapped);
  ASSERT_EQ(::mprotect(memory + page, page, PROT_NONE), 0);
  constexpr std::size_t kFieldSize = 33;
  char words[40];
  for (const char* sample : {"Payee 00017 at the corner shop, no", "caf\xE9 \xE0 la gare, chez \xC9lodie et Paul"}) {
    for (std::size_t length = 0; length < kFieldSize; ++length) {
      char* field = memory + page - (length + 1);
      std::memcpy(field, sample, length);
      field[length] = '\0';
      std::memset(words, 'x', sizeof words);
      ASSERT_EQ(FoldedText1252::FieldIntoWords(field, kFieldSize, words), length);
      std::string expected;
      FoldedText1252::Into(field, expected);
      expected.resize((length + 7) / 8 * 8, '\0');
      EXPECT_EQ(std::string(words, expected.size()), expected) << length;
    }
  }
  ::munmap(mapped, 2 * page);
}

TEST(FoldedText1252, TextsOfDifferentLengthsAndNull) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } const cases[] = {
      {"Grocer", "GROCER", 0},  {"grocer", "Grocery", -1}, {"", nullptr, 0},
      {nullptr, "a", -1},       {"\xE9t\xE9", "\xC9T\xC9", 0}, {"Caf\xE9", "Cafe", 1},
  };
  std::string a, b;
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(FoldedText1252::Compare(c.a, c.b)), c.sign) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
    FoldedText1252::Into(c.a, a);
    FoldedText1252::Into(c.b, b);
    EXPECT_EQ(a == b, c.sign == 0);
  }
}

}  // namespace
