// What a signal that ends the process leaves behind: a line on standard
// error and no control socket. Everything the handler uses is prepared
// beforehand, as it may only make async-signal-safe calls.
#pragma once

#include <string>

namespace platform::user {

class FatalSignalLog {
 public:
  // Handlers for the signals whose default ends the process; a signal
  // blocked or handled elsewhere keeps its own way.
  static void Install(const char* program);
  // The file removed at such an end, by this process only; empty: none.
  static void RemoveOnSignal(const std::string& path);
  // The line written for the signal into `out` (at least kLineSize bytes), without
  // a terminating zero; its length.
  static constexpr int kLineSize = 128;
  static int FormatLine(const char* program, int signal, char* out);
};

}  // namespace platform::user
