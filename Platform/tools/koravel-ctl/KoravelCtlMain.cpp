// koravel-ctl [--root DIR] [--pid PID] [--program NAME] COMMAND [ARGS...]
// Drives a program running on a device root; see ControlTool::Usage.
#include <iostream>

#include "ControlTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  ControlTool tool;
  return tool.Run(arguments, std::cout, std::cerr);
}
