#include "platform/device_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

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
  explicit SwappingCalls(std::function<void()> swap) : swap_(std::move(swap)) {
    previous_ = platform::test::SetHostFileCalls(this);
  }
  ~SwappingCalls() override { platform::test::SetHostFileCalls(previous_); }
  bool Allows(Step) override {
    if (swap_) std::exchange(swap_, nullptr)();
    return true;
  }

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
// middle of a call: nothing is made, renamed or removed outside.
TEST(DeviceFiles, AFolderSwappedForALinkDuringACallTakesNothingOutside) {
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
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::test::ScopedDeviceRoot outside;
    fs::create_directories(outside.path() + "/Finance");
    std::ofstream(outside.path() + "/Finance/Checking.kvd") << "outside";
    platform::test::ScopedDeviceRoot root;
    fs::create_directories(root.path() + "/My Documents/Finance");
    std::ofstream(root.path() + "/My Documents/Finance/Checking.kvd") << "inside";
    {
      SwappingCalls swapping([&] {
        fs::rename(root.path() + "/My Documents/Finance", root.path() + "/Moved");
        fs::create_directory_symlink(outside.path() + "/Finance", root.path() + "/My Documents/Finance");
      });
      EXPECT_TRUE(c.call());
    }
    EXPECT_EQ(Entries(outside.path() + "/Finance"), std::set<std::string>{"Checking.kvd"});
    std::ifstream kept(outside.path() + "/Finance/Checking.kvd");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "outside");
  }
}

}  // namespace
