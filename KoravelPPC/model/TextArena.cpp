/*
 * Cuts room by moving a pointer through the newest mapped block, and maps another when too little
 * is left. The rest of the older block then stays unused until Clear, which the destructor also
 * calls, unmaps them all.
 */
#include "TextArena.h"

#include <new>

#include "platform/memory_pages.h"

namespace {

constexpr std::size_t kFirstBlockBytes = 64 * 1024;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
constexpr std::size_t kAlignment = 4;

std::size_t RoundUp(std::size_t size, std::size_t unit) { return (size + unit - 1) / unit * unit; }

}  // namespace

TextArena::~TextArena() { Clear(); }

char* TextArena::Allocate(std::size_t bytes) {
  const std::size_t taken = RoundUp(bytes, kAlignment);
  // Rounding up a size near the maximum wraps to a small number.
  if (taken < bytes) throw std::bad_alloc();
  if (taken > m_left) {
    // Blocks double up to a huge page: a short statement takes little.
    std::size_t blockBytes = kFirstBlockBytes;
    // One doubling per block held: 64 KiB, 128 KiB, and 2 MiB from the sixth block on.
    for (std::size_t i = 0; i < m_blocks.size() && blockBytes < kHugePage; ++i) blockBytes *= 2;
    if (taken > blockBytes) blockBytes = RoundUp(taken, kHugePage);
    if (blockBytes < taken) throw std::bad_alloc();
    // Reserved before mapping, so that push_back cannot throw and lose the new pages.
    m_blocks.reserve(m_blocks.size() + 1);
    auto* begin = static_cast<char*>(platform::MapPages(blockBytes, blockBytes % kHugePage == 0));
    if (begin == nullptr) throw std::bad_alloc();
    m_blocks.push_back(Block{begin, blockBytes});
    m_next = begin;
    m_left = blockBytes;
  }
  char* room = m_next;
  m_next += taken;
  m_left -= taken;
  return room;
}

void TextArena::Clear() {
  for (const Block& block : m_blocks) platform::UnmapPages(block.begin, block.bytes);
  m_blocks.clear();
  m_next = nullptr;
  m_left = 0;
}
