// What the fuzz targets share: the property check that stops the run.
#pragma once

#include <cstdio>
#include <cstdlib>

// A property of the target that must hold for every input; a breach is a
// finding, reported like a crash.
#define FUZZ_REQUIRE(condition)                                                          \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
