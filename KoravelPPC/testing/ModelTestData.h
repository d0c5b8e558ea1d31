// Whole files of the test program's testdata/ (platform/test_data.h).
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/test_data.h"

// The bytes of a host file; empty when it cannot be read.
inline std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
