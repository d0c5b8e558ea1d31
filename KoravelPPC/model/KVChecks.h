// Invariants the program keeps, checked as it runs in the sanitizer build
// (KORAVEL_CHECKS): one that does not hold stops the program and names
// itself. Elsewhere the condition is not evaluated.
#pragma once

#ifdef KORAVEL_CHECKS
#include <cstdio>
#include <cstdlib>

#define KV_CHECK(condition)                                                                      \
  do {                                                                                           \
    if (!(condition)) {                                                                          \
      std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition);     \
      std::abort();                                                                              \
    }                                                                                            \
  } while (false)
#else
#define KV_CHECK(condition) \
  do {                      \
  } while (false)
#endif
