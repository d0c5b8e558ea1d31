// Work a program runs beside its queues and ends on its window thread (its
// end posted back there): while one runs the program is not idle, for the
// control socket's "idle", input commands and the test driver alike; the
// control socket's "ready" does not wait for it.
#pragma once

namespace platform {

class BackgroundWork {
 public:
  BackgroundWork();
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;
};

}  // namespace platform
