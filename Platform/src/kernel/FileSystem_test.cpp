/*
 * Tests the path functions on real host files below the device root that the fixture holds. The
 * fixture lays out a small tree with the standard library, the tests call the functions with
 * device paths, and file contents are read back with the standard library, independently of the
 * tested code. Device paths are often spelled in another case than the stored names, while the
 * host paths in the checks use the exact stored spelling. Moves run as a table of named cases;
 * other tests keep local tables of paths and expected results.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace fs = std::filesystem;

namespace {

// Googletest builds a new fixture object for each test, so SetUp fills the tree again and no test
// builds on the changes of another.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Host("/My Documents/Finance/Import"));
    Write("/My Documents/Finance/Checking.kvd", "checking");
    Write("/My Documents/Finance/Savings.kvd", "savings");
  }
  std::string Host(const std::string& relative) const { return root_.path() + relative; }
  // The temporary stream closes at the end of the statement, so the text is in the file when Write
  // returns.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(Host(relative)) << text; }
  // A file that cannot be opened reads as an empty string, so comparing with the expected text
  // also proves that the file exists.
  std::string Read(const std::string& relative) const {
    std::ifstream in(Host(relative));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  platform::test::ScopedDeviceRoot root_;
};

// For a refused move hostAfter is the old place, for a successful one the new place, in the exact
// host spelling.
struct MoveCase {
  const char* name;
  const char16_t* from;
  const char16_t* to;
  DWORD error;            // 0: the move succeeds
  const char* hostAfter;  // where the checking file is afterwards
};

// Googletest finds this overload by the argument type and prints the case name in place of raw
// bytes.
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }


class MoveRules : public FileSystemTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveRules, MovesOnlyOntoFreeNamesOrAChangeOfCase) {
  const MoveCase& c = GetParam();
  // Clears what earlier calls left, so that the code checked below comes from this move.
  SetLastError(0);
  BOOL moved = MoveFileW(c.from, c.to);
  EXPECT_EQ(moved, c.error == 0 ? TRUE : FALSE);
  if (c.error) {
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(Read(c.hostAfter), "checking");
  // The other file must survive each case, above all the move onto its name.
  EXPECT_EQ(Read("/My Documents/Finance/Savings.kvd"), "savings");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveRules,
    ::testing::Values(
        MoveCase{"Rename", u"\\My Documents\\Finance\\checking.kvd", u"\\My Documents\\Finance\\Main.kvd", 0,
                 "/My Documents/Finance/Main.kvd"},
        MoveCase{"ChangeOfCase", u"\\My Documents\\Finance\\Checking.kvd",
                 u"\\my documents\\finance\\CHECKING.kvd", 0, "/My Documents/Finance/CHECKING.kvd"},
        MoveCase{"SameName", u"\\My Documents\\Finance\\Checking.kvd", u"\\My Documents\\Finance\\Checking.kvd",
                 0, "/My Documents/Finance/Checking.kvd"},
        MoveCase{"OntoAnotherFile", u"\\My Documents\\Finance\\Checking.kvd",
                 u"\\My Documents\\Finance\\SAVINGS.KVD", ERROR_ALREADY_EXISTS, "/My Documents/Finance/Checking.kvd"},
        MoveCase{"IntoAnotherFolder", u"\\My Documents\\Finance\\Checking.kvd",
                 u"\\My Documents\\Finance\\import\\Checking.kvd", 0, "/My Documents/Finance/Import/Checking.kvd"},
        MoveCase{"MissingSource", u"\\My Documents\\Finance\\Nothing.kvd", u"\\My Documents\\x.kvd",
                 ERROR_FILE_NOT_FOUND, "/My Documents/Finance/Checking.kvd"},
        MoveCase{"MissingTargetFolder", u"\\My Documents\\Finance\\Checking.kvd", u"\\Nowhere\\x.kvd",
                 ERROR_PATH_NOT_FOUND, "/My Documents/Finance/Checking.kvd"},
        MoveCase{"OutOfTheRoot", u"\\My Documents\\Finance\\Checking.kvd", u"\\..\\x.kvd", ERROR_ACCESS_DENIED,
                 "/My Documents/Finance/Checking.kvd"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSystemTest, MovesAndRenamesFolders) {
  // The folder is already stored as Finance, so this move succeeds without renaming anything.
  ASSERT_TRUE(MoveFileW(u"\\my documents\\finance", u"\\My Documents\\Finance"));
  EXPECT_EQ(Read("/My Documents/Finance/Checking.kvd"), "checking");
  ASSERT_TRUE(MoveFileW(u"\\My Documents\\finance", u"\\My Documents\\FINANCE"));
  EXPECT_TRUE(fs::is_directory(Host("/My Documents/FINANCE/Import")));
  // A folder cannot be moved into its own subtree.
  EXPECT_FALSE(MoveFileW(u"\\My Documents\\FINANCE", u"\\My Documents\\Finance\\Import\\Inner"));
}

TEST_F(FileSystemTest, DeletesFilesButNotFoldersOrMissingNames) {
  EXPECT_TRUE(DeleteFileW(u"\\MY DOCUMENTS\\FINANCE\\SAVINGS.KVD"));
  EXPECT_FALSE(fs::exists(Host("/My Documents/Finance/Savings.kvd")));
  struct Case {
    const char16_t* path;
    DWORD error;
  } cases[] = {
      {u"\\My Documents\\Finance\\Savings.kvd", ERROR_FILE_NOT_FOUND},
      {u"\\My Documents\\Nowhere\\Savings.kvd", ERROR_PATH_NOT_FOUND},
      {u"\\My Documents\\Finance", ERROR_ACCESS_DENIED},
      {u"", ERROR_PATH_NOT_FOUND},
  };
  // The first path was deleted just above, so it now counts as missing; the empty path reports
  // ERROR_PATH_NOT_FOUND.
  for (const Case& c : cases) {
    EXPECT_FALSE(DeleteFileW(c.path));
    EXPECT_EQ(GetLastError(), c.error) << platform::Utf16ToUtf8(c.path);
  }
  // Read-only blocks the delete until the attribute is taken away again.
  ASSERT_TRUE(SetFileAttributesW(u"\\My Documents\\Finance\\Checking.kvd", FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(DeleteFileW(u"\\My Documents\\Finance\\Checking.kvd"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(SetFileAttributesW(u"\\My Documents\\Finance\\Checking.kvd", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileW(u"\\My Documents\\Finance\\Checking.kvd"));
}

TEST_F(FileSystemTest, CopiesWholeFilesAndHonoursFailIfExists) {
  ASSERT_TRUE(CopyFileW(u"\\my documents\\finance\\checking.kvd", u"\\Temp\\Copy.kvd", TRUE));
  EXPECT_EQ(Read("/Temp/Copy.kvd"), "checking");
  // The existing Copy.kvd is found despite the other case, so failIfExists refuses the copy.
  EXPECT_FALSE(CopyFileW(u"\\My Documents\\Finance\\Savings.kvd", u"\\temp\\copy.kvd", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  ASSERT_TRUE(CopyFileW(u"\\My Documents\\Finance\\Savings.kvd", u"\\temp\\copy.kvd", FALSE));
  EXPECT_EQ(Read("/Temp/Copy.kvd"), "savings");  // the existing name is kept
  // Both spellings lead to the same file, which must not be copied onto itself.
  EXPECT_FALSE(CopyFileW(u"\\Temp\\Copy.kvd", u"\\TEMP\\COPY.KVD", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(CopyFileW(u"\\Temp\\None.kvd", u"\\Temp\\x.kvd", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CopyFileW(u"\\My Documents\\Finance", u"\\Temp\\x", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Two copies succeeded and four were refused, yet Copy.kvd is the one entry expected in the
  // folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(Host("/Temp")), fs::directory_iterator()), 1)
      << "no temporary file stays behind";
}

TEST_F(FileSystemTest, CreatesAndRemovesFolders) {
  EXPECT_TRUE(CreateDirectoryW(u"\\My Documents\\Finance\\Backup", nullptr));
  EXPECT_TRUE(fs::is_directory(Host("/My Documents/Finance/Backup")));
  struct Case {
    const char16_t* path;
    DWORD error;
  } createCases[] = {
      {u"\\my documents\\finance\\BACKUP", ERROR_ALREADY_EXISTS},
      {u"\\My Documents\\Finance\\Checking.kvd", ERROR_ALREADY_EXISTS},
      {u"\\", ERROR_ALREADY_EXISTS},
      {u"\\Missing\\Inner", ERROR_PATH_NOT_FOUND},
  };
  // Backup was made above, so the first row meets it in another case; a file in the way gives the
  // same error as a folder.
  for (const Case& c : createCases) {
    EXPECT_FALSE(CreateDirectoryW(c.path, nullptr));
    EXPECT_EQ(GetLastError(), c.error) << platform::Utf16ToUtf8(c.path);
  }
  Case removeCases[] = {
      {u"\\My Documents\\Finance", ERROR_DIR_NOT_EMPTY},
      {u"\\My Documents\\Finance\\Checking.kvd", ERROR_DIRECTORY},
      {u"\\My Documents\\Missing", ERROR_FILE_NOT_FOUND},
      {u"\\My Documents\\Missing\\Inner", ERROR_PATH_NOT_FOUND},
      {u"\\", ERROR_ACCESS_DENIED},
  };
  // Each row is refused for its own cause: content left inside, not a folder, missing name,
  // missing parent, and the root itself.
  for (const Case& c : removeCases) {
    EXPECT_FALSE(RemoveDirectoryW(c.path));
    EXPECT_EQ(GetLastError(), c.error) << platform::Utf16ToUtf8(c.path);
  }
  EXPECT_TRUE(RemoveDirectoryW(u"\\MY DOCUMENTS\\FINANCE\\backup"));
  EXPECT_FALSE(fs::exists(Host("/My Documents/Finance/Backup")));
}

TEST_F(FileSystemTest, ReportsAttributes) {
  struct Case {
    const char16_t* path;
    DWORD attributes;
    DWORD error;
  } cases[] = {
      {u"\\My Documents\\Finance", FILE_ATTRIBUTE_DIRECTORY, 0},
      {u"\\my documents\\finance\\", FILE_ATTRIBUTE_DIRECTORY, 0},
      {u"\\", FILE_ATTRIBUTE_DIRECTORY, 0},
      {u"\\My Documents\\Finance\\checking.KVD", FILE_ATTRIBUTE_ARCHIVE, 0},
      {u"\\My Documents\\Finance\\None.kvd", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {u"\\My Documents\\None\\None.kvd", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
      {u"\\My Documents\\Finance\\Checking.kvd\\x", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
      {u"\\..\\etc", INVALID_FILE_ATTRIBUTES, ERROR_ACCESS_DENIED},
  };
  // A trailing backslash is accepted for a folder, while a file used as a folder gives
  // ERROR_PATH_NOT_FOUND.
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesW(c.path), c.attributes) << platform::Utf16ToUtf8(c.path);
    // An error of 0 marks a row whose last error is not checked.
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error) << platform::Utf16ToUtf8(c.path);
    }
  }
}

}  // namespace
