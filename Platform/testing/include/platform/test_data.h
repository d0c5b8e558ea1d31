// The files of a test folder's testdata/, found from the folder the test
// program was built from (not from __FILE__, which a compiler cache may
// make relative), wherever the program runs. For tests only.
#pragma once

#include <string>

namespace platform::test {

// A path relative to the test program's source folder.
inline std::string SourcePath(const std::string& relative) {
  return std::string(KORAVEL_TEST_SOURCE_DIR) + "/" + relative;
}

inline std::string TestDataPath(const std::string& name) { return SourcePath("testdata/" + name); }

}  // namespace platform::test
