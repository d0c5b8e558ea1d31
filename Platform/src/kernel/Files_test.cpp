/*
 * Exercises CreateFileW and the calls on its handles: reading, writing, seeking, truncating,
 * sizes, access rights and file modes. The tests run against a device root held by the fixture and
 * check both the return value and the last error. Device paths go to the calls under test, while
 * files are prepared and checked through ordinary host streams, so a fault in one route is not
 * hidden by the same fault in the other. A table of dispositions drives the parameterized test;
 * the other tests each follow one handle or loop over a small table.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace {

class FilesTest : public ::testing::Test {
 protected:
  // Joins the two by plain appending, so `relative` must begin with a slash, as in "/Temp/r.txt".
  std::string Host(const std::string& relative) const { return root_.path() + relative; }
  // The stream is a temporary: it is flushed and closed at the end of the statement, so the text
  // is on disk before the next call opens the file.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(Host(relative)) << text; }
  // A file that can't be opened reads as "", just like an empty one. A test that must tell them
  // apart checks for existence as well.
  std::string Read(const std::string& relative) const {
    std::ifstream in(Host(relative));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // GoogleTest builds a new fixture object for each test, so the root is set up before a test's
  // body and torn down after it.
  platform::test::ScopedDeviceRoot root_;
};

// One row of the table: the state before the open, the disposition, and the state expected after
// it. `error` is checked for opens that succeed too.
struct DispositionCase {
  const char* name;
  DWORD creation;
  bool existsBefore;
  bool opens;
  DWORD error;          // last error afterwards
  const char* content;  // file content afterwards ("" also for a new file)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DispositionCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const DispositionCase& c, std::ostream* out) { *out << c.name; }


class CreateDisposition : public FilesTest, public ::testing::WithParamInterface<DispositionCase> {};

// The file is prepared as "Data.txt" but opened as "data.txt" in a lower-case folder, so the rows
// with an existing file also show that names are found without regard to case.
TEST_P(CreateDisposition, OpensCreatesOrRefusesAsTheDispositionSays) {
  const DispositionCase& c = GetParam();
  if (c.existsBefore) Write("/My Documents/Data.txt", "old");
  // A value no row expects: a row with ERROR_SUCCESS passes only if the call itself clears the
  // last error.
  SetLastError(12345);
  HANDLE file = CreateFileW(u"\\my documents\\data.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            c.creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Read before CloseHandle or any other call has a chance to change it.
  EXPECT_EQ(GetLastError(), c.error);
  ASSERT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
  if (file != INVALID_HANDLE_VALUE) {
    EXPECT_TRUE(CloseHandle(file));
  }
  // The file is there afterwards if it was before or if the open made it. A refused CREATE_NEW on
  // an existing file leaves it (false || true), a refused OPEN_EXISTING on a missing one leaves
  // nothing (false || false).
  bool existsAfter = c.opens || c.existsBefore;
  // A new file keeps the case it was given.
  const char* expectedName = c.existsBefore ? "/My Documents/Data.txt" : "/My Documents/data.txt";
  EXPECT_EQ(std::filesystem::exists(Host(expectedName)), existsAfter);
  if (existsAfter) {
    EXPECT_EQ(Read(expectedName), c.content);
  }
}

// Five dispositions, each with the file missing and present, and 9, which is none of them.
// CREATE_ALWAYS and OPEN_ALWAYS both succeed with ERROR_ALREADY_EXISTS on an existing file; the
// content tells them apart, "" against "old". The lambda makes the row's name part of the test's
// name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateDisposition,
    ::testing::Values(
        DispositionCase{"CreateNewMissing", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        DispositionCase{"CreateNewExisting", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        DispositionCase{"CreateAlwaysMissing", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        DispositionCase{"CreateAlwaysExisting", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        DispositionCase{"OpenExistingMissing", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, ""},
        DispositionCase{"OpenExistingExisting", OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        DispositionCase{"OpenAlwaysMissing", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        DispositionCase{"OpenAlwaysExisting", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        DispositionCase{"TruncateMissing", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, ""},
        DispositionCase{"TruncateExisting", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
        DispositionCase{"Unknown", 9, true, false, ERROR_INVALID_PARAMETER, "old"}),
    [](const auto& info) { return std::string(info.param.name); });

// An existing folder, the root included, is denied whatever the disposition. A missing parent
// folder is ERROR_PATH_NOT_FOUND even for CREATE_ALWAYS, which creates a file but not the folders
// above it.
TEST_F(FilesTest, RefusesFoldersMissingFoldersAndPathsOutsideTheRoot) {
  struct Case {
    const char16_t* path;
    DWORD creation;
    DWORD error;
  } cases[] = {
      {u"\\My Documents", OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {u"\\My Documents", CREATE_ALWAYS, ERROR_ACCESS_DENIED},
      {u"\\", OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {u"\\No Such Folder\\x.txt", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {u"\\No Such Folder\\x.txt", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {u"\\..\\x.txt", CREATE_ALWAYS, ERROR_ACCESS_DENIED},
      {u"\\a?.txt", CREATE_ALWAYS, ERROR_INVALID_NAME},
  };
  for (const Case& c : cases) {
    // Several neighbouring rows expect the same error, so one left over from the row before must
    // not count.
    SetLastError(0);
    EXPECT_EQ(CreateFileW(c.path, GENERIC_WRITE, 0, nullptr, c.creation, 0, nullptr), INVALID_HANDLE_VALUE)
        << platform::Utf16ToUtf8(c.path);
    EXPECT_EQ(GetLastError(), c.error) << platform::Utf16ToUtf8(c.path);
  }
}

// Follows one handle through its file position; each step starts where the one before left it, so
// the order of the calls matters.
TEST_F(FilesTest, WritesReadsSeeksAndTruncates) {
  HANDLE file = CreateFileW(u"\\Temp\\f.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &done, nullptr));
  EXPECT_EQ(done, 11u);
  // Starts at a value other than 0 to show that the call writes the high part even for a small
  // file.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(file, &high), 11u);
  EXPECT_EQ(high, 0u);

  EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
  char buffer[16] = {};
  // From position 6 only 5 of the 11 bytes are left: a read of 16 succeeds and reports 5.
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "world");
  // Reading at the end is a success with 0 bytes, not a failure.
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));  // end of file
  EXPECT_EQ(done, 0u);

  // Counted from the end, 11 - 5 = 6; the next step goes on from there, 6 - 1 = 5.
  EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
  EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_CURRENT), 5u);
  // Cuts the file at the current position, 5, which leaves "hello".
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 5u);
  EXPECT_TRUE(FlushFileBuffers(file));
  EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);

  // Both targets lie before the start of the file: 2 - 6 = -4 from the position, 5 - 6 = -1 from
  // the new end.
  EXPECT_EQ(SetFilePointer(file, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(file, -6, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  // 7 is none of the three move methods.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 2u);  // unchanged by the failures
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(Read("/Temp/f.bin"), "hello");
}

// A storage that fills up: what fits is written, the rest fails as a full
// volume does.
TEST_F(FilesTest, AWriteBeyondTheRoomLeftFailsWithDiskFull) {
  HANDLE file = CreateFileW(u"\\Temp\\full.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Room for five more bytes: of "hello world" only "hello" fits.
  platform::test::FillStorageAfter(5);
  DWORD done = 0;
  EXPECT_FALSE(WriteFile(file, "hello world", 11, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  // The count is reported although the call fails, so a caller can tell how much reached the file.
  EXPECT_EQ(done, 5u);
  EXPECT_FALSE(WriteFile(file, "!", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  // Lifts the limit again. The checks since it was set are EXPECTs, so a failed one does not
  // return before this line. The next write lands at position 5, right after "hello".
  platform::test::FillStorageAfter(-1);
  EXPECT_TRUE(WriteFile(file, "!", 1, &done, nullptr));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(Read("/Temp/full.bin"), "hello!");
}

TEST_F(FilesTest, SeeksBeyondFourGigabytesWithTheHighPart) {
  HANDLE file = CreateFileW(u"\\Temp\\big.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // The high part counts units of 4 GiB: 1 and 16 make 4294967296 + 16 = 4294967312. The call
  // returns the low half and stores the high half back.
  LONG high = 1;
  EXPECT_EQ(SetFilePointer(file, 16, &high, FILE_BEGIN), 16u);
  EXPECT_EQ(high, 1);
  // Now the distance is 0 in both halves, a plain query; the 1 afterwards can only come from the
  // call.
  high = 0;
  EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_CURRENT), 16u);
  EXPECT_EQ(high, 1);
  ASSERT_TRUE(SetEndOfFile(file));  // a sparse file of 4 GiB + 16 bytes
  DWORD sizeHigh = 0;
  EXPECT_EQ(GetFileSize(file, &sizeHigh), 16u);
  EXPECT_EQ(sizeHigh, 1u);
  // The low part alone is all ones: the caller tells success by the error.
  high = 0;
  // Must be overwritten with ERROR_SUCCESS, since the return value below equals the failure value.
  SetLastError(99);
  // With a high part given, -1 is the unsigned low half: the target is 0x00000000FFFFFFFF, or
  // 4294967295, not a position before the start.
  EXPECT_EQ(SetFilePointer(file, -1, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(high, 0);
  CloseHandle(file);
}

TEST_F(FilesTest, AccessRightsOfTheHandleAreEnforced) {
  Write("/Temp/r.txt", "abc");
  HANDLE reader = CreateFileW(u"\\Temp\\r.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // Starts at 9 so that the 0 below shows that a refused write resets the count.
  DWORD done = 9;
  EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(done, 0u);
  // Cutting a file changes it, so a handle opened for reading is refused here too.
  EXPECT_FALSE(SetEndOfFile(reader));
  CloseHandle(reader);

  HANDLE writer = CreateFileW(u"\\Temp\\r.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  char c;
  EXPECT_FALSE(ReadFile(writer, &c, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(writer);
}

TEST_F(FilesTest, AReadOnlyFileOpensForReadingOnly) {
  // The attribute binds later opens, not this one: the handle that creates the file may still be
  // opened for writing.
  HANDLE file = CreateFileW(u"\\Temp\\ro.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // The archive attribute is reported as well, though the file was created with the read-only one
  // alone.
  EXPECT_EQ(GetFileAttributesW(u"\\Temp\\ro.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(CreateFileW(u"\\Temp\\ro.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  file = CreateFileW(u"\\Temp\\ro.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
}

// The mode a new file is given, whatever the umask: the owner's alone
// for a temporary one, without write for a read-only one.
TEST_F(FilesTest, ATemporaryFileIsTheOwnersAlone) {
  namespace fs = std::filesystem;
  using fs::perms;
  // Read and write for owner, group and others, 0666 in octal.
  const perms everyone = perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
                         perms::others_read | perms::others_write;
  struct Case {
    const char16_t* path;
    const char* host;
    DWORD attributes;
    perms mode;
  } cases[] = {
      {u"\\Temp\\normal.txt", "/Temp/normal.txt", FILE_ATTRIBUTE_NORMAL, everyone},
      {u"\\Temp\\temporary.txt", "/Temp/temporary.txt", FILE_ATTRIBUTE_TEMPORARY,
       perms::owner_read | perms::owner_write},
      {u"\\Temp\\both.txt", "/Temp/both.txt", FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_READONLY,
       perms::owner_read},
      {u"\\Temp\\readonly.txt", "/Temp/readonly.txt", FILE_ATTRIBUTE_READONLY,
       perms::owner_read | perms::group_read | perms::others_read},
  };
  // The umask belongs to the whole process and takes bits from the mode of a new file: 022 would
  // turn 0666 into 0644. It is set to 0 for the loop and put back after it.
  const mode_t umaskWas = ::umask(0);
  for (const Case& c : cases) {
    HANDLE file = CreateFileW(c.path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, c.attributes, nullptr);
    // An EXPECT, because an ASSERT would return from the test with the umask still at 0.
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  ::umask(umaskWas);
  for (const Case& c : cases) EXPECT_EQ(c.mode, fs::status(Host(c.host)).permissions()) << c.host;
}

// Three kinds of handle that CreateFileW did not give out here: a made-up number, the failure
// value and null. Each must be refused with ERROR_INVALID_HANDLE.
TEST_F(FilesTest, HandlesThatNameNoFileAreRefused) {
  HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7777770));
  DWORD done;
  char c;
  EXPECT_FALSE(ReadFile(bogus, &c, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(WriteFile(INVALID_HANDLE_VALUE, &c, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetFileSize(nullptr, nullptr), INVALID_FILE_SIZE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
