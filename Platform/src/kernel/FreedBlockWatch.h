// For test programs only: replaces the global operator new and delete so
// that a test can count the heap blocks given back while they still hold
// a byte sequence, such as a typed password. Include it in one file of a
// test program.
#pragma once

#include <malloc.h>
#include <string.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>

namespace platform::test {

class FreedBlockWatch {
 public:
  // Counts, from now until the object goes, the freed blocks holding `bytes`.
  explicit FreedBlockWatch(std::string_view bytes) {
    Needle() = bytes;
    Hits() = 0;
    Watching() = true;
  }
  ~FreedBlockWatch() { Watching() = false; }
  FreedBlockWatch(const FreedBlockWatch&) = delete;
  FreedBlockWatch& operator=(const FreedBlockWatch&) = delete;

  int hits() const { return Hits(); }

  static void Freed(void* block) {
    if (!Watching() || block == nullptr || Needle().empty()) return;
    if (memmem(block, malloc_usable_size(block), Needle().data(), Needle().size()) != nullptr) ++Hits();
  }

 private:
  static std::atomic<bool>& Watching() {
    static std::atomic<bool> watching{false};
    return watching;
  }
  static std::atomic<int>& Hits() {
    static std::atomic<int> hits{0};
    return hits;
  }
  static std::string_view& Needle() {
    static std::string_view needle;
    return needle;
  }
};

}  // namespace platform::test

void* operator new(std::size_t bytes) {
  if (void* block = std::malloc(bytes ? bytes : 1)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
// The nothrow forms too, so that every block the replaced delete frees came
// from malloc (the sanitizers check that new and delete match).
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return std::malloc(bytes ? bytes : 1); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return std::malloc(bytes ? bytes : 1); }
void operator delete(void* block) noexcept {
  platform::test::FreedBlockWatch::Freed(block);
  std::free(block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { operator delete(block); }
