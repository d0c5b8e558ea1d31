#pragma once

#include <cstddef>

// Clears a buffer in a way the optimiser keeps.
inline void SecureZero(void* buffer, std::size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(buffer);
  while (size--) *p++ = 0;
}
