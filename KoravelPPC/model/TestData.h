// Path of a file in this folder's testdata/ for the tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/test_data.h"

inline std::string ModelTestDataPath(const std::string& name) { return platform::test::TestDataPath(name); }

// The bytes of a host file; empty when it cannot be read.
inline std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
