// The calling process's and thread's ids. Each is asked of the system once
// (the thread's once per thread) and asked again in a child after fork, so
// that sending a message within one thread makes no system call.
#pragma once

#include "platform/types.h"

namespace platform::detail {

class CurrentIds {
 public:
  static DWORD Process();
  static DWORD Thread();
};

}  // namespace platform::detail
