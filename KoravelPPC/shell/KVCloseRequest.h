// The program was asked to end (a termination signal, a close request from
// another thread). An online request that runs at the time gives up at its
// next progress poll, so the loop reaches the exit sequence.
#pragma once

#include <atomic>

class KVCloseRequest {
 public:
  static void Set() { Flag().store(true); }
  // A new run starts without one.
  static void Clear() { Flag().store(false); }
  static bool IsSet() { return Flag().load(); }

 private:
  static std::atomic<bool>& Flag() {
    static std::atomic<bool> flag{false};
    return flag;
  }
};
