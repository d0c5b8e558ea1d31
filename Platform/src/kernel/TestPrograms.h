// For tests: puts the built child program into a test's device root, so
// that device paths such as "\Program Files\Test\SyncChild.exe" start it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform::test {

// Folder of the built programs: $KORAVEL_BIN_DIR, else the test's own.
inline std::string BuiltProgramFolder() {
  if (const char* bin = std::getenv("KORAVEL_BIN_DIR"); bin != nullptr && bin[0] != 0) return bin;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// Links `program` of the build as "<root>/<folder>/<name>"; returns false
// when the program was not built.
inline bool LinkProgram(const std::string& root, const std::string& folder, const std::string& name,
                        const std::string& program) {
  const std::filesystem::path target = std::filesystem::path(BuiltProgramFolder()) / program;
  if (!std::filesystem::exists(target)) return false;
  const std::filesystem::path place = std::filesystem::path(root) / folder;
  std::filesystem::create_directories(place);
  std::error_code ignored;
  std::filesystem::remove(place / name, ignored);
  std::filesystem::create_symlink(target, place / name);
  return true;
}

}  // namespace platform::test
