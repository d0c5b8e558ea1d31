/*
 * Loads strings from a small table that the fixture registers before each test, and checks
 * copying, truncation, the pointer form and the failures.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel.h"

namespace {

// Id 100 appears twice to show that the first entry wins, and 102 is empty to show that it counts
// as missing.
const platform::StringResource kStrings[] = {
    {100, u"Hello"},
    {101, u"Downloaded : %d"},
    {102, u""},
    {100, u"second 100"},
};

class StringTableTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::RegisterStringTable(kStrings, std::size(kStrings)); }
};

}  // namespace

TEST_F(StringTableTest, CopiesAndTruncates) {
  struct Case {
    int bufferChars;
    int expectedCount;
    const char16_t* expectedText;
  } cases[] = {{32, 5, u"Hello"}, {6, 5, u"Hello"}, {5, 4, u"Hell"}, {2, 1, u"H"}, {1, 0, u""}};
  for (const Case& c : cases) {
    WCHAR buffer[40];
    // The filler makes a write past the given size visible at buffer[bufferChars].
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(LoadStringW(nullptr, 100, buffer, c.bufferChars), c.expectedCount) << c.bufferChars;
    EXPECT_EQ(std::u16string(buffer), c.expectedText);
    EXPECT_EQ(buffer[c.bufferChars], u'#');  // nothing written past the buffer
  }
}

TEST_F(StringTableTest, ZeroCharsGivesAPointerToTheText) {
  LPCWSTR text = nullptr;
  EXPECT_EQ(LoadStringW(nullptr, 101, reinterpret_cast<LPWSTR>(&text), 0), 15);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"Downloaded : %d");
}

TEST_F(StringTableTest, MissingAndEmptyIds) {
  WCHAR buffer[8] = u"xyz";
  // Id 7 is not in the table and 102 is empty; both must fail alike and clear the old "xyz".
  for (UINT id : {7u, 102u}) {
    SetLastError(0);
    EXPECT_EQ(LoadStringW(nullptr, id, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(buffer[0], 0);
  }
}
