// Stands in for the main program in the reminder's tests: records its
// arguments in "main-program.log" of the device root and ends. The log is
// written beside and renamed into place, so a test that sees it sees it whole.
#include <cstdio>
#include <string>

#include "platform/kernel.h"

int main(int argc, char** argv) {
  const std::string path = platform::DeviceRoot() + "/main-program.log";
  const std::string written = path + ".part";
  FILE* log = std::fopen(written.c_str(), "w");
  if (log == nullptr) return 2;
  for (int i = 1; i < argc; ++i) std::fprintf(log, "%s\n", argv[i]);
  if (std::fclose(log) != 0) return 2;
  return std::rename(written.c_str(), path.c_str()) == 0 ? 0 : 2;
}
