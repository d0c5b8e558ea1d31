/*
 * Exercises searches through FindFirstFileW, FindNextFileW and FindClose on a small folder tree,
 * and the wildcard matching on its own. The fixture fills one data folder before each test, and
 * its Names helper runs a whole search and returns what it yields in order. The other folder tests
 * call the functions directly to look at attributes, sizes and errors.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FindObject.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace fs = std::filesystem;

namespace {

class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = root_.path() + "/My Documents/Data";
    fs::create_directories(folder_ + "/Import");
    // Each file holds its own name as text, so its size is the length of the name. The mixed case
    // and the name without a dot are there for the sorting and matching tests.
    for (const char* name : {"savings.kvd", "Checking.kvd", "PayeesList.lst", "b.KVD", "Notes", "a1.txt", "a22.txt"})
      std::ofstream(folder_ + "/" + name) << name;
  }

  // Every name a search yields, in order.
  std::vector<std::string> Names(const char16_t* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data{};
    // The first name comes with the handle, hence the do loop below: it stores a name before it
    // asks for the next.
    HANDLE find = FindFirstFileW(pattern, &data);
    // A search that fails gives an empty list, whatever the error; the errors have a test of their
    // own.
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(platform::Utf16ToUtf8(data.cFileName));
    while (FindNextFileW(find, &data));
    // The loop ends on any failure, so this makes sure that it was the end of the list.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
  }

  platform::test::ScopedDeviceRoot root_;
  std::string folder_;
};

using NameList = std::vector<std::string>;

// "b.KVD" before "Checking.kvd" shows that case is folded for sorting, as a plain comparison puts
// 'C' before 'b'. "*.*" also lists "Import" and "Notes", which have no dot. The search in the root
// yields no dot entries, while the empty folder "Import" yields just those two.
TEST_F(FindTest, ListsMatchingNamesInSortedOrderWithTheDotEntriesFirst) {
  struct Case {
    const char16_t* pattern;
    NameList names;
  } cases[] = {
      {u"\\My Documents\\Data\\*",
       {".", "..", "a1.txt", "a22.txt", "b.KVD", "Checking.kvd", "Import", "Notes", "PayeesList.lst", "savings.kvd"}},
      {u"\\my documents\\DATA\\*.kvd", {"b.KVD", "Checking.kvd", "savings.kvd"}},
      {u"\\My Documents\\Data\\a?.txt", {"a1.txt"}},
      {u"\\My Documents\\Data\\a*.txt", {"a1.txt", "a22.txt"}},
      {u"\\My Documents\\Data\\*s*", {"Notes", "PayeesList.lst", "savings.kvd"}},
      {u"\\My Documents\\Data\\CHECKING.KVD", {"Checking.kvd"}},
      {u"\\My Documents\\Data\\*.*",
       {".", "..", "a1.txt", "a22.txt", "b.KVD", "Checking.kvd", "Import", "Notes", "PayeesList.lst", "savings.kvd"}},
      {u"\\My Documents\\Data\\Import\\*", {".", ".."}},
      {u"\\*", {"My Documents", "Program Files", "Temp", "Windows"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.pattern), c.names) << platform::Utf16ToUtf8(c.pattern);
}

TEST_F(FindTest, ReportsAttributesAndSizes) {
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(u"\\My Documents\\Data\\Checking.kvd", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  // The file holds the 12 characters of "Checking.kvd".
  EXPECT_EQ(data.nFileSizeLow, 12u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  // A file time counts units of 100 ns from 1601, so a present-day time has a high half other than
  // 0.
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  FindClose(find);
  find = FindFirstFileW(u"\\My Documents\\Data\\imp*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  FindClose(find);
}

// "Notes" is a file, so a search below it fails like one in a missing folder. A pattern that
// matches nothing in an existing folder is ERROR_FILE_NOT_FOUND instead.
TEST_F(FindTest, FailsWithTheFittingError) {
  struct Case {
    const char16_t* pattern;
    DWORD error;
  } cases[] = {
      {u"\\My Documents\\Data\\*.xyz", ERROR_FILE_NOT_FOUND},
      {u"\\My Documents\\Missing\\*", ERROR_PATH_NOT_FOUND},
      {u"\\My Documents\\Data\\Notes\\*", ERROR_PATH_NOT_FOUND},
      {u"\\My Documents\\Data\\", ERROR_FILE_NOT_FOUND},
      {u"\\..\\*", ERROR_ACCESS_DENIED},
      {u"\\My Documents\\a<b\\*", ERROR_INVALID_NAME},
  };
  for (const Case& c : cases) {
    WIN32_FIND_DATAW data{};
    // Keeps the error of the row before from passing for this one.
    SetLastError(0);
    EXPECT_EQ(FindFirstFileW(c.pattern, &data), INVALID_HANDLE_VALUE) << platform::Utf16ToUtf8(c.pattern);
    EXPECT_EQ(GetLastError(), c.error) << platform::Utf16ToUtf8(c.pattern);
  }
  WIN32_FIND_DATAW data{};
  EXPECT_FALSE(FindNextFileW(INVALID_HANDLE_VALUE, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FindClose(nullptr));
}

// Calls Matches directly, which needs no folder. "Checking.kvd.bak" fails against "*.kvd" because
// the pattern must cover the whole name; "abcb" against "*b" needs the star to go past the first
// 'b'. The accented row checks folding beyond ASCII.
TEST(FindPattern, MatchesWildcardsWithoutRegardToCase) {
  using platform::detail::FindObject;
  struct Case {
    const char16_t* name;
    const char16_t* pattern;
    bool matches;
  } cases[] = {
      {u"Checking.kvd", u"*.KVD", true},     {u"Checking.kvd.bak", u"*.kvd", false},
      {u"abc", u"a?c", true},                {u"ac", u"a?c", false},
      {u"abc", u"*", true},                  {u"", u"*", true},
      {u"README", u"*.*", true},             {u"a.b.c", u"*.c", true},
      {u"\u00E9t\u00E9", u"\u00C9T\u00C9", true}, {u"aXbXc", u"a*b*c", true},
      {u"abcb", u"*b", true},                {u"abcd", u"*b", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindObject::Matches(c.name, c.pattern), c.matches)
        << platform::Utf16ToUtf8(c.name) << " ~ " << platform::Utf16ToUtf8(c.pattern);
}

}  // namespace
