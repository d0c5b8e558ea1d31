/*
 * Checks which files the cleanup deletes, which it leaves, and that names made by GetTempFileNameW
 * fit its pattern. The tests lay files out with host calls under a scoped device root, and
 * RemoveOwn reaches the same files through device paths.
 */
#include "shell/KVTempLeftovers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace {

namespace fs = std::filesystem;

class TempLeftoversTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(Host("Temp")); }
  std::string Host(const std::string& relative) const { return root_.path() + "/" + relative; }
  // The stream is a temporary, so the file is written and closed when the statement ends.
  void Touch(const std::string& relative) const { std::ofstream(Host(relative)) << "ACCTID 1234567890"; }

  platform::test::ScopedDeviceRoot root_;
};

TEST_F(TempLeftoversTest, OnlyTheAnswersOwnNamesOfThisUserGo) {
  // The rows marked false miss the pattern by, among others, a zero or leading zero, five digits,
  // no digit, a G, lower-case digits or text after the suffix.
  struct Case {
    const char* name;
    bool removed;
  } files[] = {
      {"tmp1.tmp", true},       {"tmp1A2B.tmp", true},    {"tmpFFFF.tmp", true},   {"tmp0.tmp", false},
      {"tmp01A.tmp", false},    {"tmp12345.tmp", false},  {"tmp.tmp", false},      {"tmpG1.tmp", false},
      {"tmp1a2b.tmp", false},   {"TMP1A2B.TMP", false},   {"tmp1A2B.tmp.kvd", false}, {"xtmp1A.tmp", false},
      {"tmp1A.tmpx", false},    {"report.tmp", false},
  };
  // Some names differ in letter case alone, so the host's file system must tell case apart.
  for (const Case& c : files) Touch("Temp/" + std::string(c.name));
  // A folder, a link to a file elsewhere and another user's file of the pattern stay.
  fs::create_directories(Host("Temp/tmp1C.tmp"));
  fs::create_directories(Host("My Documents"));
  Touch("My Documents/Checking.kvd");
  fs::create_symlink(Host("My Documents/Checking.kvd"), Host("Temp/tmp1D.tmp"));
  Touch("Temp/tmp1E.tmp");
  const bool otherOwner = geteuid() == 0 && ::chown(Host("Temp/tmp1E.tmp").c_str(), 4321, 4321) == 0;
  Touch("Temp/tmp2.tmp");
  fs::create_directories(Host("Other"));
  Touch("Other/tmp3.tmp");  // not in the temporary folder

  EXPECT_EQ(4, KVTempLeftovers::RemoveOwn());
  for (const Case& c : files) EXPECT_EQ(!c.removed, fs::exists(Host("Temp/" + std::string(c.name)))) << c.name;
  EXPECT_FALSE(fs::exists(Host("Temp/tmp2.tmp")));
  EXPECT_TRUE(fs::is_directory(Host("Temp/tmp1C.tmp")));
  // Looks at the link itself; the next check shows its target was not deleted through it.
  EXPECT_TRUE(fs::is_symlink(Host("Temp/tmp1D.tmp")));
  EXPECT_TRUE(fs::exists(Host("My Documents/Checking.kvd")));
  EXPECT_EQ(otherOwner, fs::exists(Host("Temp/tmp1E.tmp")));
  EXPECT_TRUE(fs::exists(Host("Other/tmp3.tmp")));
}

TEST_F(TempLeftoversTest, NothingToRemoveWithoutATemporaryFolder) {
  fs::remove_all(Host("Temp"));
  EXPECT_EQ(0, KVTempLeftovers::RemoveOwn());
}

// What an online request makes is of the pattern.
TEST_F(TempLeftoversTest, TheTemporaryFilesNamesAreOfThePattern) {
  for (int i = 0; i < 20; ++i) {
    WCHAR name[MAX_PATH] = {};
    // The 0 makes the call choose a free number and create the file, so RemoveOwn finds 20 real
    // files below.
    ASSERT_NE(0u, GetTempFileNameW(u"\\Temp\\", u"tmp", 0, name));
    const std::u16string path(name);
    // Drops the folder: \Temp\tmp1A.tmp becomes tmp1A.tmp.
    EXPECT_TRUE(KVTempLeftovers::IsLeftoverName(path.substr(path.rfind(u'\\') + 1)));
  }
  EXPECT_EQ(20, KVTempLeftovers::RemoveOwn());
}

}  // namespace
