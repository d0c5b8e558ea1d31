/*
 * Tests atomic replacement on real files under a scoped device root, with "Checking.kvd" holding
 * "old content" at the start of each test. The tests look at the file's content and at the number
 * of folder entries, since a leftover temporary file would show as a second entry. FailingCalls
 * takes the place of the host file calls to count the steps of a replacement or to fail chosen
 * ones.
 */
#include "platform/atomic_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/host_file_calls.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace fs = std::filesystem;

namespace {

class AtomicFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = root_.path() + "/My Documents/Finance";
    fs::create_directories(folder_);
    std::ofstream(folder_ + "/Checking.kvd") << "old content";
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts every entry, names with a leading dot included, so temporary files are seen.
  size_t EntryCount() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  platform::test::ScopedDeviceRoot root_;
  std::string folder_;
};

TEST_F(AtomicFileWriterTest, CommitReplacesTheWholeFileUnderItsExistingName) {
  // The path differs from the file on disk in case only; the content must land in "Checking.kvd"
  // without a second file appearing.
  platform::AtomicFileWriter writer(std::string("\\my documents\\finance\\CHECKING.KVD"));
  ASSERT_TRUE(writer.is_open());
  ASSERT_TRUE(writer.Write("new"));
  EXPECT_EQ(Read("Checking.kvd"), "old content");  // nothing visible before the commit
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(Read("Checking.kvd"), "new");
  EXPECT_EQ(EntryCount(), 1u);
}

// The new content's name beside its target is the one the layer tells
// a leftover by, for any leaf.
TEST_F(AtomicFileWriterTest, TheTemporaryNameIsTheOneItsTestKnows) {
  platform::AtomicFileWriter writer(std::string("\\My Documents\\Finance\\Checking.kvd"));
  ASSERT_TRUE(writer.is_open());
  std::vector<std::string> targets;
  for (const auto& entry : fs::directory_iterator(folder_))
    targets.push_back(platform::AtomicTemporaryTarget(entry.path().filename().string()));
  std::sort(targets.begin(), targets.end());
  // The folder holds two files while the writer is open. The target itself is no temporary name
  // and gives "", and the temporary file gives its target's leaf; sorting removes the dependence
  // on directory order.
  EXPECT_EQ(targets, (std::vector<std::string>{"", "Checking.kvd"}));

  // Longer than the 200 bytes a temporary name keeps, so the expected target is the cut leaf.
  const std::string longLeaf(250, 'x');
  const struct {
    std::string name;
    std::string target;
  } cases[] = {
      {platform::AtomicTemporaryName(".a.kvd", "a1B2c3"), ".a.kvd"},
      {platform::AtomicTemporaryName(longLeaf, "000000"), longLeaf.substr(0, 200)},
      {".a.tmp-abcde", ""},    {".a.tmp-abcdefg", ""}, {"a.tmp-abcdef", ""},
      {".a.tmp-ab_cde", ""},   {"..tmp-abcdef", ""},   {".a.tmpxabcdef", ""},
  };
  // The names that must give "" have a unique part of five or seven characters, no leading dot, a
  // character that is not alphanumeric, an empty leaf or a damaged mark.
  for (const auto& c : cases) EXPECT_EQ(platform::AtomicTemporaryTarget(c.name), c.target) << c.name;
}

TEST_F(AtomicFileWriterTest, WithoutCommitTheFileStaysAsItWas) {
  {
    platform::AtomicFileWriter writer(std::u16string(u"\\My Documents\\Finance\\Checking.kvd"));
    ASSERT_TRUE(writer.is_open());
    ASSERT_TRUE(writer.Write("half of the new cont"));
  }  // as if the program stopped in the middle of a save
  EXPECT_EQ(Read("Checking.kvd"), "old content");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileWriterTest, WritesNewFilesAndKeepsTheirCase) {
  // The explicit length keeps the zero byte inside the string; a plain literal would end at it.
  std::string bytes("a\0b", 3);
  ASSERT_TRUE(platform::WriteDeviceFileAtomically(std::string("\\My Documents\\Finance\\NewList.lst"), bytes));
  EXPECT_EQ(Read("NewList.lst"), bytes);
}

TEST_F(AtomicFileWriterTest, RefusesPlacesItCannotWrite) {
  // The cases are a missing parent folder, a folder as the target and a path that climbs above the
  // device root.
  struct Case {
    const char16_t* path;
    DWORD error;
  } cases[] = {
      {u"\\My Documents\\Missing\\x.lst", ERROR_PATH_NOT_FOUND},
      {u"\\My Documents\\Finance", ERROR_ACCESS_DENIED},
      {u"\\..\\x.lst", ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    platform::AtomicFileWriter writer{std::u16string(c.path)};
    EXPECT_FALSE(writer.is_open()) << platform::Utf16ToUtf8(c.path);
    EXPECT_EQ(writer.error(), c.error) << platform::Utf16ToUtf8(c.path);
    // A writer that never opened refuses the commit as well, and has no temporary file to rename.
    EXPECT_FALSE(writer.Commit());
  }
  // The attribute must be seen before anything is replaced: the call fails with access denied and
  // the old content stays.
  ASSERT_TRUE(SetFileAttributesW(u"\\My Documents\\Finance\\Checking.kvd", FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(platform::WriteDeviceFileAtomically(std::u16string(u"\\My Documents\\Finance\\Checking.kvd"), "x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Read("Checking.kvd"), "old content");
}

// Host file calls that fail their nth step (counted from 1; 0 never) with
// `error`, and with `fromThenOn` every later step too, counting the steps.
class FailingCalls : public platform::HostFileCalls {
 public:
  explicit FailingCalls(int failing, int error = EIO, bool fromThenOn = false)
      : failing_(failing), error_(error), fromThenOn_(fromThenOn) {
    // Installs itself for its own lifetime and keeps the calls it replaces, so the destructor can
    // put them back; instances must therefore end in reverse order of creation.
    previous_ = platform::test::SetHostFileCalls(this);
  }
  ~FailingCalls() override { platform::test::SetHostFileCalls(previous_); }
  // Asked before a step that has no override of its own here. A refusal leaves the cause in errno,
  // as a failed system call would.
  bool Allows(Step) override {
    if (Take()) return true;
    Failed();
    return false;
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return Take() ? HostFileCalls::Write(fd, data, size) : Failed();
  }
  int Sync(int fd) override { return Take() ? HostFileCalls::Sync(fd) : Failed(); }
  int Close(int fd) override {
    const bool taken = Take();
    // The descriptor is really closed even when the step is to fail, so the tests leak none.
    const int closed = HostFileCalls::Close(fd);
    return taken ? closed : Failed();
  }
  int steps = 0;

 private:
  bool Take() {
    ++steps;
    // With failing_ 3, steps 1 and 2 pass and step 3 fails; step 4 passes again unless fromThenOn_
    // is set.
    return failing_ == 0 || (fromThenOn_ ? steps < failing_ : steps != failing_);
  }
  int Failed() const {
    errno = error_;
    return -1;
  }
  int failing_;
  int error_;
  bool fromThenOn_;
  platform::HostFileCalls* previous_;
};

// Every step of a replacement is made through the host file calls: one
// failing, whichever, is reported by its cause and leaves no temporary
// file, and up to the rename the old content.
TEST_F(AtomicFileWriterTest, AFailureAtAnyStepIsReportedAndLeavesNoTemporaryFile) {
  int steps = 0;
  {
    // A run without failures finds the number of steps, which then bounds the loop below.
    FailingCalls counting(0);
    ASSERT_TRUE(platform::WriteDeviceFileAtomically(std::string("\\My Documents\\Finance\\Checking.kvd"), "new"));
    steps = counting.steps;
  }
  EXPECT_EQ(steps, 6) << "create, write, sync, close, rename, folder sync";
  const std::pair<int, DWORD> causes[] = {{EIO, ERROR_WRITE_FAULT}, {ENOSPC, ERROR_DISK_FULL}};
  for (const auto& [error, reported] : causes) {
    for (int failing = 1; failing <= steps; ++failing) {
      SCOPED_TRACE(testing::Message() << "step " << failing << ", errno " << error);
      // Written anew each round, because the round that fails at step 6 leaves "new" in the file.
      std::ofstream(folder_ + "/Checking.kvd", std::ios::trunc) << "old content";
      FailingCalls calls(failing, error);
      EXPECT_FALSE(platform::WriteDeviceFileAtomically(std::string("\\My Documents\\Finance\\Checking.kvd"), "new"));
      // The clean-up after the failure must not replace the error that caused it.
      EXPECT_EQ(GetLastError(), reported);
      // Step 6, the folder sync, comes after the rename, so the new content is visible there
      // although the call reports failure.
      EXPECT_EQ(Read("Checking.kvd"), failing < 6 ? "old content" : "new");
      EXPECT_EQ(EntryCount(), 1u);
    }
  }
}

// A full volume from the second replacement on: each later one fails
// before its file is touched, and one after the volume has room again
// goes through.
TEST_F(AtomicFileWriterTest, AFailingCommitLeavesTheOldContent) {
  {
    // The first replacement takes steps 1 to 6, so step 7 is the creation of the second one's
    // temporary file.
    FailingCalls full(7, ENOSPC, /*fromThenOn=*/true);
    EXPECT_TRUE(platform::WriteDeviceFileAtomically(std::string("\\My Documents\\Finance\\Checking.kvd"), "first"));
    EXPECT_FALSE(platform::WriteDeviceFileAtomically(std::string("\\My Documents\\Finance\\Checking.kvd"), "second"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    // This target does not exist yet, and the entry count below shows that the failure did not
    // create it.
    EXPECT_FALSE(platform::WriteDeviceFileAtomically(std::string("\\My Documents\\Finance\\Other.kvd"), "third"));
  }
  EXPECT_EQ(Read("Checking.kvd"), "first");
  EXPECT_EQ(EntryCount(), 1u);
  // The usual calls are back since the block ended, so nothing from the failures may stand in the
  // way.
  EXPECT_TRUE(platform::WriteDeviceFileAtomically(std::string("\\My Documents\\Finance\\Checking.kvd"), "fourth"));
  EXPECT_EQ(Read("Checking.kvd"), "fourth");
}

}  // namespace
