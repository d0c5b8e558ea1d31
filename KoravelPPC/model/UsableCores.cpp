#include "UsableCores.h"

#include <sched.h>

#include <thread>

std::size_t UsableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<std::size_t>(count);
  }
  // A mask wider than cpu_set_t holds: the machine's count.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}
