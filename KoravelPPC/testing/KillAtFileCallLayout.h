// The counter file shared by the preloaded killer (KillAtFileCall.c) and
// the test that arms it (KilledAtFileCall.h).
#pragma once

#include <stdint.h>

#ifdef __cplusplus
#include <atomic>
#define KORAVEL_KILL_ATOMIC(type) std::atomic<type>
#else
#include <stdatomic.h>
#define KORAVEL_KILL_ATOMIC(type) _Atomic type
#endif

#define KORAVEL_KILL_COUNTER_VARIABLE "KORAVEL_KILL_COUNTER"

struct KillCounter {
  // The calls counted since the test armed the counter.
  KORAVEL_KILL_ATOMIC(uint64_t) calls;
  // The call the process is killed at (counted from 1); 0: not armed,
  // nothing counted; UINT64_MAX: counted, never killed.
  KORAVEL_KILL_ATOMIC(uint64_t) killAt;
  // Set just before the kill.
  KORAVEL_KILL_ATOMIC(uint64_t) killed;
};
