// Clearing memory that held secrets (typed passwords), with stores the
// optimiser may not drop, and an allocator that clears every block it
// gives back, so a string that grows or goes leaves no copy behind.
#pragma once

#include <string.h>

#include <cstddef>
#include <memory>

namespace platform {

inline void SecureWipe(void* buffer, std::size_t bytes) {
  if (buffer != nullptr && bytes > 0) explicit_bzero(buffer, bytes);
}

template <class T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <class U>
  WipingAllocator(const WipingAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* block, std::size_t n) noexcept {
    SecureWipe(block, n * sizeof(T));
    std::allocator<T>().deallocate(block, n);
  }
  template <class U>
  bool operator==(const WipingAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace platform
