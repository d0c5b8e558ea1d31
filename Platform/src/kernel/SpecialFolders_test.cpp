/*
 * Checks the temp-folder, temp-file and special-folder calls against a device root of the test's
 * own. The calls take and return device paths with backslashes, while the test looks at the same
 * folders on the host below root_.path(). Folders are removed first where a test has to show that
 * the call itself creates them.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace fs = std::filesystem;

namespace {

class SpecialFoldersTest : public ::testing::Test {
 protected:
  platform::test::ScopedDeviceRoot root_;
};

TEST_F(SpecialFoldersTest, TempPathIsTheTempFolder) {
  fs::remove_all(root_.path() + "/Temp");
  WCHAR buffer[MAX_PATH];
  // The count leaves out the terminator: "\Temp\" is 6 characters. A buffer of 6 therefore has no
  // room for the terminator, and the last call below reports 7.
  EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 6u);
  EXPECT_EQ(std::u16string(buffer), u"\\Temp\\");
  EXPECT_TRUE(fs::is_directory(root_.path() + "/Temp"));
  EXPECT_EQ(GetTempPathW(6, buffer), 7u);  // too small: the size needed
}

TEST_F(SpecialFoldersTest, TempFileNamesAreUniqueAndCreatedWhenAskedTo) {
  WCHAR name[MAX_PATH];
  // Three characters of the prefix are used, so KVxyz becomes KVx. A number other than 0 is
  // returned as given and written in hex.
  EXPECT_EQ(GetTempFileNameW(u"\\Temp", u"KVxyz", 0x1A2B, name), 0x1A2Bu);
  EXPECT_EQ(std::u16string(name), u"\\Temp\\KVx1A2B.tmp");
  EXPECT_EQ(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES);  // not created

  WCHAR first[MAX_PATH], second[MAX_PATH];
  // With 0 the call chooses the number and creates the file, so two calls in a row must give
  // different names. The folder ends in a backslash here and not above; both forms are accepted.
  UINT a = GetTempFileNameW(u"\\Temp\\", u"kv", 0, first);
  UINT b = GetTempFileNameW(u"\\Temp\\", u"kv", 0, second);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(std::u16string(first), std::u16string(second));
  EXPECT_EQ(std::u16string(first).rfind(u"\\Temp\\kv", 0), 0u);
  EXPECT_EQ(GetFileAttributesW(first), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesW(second), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));

  // Only the owner can read what a temporary file will hold, whatever the umask.
  const mode_t umaskWas = ::umask(0);
  // With the umask at 0 the host masks no permission bits, so the mode seen below is the one the
  // call asked for. The old umask is put back before the first ASSERT, which could leave the test
  // early.
  WCHAR third[MAX_PATH];
  const UINT c = GetTempFileNameW(u"\\Temp\\", u"kv", 0, third);
  ::umask(umaskWas);
  ASSERT_NE(c, 0u);
  std::string host;
  ASSERT_TRUE(platform::DevicePathToHostPath(std::u16string(third), host));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, fs::status(host).permissions());

  EXPECT_EQ(GetTempFileNameW(u"\\Nowhere", u"kv", 0, name), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST_F(SpecialFoldersTest, SpecialFoldersAreFixedFoldersCreatedOnRequest) {
  struct Case {
    int folder;
    const char16_t* path;
  } cases[] = {
      {CSIDL_PERSONAL, u"\\My Documents"},
      {CSIDL_PROGRAM_FILES, u"\\Program Files"},
      {CSIDL_WINDOWS, u"\\Windows"},
      {CSIDL_PROGRAMS, u"\\Windows\\Start Menu\\Programs"},
  };
  for (const Case& c : cases) {
    WCHAR path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, c.folder, TRUE)) << c.folder;
    EXPECT_EQ(std::u16string(path), c.path);
    EXPECT_EQ(GetFileAttributesW(path), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  }
  // With the folder gone, the create flag decides: FALSE fails and TRUE makes it again.
  fs::remove_all(root_.path() + "/My Documents");
  WCHAR path[MAX_PATH];
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, TRUE));
  EXPECT_TRUE(fs::is_directory(root_.path() + "/My Documents"));
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x7777, TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
