/*
 * Pins the edge cases of the string helpers: cuts at the buffer's end, null and empty arguments,
 * case folding beyond ASCII, and who owns a replaced text. The text tests need only local memory;
 * the file test creates a folder and a file under a device root scoped to it.
 */
#include "model/StringUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace {

TEST(SafeCopy, CutsAndTerminates) {
  char buffer[33];
  std::memset(buffer, 'x', sizeof buffer);
  const std::string forty(40, 'a');
  SafeCopy(buffer, forty.c_str(), sizeof buffer);
  EXPECT_EQ(std::string(32, 'a'), buffer);

  SafeCopy(buffer, "short", sizeof buffer);
  EXPECT_STREQ("short", buffer);
  SafeCopy(buffer, nullptr, sizeof buffer);
  EXPECT_STREQ("", buffer);
  SafeCopy(buffer, "abc", 1);
  EXPECT_STREQ("", buffer);
  // A mark in the first byte, so that writing even a lone terminator would show.
  buffer[0] = 'q';
  SafeCopy(buffer, "abc", 0);  // no room at all: nothing written
  EXPECT_EQ('q', buffer[0]);
}

TEST(ContainsNoCase, Table) {
  struct Case {
    const char* text;
    const char* part;
    bool found;
  };
  // In code page 1252 \xE9 and \xC9 are the two cases of one accented letter, so that row fails if
  // only A-Z are folded.
  const Case cases[] = {
      {"Grocery Store", "store", true}, {"Grocery Store", "GROC", true},
      {"Grocery Store", "", true},      {"Grocery", "Grocery Store", false},
      {"abc", "abd", false},            {"Caf\xE9", "CAF\xC9", true},
      {nullptr, "a", false},            {"a", nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.found, ContainsNoCase(c.text, c.part))
        << (c.text ? c.text : "(null)") << " / " << (c.part ? c.part : "(null)");
}

TEST(ReplaceString, FreesOldAndCopiesNew) {
  // Starts null, so the first call has nothing to free; the last text stored is the test's to
  // delete.
  char* text = nullptr;
  char* stored = ReplaceString(&text, "first");
  EXPECT_EQ(stored, text);
  EXPECT_STREQ("first", text);
  const char source[] = "second";
  ReplaceString(&text, source);
  EXPECT_STREQ("second", text);
  EXPECT_NE(source, text);
  ReplaceString(&text, nullptr);
  EXPECT_STREQ("", text);
  delete[] text;
}

TEST(FileExists, SeesDeviceFiles) {
  platform::test::ScopedDeviceRoot root;
  ASSERT_TRUE(CreateDirectoryW(u"\\Data", nullptr));
  // Created by its wide name but looked up below by the byte \xE9, which ties FileExists to the
  // 1252 conversion.
  HANDLE file = CreateFileW(u"\\Data\\Caf\u00E9.kvd", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  CloseHandle(file);

  EXPECT_TRUE(FileExists("\\Data\\Caf\xE9.kvd"));
  EXPECT_TRUE(FileExists("\\Data"));
  EXPECT_FALSE(FileExists("\\Data\\Missing.kvd"));
  EXPECT_FALSE(FileExists(nullptr));
}

}  // namespace
