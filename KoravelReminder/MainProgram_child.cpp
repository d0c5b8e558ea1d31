// Stands in for the main program in the reminder's tests: records its
// arguments in "main-program.log" of the device root and ends.
#include <cstdio>
#include <string>

#include "platform/kernel.h"

int main(int argc, char** argv) {
  const std::string path = platform::DeviceRoot() + "/main-program.log";
  FILE* log = std::fopen(path.c_str(), "w");
  if (log == nullptr) return 2;
  for (int i = 1; i < argc; ++i) std::fprintf(log, "%s\n", argv[i]);
  std::fclose(log);
  return 0;
}
