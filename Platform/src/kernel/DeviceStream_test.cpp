/*
 * Tests opening streams by device path against a real folder tree: names matched without regard to
 * case, Windows-1252 names, and the error code for each kind of refusal. The fixture gives each
 * test its own temporary root with one known file in it. Results are checked through the stream,
 * the last error and the host's file system.
 */
#include "platform/device_stream.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace fs = std::filesystem;

namespace {

class DeviceStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders come first because an ofstream does not create them.
    fs::create_directories(root_.path() + "/My Documents/Vendor/Finance");
    std::ofstream(root_.path() + "/My Documents/Vendor/Finance/PayeesList.lst") << "payees";
  }
  std::string Host(const std::string& relative) const { return root_.path() + relative; }

  platform::test::ScopedDeviceRoot root_;
};

TEST_F(DeviceStreamTest, ReadsAnExistingFileFoundWithoutRegardToCase) {
  std::ifstream in;
  ASSERT_TRUE(platform::OpenDeviceFile(in, std::string("\\MY DOCUMENTS\\vendor\\FINANCE\\payeeslist.LST"),
                                       std::ios::in | std::ios::binary));
  std::string text;
  in >> text;
  EXPECT_EQ(text, "payees");
}

TEST_F(DeviceStreamTest, CreatesNewFilesWithTheCaseGivenAndTakes1252Names) {
  std::ofstream out;
  // "Épargne.kvd" in Windows-1252.
  ASSERT_TRUE(platform::OpenDeviceFile(out, std::string("\\my documents\\Vendor\\Finance\\\xC9pargne.kvd"),
                                       std::ios::out | std::ios::binary));
  out << "savings";
  // Closing flushes the text, which the second stream reads back below.
  out.close();
  // The byte C9 is U+00C9 in Windows-1252 and becomes C3 89 in the host's UTF-8 name.
  EXPECT_TRUE(fs::exists(Host("/My Documents/Vendor/Finance/\xC3\x89pargne.kvd")));

  std::fstream both;
  // The accented letter is now lower case and the rest upper case, so the match has to fold case
  // beyond ASCII.
  ASSERT_TRUE(platform::OpenDeviceFile(both, std::u16string(u"\\My Documents\\Vendor\\Finance\\\u00E9PARGNE.KVD"),
                                       std::ios::in | std::ios::out | std::ios::binary));
  std::string text;
  both >> text;
  EXPECT_EQ(text, "savings");
}

TEST_F(DeviceStreamTest, RefusesWhatCreateFileRefuses) {
  // The last path is built with its length, 17, since it holds a null that would otherwise end it
  // after "a".
  struct Case {
    std::string path;
    std::ios::openmode mode;
    DWORD error;
  } cases[] = {
      {"\\..\\outside.txt", std::ios::out, ERROR_ACCESS_DENIED},
      {"\\My Documents\\Missing\\x.lst", std::ios::out, ERROR_PATH_NOT_FOUND},
      {"\\My Documents\\Vendor\\None.lst", std::ios::in, ERROR_FILE_NOT_FOUND},
      {"\\My Documents\\Vendor", std::ios::in, ERROR_ACCESS_DENIED},
      {"\\My Documents\\a|b", std::ios::out, ERROR_INVALID_NAME},
      {std::string("\\My Documents\\a\0b", 17), std::ios::out, ERROR_INVALID_NAME},
  };
  for (const Case& c : cases) {
    std::fstream stream;
    // Reset so that the code checked below comes from this call and not from the case before.
    SetLastError(0);
    EXPECT_FALSE(platform::OpenDeviceFile(stream, c.path, c.mode)) << c.path;
    EXPECT_TRUE(stream.fail());
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  ASSERT_TRUE(SetFileAttributesW(u"\\My Documents\\Vendor\\Finance\\PayeesList.lst", FILE_ATTRIBUTE_READONLY));
  std::ofstream out;
  EXPECT_FALSE(platform::OpenDeviceFile(out, std::string("\\My Documents\\Vendor\\Finance\\PayeesList.lst")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  std::ifstream in;
  // The read-only attribute blocks writing alone; the same file still opens for reading.
  EXPECT_TRUE(platform::OpenDeviceFile(in, std::string("\\My Documents\\Vendor\\Finance\\PayeesList.lst")));
}

}  // namespace
