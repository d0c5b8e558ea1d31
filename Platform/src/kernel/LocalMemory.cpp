// LocalAlloc and relatives on the C heap. Each block carries its size in a
// header in front of the memory handed out; handles are the block pointers.
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/kernel.h"

namespace {

constexpr std::size_t kMagic = 0x4C6F63616C4D656DULL;  // "LocalMem"

struct alignas(std::max_align_t) Header {
  std::size_t bytes;
  std::size_t magic;
};

Header* HeaderOf(HLOCAL memory) { return static_cast<Header*>(memory) - 1; }
HLOCAL MemoryOf(Header* header) { return header + 1; }

bool IsBlock(HLOCAL memory) { return memory && HeaderOf(memory)->magic == kMagic; }

HLOCAL Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  if (bytes > SIZE_MAX - sizeof(Header)) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  auto header = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
  if (!header) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  header->bytes = bytes;
  header->magic = kMagic;
  if (flags & LMEM_ZEROINIT) std::memset(MemoryOf(header), 0, bytes);
  return MemoryOf(header);
}

// The block may move whether or not LMEM_MOVEABLE is given; callers use the
// returned handle.
HLOCAL LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags) {
  if (!IsBlock(memory)) return Fail(ERROR_INVALID_HANDLE);
  if (flags & LMEM_MODIFY) return memory;
  if (bytes > SIZE_MAX - sizeof(Header)) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  std::size_t old = HeaderOf(memory)->bytes;
  auto header = static_cast<Header*>(std::realloc(HeaderOf(memory), sizeof(Header) + bytes));
  if (!header) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  header->bytes = bytes;
  if ((flags & LMEM_ZEROINIT) && bytes > old)
    std::memset(static_cast<char*>(MemoryOf(header)) + old, 0, bytes - old);
  return MemoryOf(header);
}

HLOCAL LocalFree(HLOCAL memory) {
  if (!memory) return nullptr;
  if (!IsBlock(memory)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  HeaderOf(memory)->magic = 0;
  std::free(HeaderOf(memory));
  return nullptr;
}

SIZE_T LocalSize(HLOCAL memory) {
  if (!IsBlock(memory)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return HeaderOf(memory)->bytes;
}
