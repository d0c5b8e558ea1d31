// The host folder that holds the device's file system, and the test hooks
// that point the layer at another one.
#include "DeviceRoot.h"

#include <dirent.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace fs = std::filesystem;

namespace platform::detail {
namespace {

struct RootState {
  std::mutex mutex;
  std::string explicitRoot;  // from SetDeviceRoot; empty: from the environment
  std::string current;       // resolved, its folder made; empty until first use
  bool foldersMade = false;  // the fixed folders below `current`
  unsigned generation = 0;
};

RootState& State() {
  static RootState state;
  return state;
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = EnvironmentValue("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/tmp";
}

std::string RootFromEnvironment() {
  std::string root = EnvironmentValue("KORAVEL_DEVICE_ROOT");
  if (!root.empty()) return root;
  std::string data = EnvironmentValue("XDG_DATA_HOME");
  if (data.empty()) data = HomeFolder() + "/.local/share";
  return data + "/koravel/device";
}

std::string Normalised(const std::string& folder) {
  std::error_code error;
  fs::path path = fs::absolute(fs::path(folder), error);
  if (error) path = fs::path(folder);
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void CreateRootFolder(const std::string& root) {
  std::error_code error;
  fs::create_directories(root, error);
}

void CreateFixedFolders(const std::string& root) {
  std::error_code error;
  for (const char* name : {kDocumentsFolder, kTempFolder, kProgramFilesFolder, kWindowsFolder})
    fs::create_directory(root + "/" + name, error);
}

// Under the state's lock: the root resolved, its folder made.
void ResolveRoot(RootState& state) {
  if (!state.current.empty()) return;
  state.current = Normalised(state.explicitRoot.empty() ? RootFromEnvironment() : state.explicitRoot);
  CreateRootFolder(state.current);
}

}  // namespace

unsigned DeviceRootGeneration() {
  RootState& state = State();
  std::lock_guard lock(state.mutex);
  return state.generation;
}

std::string ExplicitDeviceRoot() {
  RootState& state = State();
  std::lock_guard lock(state.mutex);
  return state.explicitRoot;
}

std::string DeviceRootFolder() {
  RootState& state = State();
  std::lock_guard lock(state.mutex);
  ResolveRoot(state);
  return state.current;
}

std::string EnsureSpecialFolder(const char* name) {
  std::string folder = DeviceRoot() + "/" + name;
  if (!IsFolder(folder)) {
    std::error_code error;
    fs::create_directory(folder, error);
  }
  return folder;
}

}  // namespace platform::detail

namespace platform {

std::string DeviceRoot() {
  detail::RootState& state = detail::State();
  std::lock_guard lock(state.mutex);
  detail::ResolveRoot(state);
  if (!state.foldersMade) {
    detail::CreateFixedFolders(state.current);
    state.foldersMade = true;
  } else if (!detail::IsFolder(state.current)) {
    detail::CreateRootFolder(state.current);
    detail::CreateFixedFolders(state.current);
  }
  return state.current;
}

}  // namespace platform

namespace platform::test {

void SetDeviceRoot(const std::string& hostFolder) {
  {
    detail::RootState& state = detail::State();
    std::lock_guard lock(state.mutex);
    state.explicitRoot = hostFolder;
    state.current.clear();
    state.foldersMade = false;
    ++state.generation;
    // Programs started from here on share the root.
    if (!hostFolder.empty()) ::setenv("KORAVEL_DEVICE_ROOT", detail::Normalised(hostFolder).c_str(), 1);
  }
  if (!hostFolder.empty()) DeviceRoot();
}

namespace {

std::string MakeTemporaryFolder() {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / "koravel-root-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    // Fall back to a name of our own; the root is created by SetDeviceRoot.
    pattern = (base / ("koravel-root-" + std::to_string(::getpid()) + "-" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(&pattern))))
                  .string();
  }
  return pattern;
}

// The environment's device root variable as it was, to put back afterwards.
std::optional<std::string> SavedEnvironmentRoot() {
  const char* value = std::getenv("KORAVEL_DEVICE_ROOT");
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// True when process `pid` runs on `root`: its environment names it.
bool RunsOnRoot(const std::string& pid, const std::string& root) {
  std::ifstream environment("/proc/" + pid + "/environ", std::ios::binary);
  const std::string entries((std::istreambuf_iterator<char>(environment)), std::istreambuf_iterator<char>());
  const std::string wanted = "KORAVEL_DEVICE_ROOT=" + root;
  for (size_t start = 0; start < entries.size();) {
    size_t end = entries.find('\0', start);
    if (end == std::string::npos) end = entries.size();
    if (entries.compare(start, end - start, wanted) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Kills the processes other than this one still running on `root`; true when
// there were any.
bool KillProcessesOnRoot(const std::string& root) {
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return false;
  const std::string self = std::to_string(::getpid());
  bool found = false;
  while (dirent* entry = ::readdir(processes)) {
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    if (!RunsOnRoot(pid, root)) continue;
    ::kill(std::stoi(pid), SIGKILL);
    found = true;
  }
  ::closedir(processes);
  return found;
}

}  // namespace

ScopedDeviceRoot::ScopedDeviceRoot() : path_(MakeTemporaryFolder()), previous_(detail::ExplicitDeviceRoot()) {
  previousEnvironment_ = SavedEnvironmentRoot();
  SetDeviceRoot(path_);
}

ScopedDeviceRoot::~ScopedDeviceRoot() {
  // A program a test started may have started others (the reminder a main
  // program launches) that outlive it: none stays behind holding the test's
  // output open. A process killed while it was starting another is swept
  // once more.
  const std::string root = detail::Normalised(path_);
  for (int sweep = 0; sweep < 20 && KillProcessesOnRoot(root); ++sweep)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (previousEnvironment_) {
    ::setenv("KORAVEL_DEVICE_ROOT", previousEnvironment_->c_str(), 1);
  } else {
    ::unsetenv("KORAVEL_DEVICE_ROOT");
  }
  SetDeviceRoot(previous_);
  std::error_code error;
  fs::remove_all(path_, error);
}

}  // namespace platform::test
