// Fresh memory that a loop is about to fill: its pages faulted in by one
// call, as taking them one fault at a time costs several times more.
#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

// The whole pages within `bytes` from `begin`; pages already there stay as
// they are. Older kernels refuse it, and the pages then come as they are
// touched. Below a few pages a fault each costs no more.
inline void FaultInPages(void* begin, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  constexpr std::size_t kLeastBytes = 64 * 1024;
  if (bytes < kLeastBytes) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto from = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
  const auto to = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / page * page;
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)begin;
  (void)bytes;
#endif
}

// As FaultInPages, for a buffer of megabytes that a read or a save fills
// whole: its whole huge pages are asked for as such first, a fault and a
// page-table entry each instead of 512.
inline void FaultInLargeBuffer(void* begin, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
  const auto from = (reinterpret_cast<std::uintptr_t>(begin) + kHugePage - 1) / kHugePage * kHugePage;
  const auto to = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / kHugePage * kHugePage;
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
  FaultInPages(begin, bytes);
}
