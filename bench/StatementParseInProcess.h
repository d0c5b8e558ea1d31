// Helpers of the benchmarks that time a statement answer's parse in a
// process of its own.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "StatementBench.h"

namespace bench {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Finlet's parse of the answer in the file, every transaction handed to a
// counting handler; its seconds on standard output, 0 when done.
inline int ParseFileInThisProcess(const std::string& file) {
  const std::string answer = ReadWholeFile(file);
  if (answer.empty()) return 1;
  ReadOnlyMemoryStream stream(answer.data(), static_cast<unsigned>(answer.size()));
  CountingHandler handler;
  CFinlet client;
  const double start = MonotonicNow();
  if (!client.GetStatement(stream, handler) || client.Error() != 0) return 1;
  std::printf("%.9f\n", MonotonicNow() - start);
  return 0;
}

}  // namespace bench
