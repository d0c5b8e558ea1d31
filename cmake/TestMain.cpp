// main() of every test program: runs headless unless told otherwise and
// tells the tests where the built programs are (their own folder).
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

void SetDefaultEnvironment(const char* name, const std::string& value) {
  if (std::getenv(name) == nullptr) setenv(name, value.c_str(), 0);
}

std::string OwnFolder() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

}  // namespace

// Some test programs hold Finlet twice, as the shared library (through the
// model) and as the static archive (for its internal classes): the same
// definitions twice are no fault, different ones still are.
extern "C" const char* __asan_default_options() { return "detect_odr_violation=1"; }

int main(int argc, char** argv) {
  SetDefaultEnvironment("KORAVEL_DISPLAY", "headless");
  const std::string folder = OwnFolder();
  if (!folder.empty()) SetDefaultEnvironment("KORAVEL_BIN_DIR", folder);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
