// Memory taken from the kernel in whole pages, for records made by the
// thousand and for buffers a loop fills whole: its pages come in one call
// instead of one fault at a time, which costs several times more.
#pragma once

#include <cstddef>

namespace platform {

// The size of a page of memory.
std::size_t PageSize();

// Fresh zeroed memory of `bytes` (whole pages), its pages faulted in. With
// `hugePages` (bytes a whole number of huge pages) it starts on a huge-page
// boundary and asks for huge pages. Null when the kernel refuses it.
void* MapPages(std::size_t bytes, bool hugePages);
// Gives back memory of MapPages.
void UnmapPages(void* begin, std::size_t bytes);

// Faults in the whole pages within `bytes` from `begin`; pages already
// there stay as they are. Older kernels refuse it, and the pages then come
// as they are touched. Below a few pages a fault each costs no more.
void FaultInPages(void* begin, std::size_t bytes);
// As FaultInPages, for a buffer of megabytes that a read or a save fills
// whole: its whole huge pages are asked for as such first, a fault and a
// page-table entry each instead of 512.
void FaultInLargeBuffer(void* begin, std::size_t bytes);

}  // namespace platform
