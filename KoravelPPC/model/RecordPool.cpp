#include "RecordPool.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>

#include "platform/memory_pages.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// A cache line: a record's first bytes share one line.
constexpr std::size_t kAlignment = 64;
constexpr std::size_t kFirstBlockSlots = 64;
// Blocks of a large load are whole huge pages.
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
constexpr std::size_t kLargestBlockBytes = 4 * kHugePage;

std::size_t RoundUp(std::size_t size, std::size_t unit) {
  return (size + unit - 1) / unit * unit;
}

// The size of a block for about `wanted` bytes: whole pages, whole huge
// pages from one huge page on.
std::size_t BlockBytes(std::size_t wanted) {
  const std::size_t page = platform::PageSize();
  return wanted >= kHugePage ? RoundUp(wanted, kHugePage) : RoundUp(wanted, page);
}

// Mapped memory for a block, faulted in by one call: a load fills every
// slot. A block of whole huge pages asks for huge pages. Throws
// std::bad_alloc.
unsigned char* MapBlock(std::size_t bytes) {
  auto* begin = static_cast<unsigned char*>(platform::MapPages(bytes, bytes % kHugePage == 0));
  if (begin == nullptr) throw std::bad_alloc();
#if defined(__SANITIZE_ADDRESS__)
  // The leak checker looks for heap pointers in the heap, not in mappings:
  // what the records own would count as leaked.
  __lsan_register_root_region(begin, bytes);
#endif
  return begin;
}

void UnmapBlock(unsigned char* begin, std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_unregister_root_region(begin, bytes);
#endif
  platform::UnmapPages(begin, bytes);
}

// A freed slot is out of bounds for the address sanitizer, as freed heap
// memory is.
void MarkUnused(void* slot, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(slot, size);
#else
  (void)slot;
  (void)size;
#endif
}

void MarkUsed(void* slot, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(slot, size);
#else
  (void)slot;
  (void)size;
#endif
}

}  // namespace

RecordPool::RecordPool(std::size_t slotSize)
    : m_slotSize(std::max<std::size_t>((slotSize + kAlignment - 1) / kAlignment * kAlignment, sizeof(void*))) {}

RecordPool::~RecordPool() {
  for (Block& block : m_blocks) {
    MarkUsed(block.begin, block.bytes);
    UnmapBlock(block.begin, block.bytes);
  }
}

const RecordPool::Block* RecordPool::BlockOf(const void* address) const {
  const auto* byte = static_cast<const unsigned char*>(address);
  const std::less<const unsigned char*> before;
  auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), byte,
                                [&](const unsigned char* at, const Block& block) { return before(at, block.begin); });
  if (after == m_blocks.begin()) return nullptr;
  const Block& block = *(after - 1);
  return before(byte, block.begin + block.slots * m_slotSize) ? &block : nullptr;
}

RecordPool::Block* RecordPool::BlockOf(const void* address) {
  return const_cast<Block*>(static_cast<const RecordPool*>(this)->BlockOf(address));
}

std::size_t RecordPool::AddBlock(std::size_t leastSlots) {
  std::size_t total = 0;
  for (const Block& block : m_blocks) total += block.slots;
  const std::size_t largest = std::max(kLargestBlockBytes / m_slotSize, kFirstBlockSlots);
  const std::size_t wanted = std::max(std::clamp(total, kFirstBlockSlots, largest), leastSlots);
  const std::size_t bytes = BlockBytes(wanted * m_slotSize);
  // Room in the vector first: a block mapped is never lost.
  m_blocks.reserve(m_blocks.size() + 1);
  unsigned char* begin = MapBlock(bytes);
  const std::size_t slots = bytes / m_slotSize;
  MarkUnused(begin, bytes);
  const auto at = std::upper_bound(m_blocks.begin(), m_blocks.end(), begin, [](unsigned char* a, const Block& b) {
    return std::less<unsigned char*>()(a, b.begin);
  });
  const auto inserted = m_blocks.insert(at, Block{begin, bytes, slots, 0, 0, nullptr});
  return static_cast<std::size_t>(inserted - m_blocks.begin());
}

std::size_t RecordPool::BlockWithRoom() {
  if (m_openBlock != kNoBlock && m_blocks[m_openBlock].HasRoom()) return m_openBlock;
  // Room in address order: the blocks of a closed load are cut again in order.
  for (std::size_t i = 0; i < m_blocks.size(); ++i)
    if (m_blocks[i].HasRoom()) return i;
  return AddBlock();
}

void* RecordPool::Allocate() {
  m_openBlock = BlockWithRoom();
  Block& block = m_blocks[m_openBlock];
  void* slot = nullptr;
  if (block.freed != nullptr) {
    slot = block.freed;
    MarkUsed(slot, m_slotSize);
    block.freed = *static_cast<void**>(slot);
  } else {
    slot = block.begin + block.carved++ * m_slotSize;
    MarkUsed(slot, m_slotSize);
  }
  ++block.live;
  ++m_live;
  return slot;
}

void* RecordPool::AllocateOrNew(std::size_t size) {
  return size <= m_slotSize ? Allocate() : ::operator new(size);
}

void* RecordPool::AllocateOrNew(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return AllocateOrNew(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void RecordPool::FreeOrDelete(void* memory) {
  if (!Free(memory)) ::operator delete(memory);
}

void RecordPool::Reserve(std::size_t count) {
  std::size_t room = 0;
  for (const Block& block : m_blocks) room += block.slots - block.live;
  if (room < count) AddBlock(count - room);
}

const void* RecordPool::SlotAhead(std::size_t ahead) const {
  if (m_openBlock == kNoBlock || ahead == 0) return nullptr;
  const Block& block = m_blocks[m_openBlock];
  if (block.freed != nullptr || block.carved + ahead > block.slots) return nullptr;
  return block.begin + (block.carved + ahead - 1) * m_slotSize;
}

bool RecordPool::Owns(const void* slot) const {
  return slot != nullptr && BlockOf(slot) != nullptr;
}

bool RecordPool::Free(void* slot) {
  Block* block = BlockOf(slot);
  if (block == nullptr) return false;
  --m_live;
  if (--block->live == 0) {
    // Kept for the next load, whose records then lie in order again.
    block->carved = 0;
    block->freed = nullptr;
    MarkUnused(block->begin, block->slots * m_slotSize);
    return true;
  }
  *static_cast<void**>(slot) = block->freed;
  block->freed = slot;
  MarkUnused(slot, m_slotSize);
  return true;
}
