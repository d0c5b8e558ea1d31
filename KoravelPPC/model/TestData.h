// Path of a file in this folder's testdata/ for the tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

// Beside this source file; when the compiler cache made that path relative
// to the build folder, the test's working folder (this folder, under ctest).
inline std::string ModelTestDataPath(const std::string& name) {
  std::string here = __FILE__;
  const std::string beside = here.substr(0, here.find_last_of('/') + 1) + "testdata/" + name;
  struct stat info {};
  return here[0] == '/' || ::stat(beside.c_str(), &info) == 0 ? beside : "testdata/" + name;
}

// The bytes of a host file; empty when it cannot be read.
inline std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
