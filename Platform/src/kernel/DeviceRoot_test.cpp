/*
 * Tests how the device root is chosen, created, switched and restored. A ScopedDeviceRoot makes a
 * temporary folder, passes it to SetDeviceRoot, which also exports it in the environment, and
 * undoes both when it goes. Tests that change the variables by hand declare a SavedEnvironment
 * before the scope, so the scope is torn down first and the original values are put back last.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

#include <gtest/gtest.h>

#include "DeviceRoot.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace fs = std::filesystem;

namespace {

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Restores the environment variables a test changes.
class SavedEnvironment {
 public:
  SavedEnvironment() {
    // Presence is kept beside the value because EnvOrEmpty gives the same empty text for an unset
    // variable and an empty one, and the destructor must tell them apart.
    for (const char* name : kNames) saved_.emplace_back(name, std::getenv(name) != nullptr, EnvOrEmpty(name));
  }
  ~SavedEnvironment() {
    for (auto& [name, present, value] : saved_) {
      if (present) ::setenv(name, value.c_str(), 1);
      else ::unsetenv(name);
    }
  }

 private:
  static constexpr const char* kNames[] = {"KORAVEL_DEVICE_ROOT", "XDG_DATA_HOME", "HOME"};
  std::vector<std::tuple<const char*, bool, std::string>> saved_;
};

TEST(ScopedDeviceRoot, GivesAFreshRootWithTheFixedFoldersAndRemovesItAfterwards) {
  // Declared outside the scope so that the removal can be checked once the root object is gone.
  std::string path;
  {
    platform::test::ScopedDeviceRoot root;
    path = root.path();
    EXPECT_EQ(platform::DeviceRoot(), path);
    for (const char* name : {"My Documents", "Temp", "Program Files", "Windows"})
      EXPECT_TRUE(fs::is_directory(path + "/" + name)) << name;
    EXPECT_EQ(EnvOrEmpty("KORAVEL_DEVICE_ROOT"), platform::DeviceRoot());
  }
  EXPECT_FALSE(fs::exists(path));
}

TEST(ScopedDeviceRoot, NestedScopesRestoreTheOuterRootAndEnvironment) {
  SavedEnvironment saved;
  ::unsetenv("KORAVEL_DEVICE_ROOT");
  platform::test::ScopedDeviceRoot outer;
  const std::string outerRoot = platform::DeviceRoot();
  const unsigned generation = platform::detail::DeviceRootGeneration();
  {
    platform::test::ScopedDeviceRoot inner;
    EXPECT_NE(platform::DeviceRoot(), outerRoot);
    // Each SetDeviceRoot raises the generation, so the inner scope's constructor alone has already
    // changed it.
    EXPECT_NE(platform::detail::DeviceRootGeneration(), generation);
  }
  EXPECT_EQ(platform::DeviceRoot(), outerRoot);
  EXPECT_EQ(EnvOrEmpty("KORAVEL_DEVICE_ROOT"), outerRoot);
}

TEST(DeviceRoot, IsRecreatedWhenTheFolderWasRemoved) {
  platform::test::ScopedDeviceRoot root;
  // The constructor's DeviceRoot call has already made the fixed folders, so the next call takes
  // the branch that looks for a vanished root and makes it again.
  fs::remove_all(root.path());
  EXPECT_TRUE(fs::is_directory(platform::DeviceRoot()));
}

// The start's first work gets the root's folder alone; the first DeviceRoot
// after it still makes the fixed folders.
TEST(DeviceRoot, ItsFolderAloneComesFirstAndTheFixedFoldersWithTheFirstRoot) {
  SavedEnvironment saved;
  platform::test::ScopedDeviceRoot scratch;
  // A folder that does not exist yet, so its creation can be put down to the calls below.
  const std::string root = scratch.path() + "/new";
  ::setenv("KORAVEL_DEVICE_ROOT", root.c_str(), 1);
  // An empty root drops the explicit one, so the next lookup reads the environment. This call
  // creates no folder itself, which leaves DeviceRootFolder as the first to do so.
  platform::test::SetDeviceRoot("");
  EXPECT_EQ(platform::detail::DeviceRootFolder(), root);
  EXPECT_TRUE(fs::is_directory(root));
  EXPECT_FALSE(fs::exists(root + "/My Documents"));
  EXPECT_EQ(platform::DeviceRoot(), root);
  for (const char* name : {"My Documents", "Temp", "Program Files", "Windows"})
    EXPECT_TRUE(fs::is_directory(root + "/" + name)) << name;
  platform::test::SetDeviceRoot(scratch.path());
}

// One setting of the three variables. The values are suffixes added to the scratch folder, and so
// is the expected root.
struct EnvironmentCase {
  const char* name;
  const char* deviceRoot;  // relative to a scratch folder; null: unset
  const char* dataHome;
  const char* home;
  const char* expected;
};

void PrintTo(const EnvironmentCase& c, std::ostream* out) { *out << c.name; }


class DeviceRootFromEnvironment : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(DeviceRootFromEnvironment, FollowsTheVariablesInOrder) {
  const EnvironmentCase& c = GetParam();
  SavedEnvironment saved;
  platform::test::ScopedDeviceRoot scratch;  // a place for the roots below
  const std::string base = scratch.path();
  auto set = [&](const char* name, const char* value) {
    // A null value removes the variable instead of leaving the one inherited from the machine or
    // set by the scratch root.
    if (value) ::setenv(name, (base + value).c_str(), 1);
    else ::unsetenv(name);
  };
  set("KORAVEL_DEVICE_ROOT", c.deviceRoot);
  set("XDG_DATA_HOME", c.dataHome);
  set("HOME", c.home);
  platform::test::SetDeviceRoot("");
  EXPECT_EQ(platform::DeviceRoot(), base + c.expected);
  EXPECT_TRUE(fs::is_directory(base + c.expected + "/My Documents"));
  platform::test::SetDeviceRoot(base);
}

// Each case unsets the variable that decided the one before, so the next in line shows. With
// "/data" as the data home and no explicit root, the result is the scratch folder plus
// "/data/koravel/device".
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceRootFromEnvironment,
    ::testing::Values(EnvironmentCase{"Explicit", "/explicit", "/data", "/home", "/explicit"},
                      EnvironmentCase{"DataHome", nullptr, "/data", "/home", "/data/koravel/device"},
                      EnvironmentCase{"Home", nullptr, nullptr, "/home",
                                      "/home/.local/share/koravel/device"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
