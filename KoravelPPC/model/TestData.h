// Path of a file in this folder's testdata/ for the tests.
#pragma once

#include <string>

inline std::string ModelTestDataPath(const std::string& name) {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/') + 1) + "testdata/" + name;
}
