#include "FolderNameIndex.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DevicePath.h"
#include "platform/device_files.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace fs = std::filesystem;
using platform::detail::FolderNameIndex;
using platform::detail::HostDescriptor;

namespace {

// What a look-up must give: the folder read whole, the first match in byte
// order.
std::optional<std::string> MatchByReading(const std::string& folder, std::u16string_view name) {
  std::optional<std::string> best;
  DIR* dir = ::opendir(folder.c_str());
  while (const dirent* entry = dir ? ::readdir(dir) : nullptr) {
    const std::string candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    if (platform::detail::SameNameNoCase(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  if (dir) ::closedir(dir);
  return best;
}

std::optional<std::string> MatchByIndex(int folder, std::u16string_view name) {
  std::string found;
  if (!FolderNameIndex::ForProcess().Find(folder, name, found)) return std::nullopt;
  return found;
}

class FolderNameIndexTest : public ::testing::Test {
 protected:
  // A folder of `FolderNameIndex::kIndexedFrom` entries, open.
  HostDescriptor CrowdedFolder(const std::string& name) {
    const std::string folder = root_.path() + "/" + name;
    fs::create_directories(folder);
    for (size_t i = 0; i < FolderNameIndex::kIndexedFrom; ++i)
      Touch(folder + "/Statement " + std::to_string(i) + ".ofx");
    return HostDescriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  }
  static void Touch(const std::string& path) { std::ofstream(path) << "x"; }

  platform::test::ScopedDeviceRoot root_;
};

// Names drawn from a few letters and their other cases, so that most
// look-ups meet a match in another case, some several.
std::string RandomName(std::mt19937& random) {
  static const char* const kLetters[] = {"a", "A", "b", "B", "\xC3\xA9", "\xC3\x89"};  // é É
  std::string name;
  const int length = 1 + static_cast<int>(random() % 3);
  for (int i = 0; i < length; ++i) name += kLetters[random() % std::size(kLetters)];
  return name;
}

// Every way an entry comes or goes, made by the host as another program
// would, against a look-up after each that reads the folder whole.
TEST_F(FolderNameIndexTest, KeepsMatchingAReadOfTheWholeFolderAsEntriesComeAndGo) {
  HostDescriptor crowded = CrowdedFolder("Crowded");
  const std::string folder = root_.path() + "/Crowded";
  const std::string other = root_.path() + "/Other";
  fs::create_directories(other);
  for (unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    for (int step = 0; step < 400; ++step) {
      const std::string name = folder + "/" + RandomName(random);
      const std::string second = folder + "/" + RandomName(random);
      const std::string away = other + "/" + RandomName(random);
      switch (random() % 9) {
        case 0: Touch(name); break;
        case 1: ::mkdir(name.c_str(), 0755); break;
        case 2: ::symlink("/nowhere", name.c_str()); break;
        case 3: ::unlink(name.c_str()); break;
        case 4: ::rmdir(name.c_str()); break;
        case 5: ::rename(name.c_str(), second.c_str()); break;
        case 6: ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE); break;
        case 7: ::rename(name.c_str(), away.c_str()); break;
        case 8: ::rename(away.c_str(), name.c_str()); break;
      }
      const std::u16string asked = platform::Utf8ToUtf16(RandomName(random));
      ASSERT_EQ(MatchByIndex(crowded.get(), asked), MatchByReading(folder, asked))
          << "seed " << seed << " step " << step << " asked " << platform::Utf16ToUtf8(asked);
    }
  }
  EXPECT_TRUE(FolderNameIndex::ForProcess().Indexed(crowded.get()));
}

TEST_F(FolderNameIndexTest, ReadsSmallFoldersAtEachLookUp) {
  fs::create_directories(root_.path() + "/Small");
  Touch(root_.path() + "/Small/Checking.kvd");
  HostDescriptor small(::open((root_.path() + "/Small").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  EXPECT_EQ(MatchByIndex(small.get(), u"CHECKING.KVD"), "Checking.kvd");
  EXPECT_EQ(MatchByIndex(small.get(), u"Savings.kvd"), std::nullopt);
  EXPECT_FALSE(FolderNameIndex::ForProcess().Indexed(small.get()));
}

// The notices that did not fit the host's queue are lost: the folder is
// read again.
TEST_F(FolderNameIndexTest, ReadsTheFolderAgainWhenNoticesWereLost) {
  HostDescriptor crowded = CrowdedFolder("Crowded");
  const std::string folder = root_.path() + "/Crowded";
  ASSERT_EQ(MatchByIndex(crowded.get(), u"last.txt"), std::nullopt);
  long queued = 0;
  if (FILE* limit = ::fopen("/proc/sys/fs/inotify/max_queued_events", "r")) {
    if (::fscanf(limit, "%ld", &queued) != 1) queued = 0;
    ::fclose(limit);
  }
  if (queued <= 0 || queued > 100000) GTEST_SKIP() << "the notice queue holds " << queued;
  for (long i = 0; i <= queued / 2; ++i) {
    Touch(folder + "/passing");
    ::unlink((folder + "/passing").c_str());
  }
  Touch(folder + "/Last.txt");
  EXPECT_EQ(MatchByIndex(crowded.get(), u"LAST.TXT"), "Last.txt");
  EXPECT_EQ(MatchByIndex(crowded.get(), u"passing"), std::nullopt);
}

// A forked child that looks a name up must not take the parent's notices.
TEST_F(FolderNameIndexTest, AForkedChildLeavesTheParentsNoticesAlone) {
  HostDescriptor crowded = CrowdedFolder("Crowded");
  ASSERT_EQ(MatchByIndex(crowded.get(), u"new.ofx"), std::nullopt);
  Touch(root_.path() + "/Crowded/New.ofx");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string found;
    FolderNameIndex::ForProcess().Find(crowded.get(), u"NEW.OFX", found);
    ::_exit(found == "New.ofx" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(MatchByIndex(crowded.get(), u"NEW.OFX"), "New.ofx");
}

// More crowded folders than are kept: the one let go of is read again,
// with what changed since.
TEST_F(FolderNameIndexTest, AFolderLetGoOfIsReadAgain) {
  std::vector<HostDescriptor> folders;
  for (size_t i = 0; i <= FolderNameIndex::kMaxFolders; ++i) {
    folders.push_back(CrowdedFolder("Crowded " + std::to_string(i)));
    ASSERT_EQ(MatchByIndex(folders.back().get(), u"missing"), std::nullopt);
  }
  EXPECT_FALSE(FolderNameIndex::ForProcess().Indexed(folders.front().get()));
  EXPECT_TRUE(FolderNameIndex::ForProcess().Indexed(folders.back().get()));
  Touch(root_.path() + "/Crowded 0/Missing");
  EXPECT_EQ(MatchByIndex(folders.front().get(), u"MISSING"), "Missing");
  EXPECT_TRUE(FolderNameIndex::ForProcess().Indexed(folders.front().get()));
}

// Through the file calls: a name another program made in a crowded folder
// is there in any case, is not made a second time in another, and a link
// there that leads out is refused as anywhere.
TEST_F(FolderNameIndexTest, FileCallsInACrowdedFolderSeeNamesMadeMeanwhile) {
  HostDescriptor crowded = CrowdedFolder("Import");
  platform::test::ScopedDeviceRoot outside;
  std::ofstream(outside.path() + "/secret") << "s";
  platform::test::SetDeviceRoot(root_.path());

  EXPECT_FALSE(platform::DevicePathExists("\\import\\NEW.OFX"));
  Touch(root_.path() + "/Import/New.ofx");
  EXPECT_TRUE(platform::DevicePathExists("\\import\\NEW.OFX"));
  EXPECT_EQ(CreateFileW(u"\\Import\\new.ofx", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_TRUE(DeleteFileW(u"\\IMPORT\\NEW.OFX"));
  EXPECT_FALSE(platform::DevicePathExists("\\import\\new.ofx"));

  fs::create_directory_symlink(outside.path(), root_.path() + "/Import/Escape");
  std::string host;
  EXPECT_FALSE(platform::DevicePathToHostPath(std::u16string(u"\\import\\ESCAPE\\secret"), host));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(FolderNameIndex::ForProcess().Indexed(crowded.get()));
}

}  // namespace
