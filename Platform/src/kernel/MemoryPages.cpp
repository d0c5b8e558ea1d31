/*
 * Hands out zeroed, private anonymous memory and asks the kernel to back page ranges with real
 * memory before their first use. A mapping passes through FaultInPages before it is returned, and
 * a buffer allocated elsewhere can be given to FaultInLargeBuffer instead. The results of the
 * advice calls are ignored, so a refusal leaves pages to be faulted in at first touch.
 */
#include "platform/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

namespace {

constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;

std::uintptr_t RoundUp(std::uintptr_t value, std::uintptr_t unit) { return (value + unit - 1) / unit * unit; }

}  // namespace

std::size_t PageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

// Huge mappings ask for 2 MiB extra and trim both ends: a mapping at 3 MiB starts at 4 MiB, with 1
// MiB cut off before it and 1 MiB after. UnmapPages then needs only the returned address and
// `bytes`.
void* MapPages(std::size_t bytes, bool hugePages) {
  const std::size_t alignment = hugePages ? kHugePage : 0;
  void* mapped = ::mmap(nullptr, bytes + alignment, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* begin = static_cast<unsigned char*>(mapped);
  if (alignment != 0) {
    auto* aligned = reinterpret_cast<unsigned char*>(RoundUp(reinterpret_cast<std::uintptr_t>(begin), alignment));
    if (aligned != begin) ::munmap(begin, static_cast<std::size_t>(aligned - begin));
    if (aligned + bytes != begin + bytes + alignment)
      ::munmap(aligned + bytes, static_cast<std::size_t>(begin + alignment - aligned));
    begin = aligned;
#ifdef MADV_HUGEPAGE
    ::madvise(begin, bytes, MADV_HUGEPAGE);
#endif
  }
  FaultInPages(begin, bytes);
  return begin;
}

void UnmapPages(void* begin, std::size_t bytes) { ::munmap(begin, bytes); }

void FaultInPages(void* begin, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  constexpr std::size_t kLeastBytes = 64 * 1024;
  if (bytes < kLeastBytes) return;
  const auto page = static_cast<std::uintptr_t>(PageSize());
  const auto from = RoundUp(reinterpret_cast<std::uintptr_t>(begin), page);
  // The start rounds up and the end down, so only whole pages inside the buffer are populated.
  // With 4096-byte pages, 70000 bytes at address 100 give 4096 to 69632.
  const auto to = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / page * page;
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)begin;
  (void)bytes;
#endif
}

void FaultInLargeBuffer(void* begin, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  const auto from = RoundUp(reinterpret_cast<std::uintptr_t>(begin), kHugePage);
  const auto to = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / kHugePage * kHugePage;
  // The advice comes before populating, since pages faulted in first would already be small ones.
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
  FaultInPages(begin, bytes);
}

}  // namespace platform
