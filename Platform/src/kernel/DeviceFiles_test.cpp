/*
 * Tests the device file calls against real folders on the host. One test swaps a folder for a link
 * while a call is running and checks that nothing outside the root changes; the others read whole
 * files and create files for writing, with links, folders and absent files among the cases. Each
 * prepares a temporary root through host paths, makes the call with a device path, and then looks
 * at the result through host paths again.
 */
#include "platform/device_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/host_file_calls.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace fs = std::filesystem;

namespace {

// Host file calls that run `swap` at the first step of a call, after its
// paths were resolved.
class SwappingCalls : public platform::HostFileCalls {
 public:
  // Puts itself in place of the current calls and keeps the earlier ones, which the destructor
  // restores. Such objects must therefore end in the reverse order of their making.
  explicit SwappingCalls(std::function<void()> swap) : swap_(std::move(swap)) {
    previous_ = platform::test::SetHostFileCalls(this);
  }
  ~SwappingCalls() override { platform::test::SetHostFileCalls(previous_); }
  bool Allows(Step) override {
    // The function is taken out of swap_ before it runs, so it runs once even if it led back here.
    // The empty swap_ is also what Swapped reports.
    if (swap_) std::exchange(swap_, nullptr)();
    return true;
  }
  bool Swapped() const { return !swap_; }

 private:
  std::function<void()> swap_;
  platform::HostFileCalls* previous_;
};

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

struct SwapCase {
  const char* name;
  std::function<bool()> call;
};

// A folder of a path swapped for a link leading out of the root in the
// middle of a call: nothing is made, renamed or removed outside. Every
// call that changes the file system passes the host file calls.
TEST(DeviceFiles, AFolderSwappedForALinkDuringACallTakesNothingOutside) {
  // A device path: it starts at the device root, which stands for root.path() on the host.
  const std::string folder = "\\My Documents\\Finance\\";
  const SwapCase cases[] = {
      {"a new file written whole",
       [&] { return platform::WriteDeviceFileAtomically(folder + "New.kvd", "new"); }},
      {"a file replaced whole",
       [&] { return platform::WriteDeviceFileAtomically(folder + "Checking.kvd", "new"); }},
      {"a file opened for writing",
       [&] {
         const int fd = platform::OpenDeviceDescriptor(folder + "New.kvd", O_WRONLY | O_CREAT, 0600);
         return fd >= 0 && platform::CloseDescriptor(fd);
       }},
      {"a rename", [&] { return platform::RenameDeviceFile(folder + "Checking.kvd", folder + "New.kvd", false, true); }},
      {"a removal", [&] { return platform::RemoveDeviceFile(folder + "Checking.kvd"); }},
      {"a new folder", [&] { return platform::MakeDeviceFolder(folder + "New", 0700); }},
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both roots are made anew for each case, because the calls change the files. `root` has to
    // come second, since device paths are resolved in the root made last.
    platform::test::ScopedDeviceRoot outside;
    fs::create_directories(outside.path() + "/Finance");
    // The same name exists outside as inside, so a replacement, rename or removal that went astray
    // would find a file to damage.
    std::ofstream(outside.path() + "/Finance/Checking.kvd") << "outside";
    platform::test::ScopedDeviceRoot root;
    fs::create_directories(root.path() + "/My Documents/Finance");
    std::ofstream(root.path() + "/My Documents/Finance/Checking.kvd") << "inside";
    {
      SwappingCalls swapping([&] {
        // The folder itself lives on as Moved, and a call that holds its descriptor goes on
        // working there. A call that looked the path up again would pass through the link into
        // `outside`.
        fs::rename(root.path() + "/My Documents/Finance", root.path() + "/Moved");
        fs::create_directory_symlink(outside.path() + "/Finance", root.path() + "/My Documents/Finance");
      });
      // The call has to succeed in the moved folder; refusing to act would not be enough.
      EXPECT_TRUE(c.call());
      // Without this check, a call that never reached Allows would pass with no swap having taken
      // place.
      EXPECT_TRUE(swapping.Swapped()) << "the call passed no step of the host file calls";
    }
    // An extra name would show something made outside, and a missing one a rename or removal. The
    // text read below shows whether the file was overwritten.
    EXPECT_EQ(Entries(outside.path() + "/Finance"), std::set<std::string>{"Checking.kvd"});
    std::ifstream kept(outside.path() + "/Finance/Checking.kvd");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "outside");
  }
}

std::string HostFileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

struct ReadCase {
  const char* name;
  // `folder` is the host's side of \My Documents, and `elsewhere` is a folder outside the device
  // root.
  std::function<void(const std::string& folder, const std::string& elsewhere)> make;
  const char* devicePath;
  bool read;
  int error;  // when not read
};

// A file is read whole into the room given for its size; a file that is
// not there is told from one that cannot be read.
TEST(DeviceFiles, AFileIsReadWholeIntoTheRoomGivenForItsSize) {
  // 307217 bytes: with pages of 4096 that is 75 full pages and 17 bytes more, so the end of the
  // file falls inside a page.
  const std::string large(300 * 1024 + 17, 'x');
  const ReadCase cases[] = {
      {"a file of many pages", [&](const std::string& folder, const std::string&) {
         std::ofstream(folder + "/Checking.kvd", std::ios::binary) << large;
       }, "\\My Documents\\Checking.kvd", true, 0},
      {"an empty file", [](const std::string& folder, const std::string&) {
         std::ofstream(folder + "/Checking.kvd");
       }, "\\My Documents\\Checking.kvd", true, 0},
      {"a name of other case", [&](const std::string& folder, const std::string&) {
         std::ofstream(folder + "/Checking.kvd", std::ios::binary) << large;
       }, "\\my documents\\CHECKING.kvd", true, 0},
      {"no such file", [](const std::string&, const std::string&) {}, "\\My Documents\\Checking.kvd", false,
       ENOENT},
      {"no such folder", [](const std::string&, const std::string&) {}, "\\Elsewhere\\Checking.kvd", false, ENOENT},
      {"a folder", [](const std::string& folder, const std::string&) {
         fs::create_directory(folder + "/Checking.kvd");
       }, "\\My Documents\\Checking.kvd", false, EISDIR},
      {"a link leading out of the root", [](const std::string& folder, const std::string& elsewhere) {
         std::ofstream(elsewhere + "/Checking.kvd") << "outside";
         fs::create_symlink(elsewhere + "/Checking.kvd", folder + "/Checking.kvd");
       }, "\\My Documents\\Checking.kvd", false, EACCES},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::test::ScopedDeviceRoot elsewhere;
    platform::test::ScopedDeviceRoot root;
    fs::create_directories(root.path() + "/My Documents");
    c.make(root.path() + "/My Documents", elsewhere.path());
    // Starts with three bytes so that the empty file proves something: they are gone only if the
    // room was asked for with a size of 0.
    std::vector<char> bytes(3, '?');
    std::size_t asked = 0;
    errno = 0;
    const bool read = platform::ReadWholeDeviceFile(c.devicePath, [&](std::size_t size) {
      asked = size;
      bytes.resize(size);
      return static_cast<void*>(bytes.data());
    });
    // Saved at once, because the checks that follow may change errno.
    const int error = errno;
    ASSERT_EQ(read, c.read);
    if (!read) {
      EXPECT_EQ(error, c.error);
      continue;
    }
    const std::string expected = HostFileText(root.path() + "/My Documents/Checking.kvd");
    EXPECT_EQ(asked, expected.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
  }
}

// A file created for writing starts empty, is its owner's alone when new,
// and a link in its place is never written through.
TEST(DeviceFiles, AFileCreatedForWritingStartsEmptyAndIsNeverALinksTarget) {
  platform::test::ScopedDeviceRoot elsewhere;
  platform::test::ScopedDeviceRoot root;
  const std::string folder = root.path() + "/My Documents";
  fs::create_directories(folder);
  // Longer than what is written below, so a file that was not emptied first would read "new old
  // content".
  std::ofstream(folder + "/Checking.kvd") << "the old content";

  for (const char* name : {"Checking.kvd", "New.kvd"}) {
    SCOPED_TRACE(name);
    const int fd = platform::CreateDeviceFileForWriting(std::string("\\My Documents\\") + name, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(platform::WriteToDescriptor(fd, "new", 3));
    EXPECT_TRUE(platform::CloseDescriptor(fd));
    EXPECT_EQ(HostFileText(folder + "/" + name), "new");
  }
  // Only the new file is looked at, since the mode applies when the open creates the file; an
  // existing one keeps its permissions.
  EXPECT_EQ(fs::status(folder + "/New.kvd").permissions(), fs::perms::owner_read | fs::perms::owner_write);

  std::ofstream(elsewhere.path() + "/Savings.kvd") << "outside";
  fs::create_symlink(elsewhere.path() + "/Savings.kvd", folder + "/Savings.kvd");
  // The open itself has to fail, and the text outside must be neither emptied nor replaced.
  EXPECT_LT(platform::CreateDeviceFileForWriting("\\My Documents\\Savings.kvd", 0600), 0);
  EXPECT_EQ(HostFileText(elsewhere.path() + "/Savings.kvd"), "outside");
}

}  // namespace
