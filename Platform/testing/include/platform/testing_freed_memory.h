// Test support: looks for a byte pattern in every block the watching thread
// gives back to the heap (free, and realloc, which here always moves).
// Replaces free and realloc of the program: include it in one source of a
// test program only. Not available under AddressSanitizer, which owns them.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define FREED_MEMORY_WATCH 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FREED_MEMORY_WATCH 0
#endif
#endif
#ifndef FREED_MEMORY_WATCH
#define FREED_MEMORY_WATCH 1
#endif

#include <malloc.h>
#include <pthread.h>
#include <string.h>

#include <atomic>
#include <cstddef>

namespace freed_memory_watch {

inline std::atomic<bool> g_armed{false};
inline pthread_t g_thread;
inline const char* g_pattern = nullptr;
inline std::size_t g_patternLength = 0;
inline std::atomic<int> g_found{0};

inline void Inspect(void* block) {
  if (block == nullptr || !g_armed.load() || !pthread_equal(pthread_self(), g_thread)) return;
  if (memmem(block, malloc_usable_size(block), g_pattern, g_patternLength) != nullptr) ++g_found;
}

// Counts the freed blocks that still held the pattern while it lives.
class Scope {
 public:
  explicit Scope(const char* pattern) {
    g_pattern = pattern;
    g_patternLength = strlen(pattern);
    g_thread = pthread_self();
    g_found = 0;
    g_armed = true;
  }
  ~Scope() { g_armed = false; }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  int Found() const { return g_found.load(); }
  static bool Available() { return FREED_MEMORY_WATCH != 0; }
};

}  // namespace freed_memory_watch

#if FREED_MEMORY_WATCH
extern "C" {
void __libc_free(void* block);
void* __libc_malloc(std::size_t size);

void free(void* block) {
  freed_memory_watch::Inspect(block);
  __libc_free(block);
}

void* realloc(void* block, std::size_t size) {
  if (block == nullptr) return __libc_malloc(size);
  if (size == 0) {
    free(block);
    return nullptr;
  }
  void* moved = __libc_malloc(size);
  if (moved == nullptr) return nullptr;
  const std::size_t old = malloc_usable_size(block);
  memcpy(moved, block, old < size ? old : size);
  free(block);
  return moved;
}
}
#endif
