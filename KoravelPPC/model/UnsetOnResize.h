// An allocator whose resize leaves the new bytes unset, for a buffer that a
// read then fills: a whole data folder is not zeroed first.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

template <typename T>
struct UnsetOnResize {
  using value_type = T;
  UnsetOnResize() = default;
  template <typename U>
  UnsetOnResize(const UnsetOnResize<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
  void deallocate(T* p, std::size_t) noexcept { ::operator delete(p); }
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const UnsetOnResize<U>&) const noexcept {
    return true;
  }
};
