#include "sgml/SgmlArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace finlet {
namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;

// The first bytes of a block of whole huge pages inside a mapping one huge
// page longer: on a huge-page boundary, where the block can have huge
// pages, which a parse that fills it takes in far fewer faults.
char* HugePageStart(void* mapping) {
  const auto address = reinterpret_cast<std::uintptr_t>(mapping);
  return static_cast<char*>(mapping) + (kHugePage - address % kHugePage) % kHugePage;
}

// A block of fresh pages: the first bytes of the block, the mapping that
// holds it and its size; null on failure.
char* MapBlock(std::size_t blockSize, void*& mapping, std::size_t& mappingSize) {
  const bool huge = blockSize % kHugePage == 0;
  mappingSize = huge ? blockSize + kHugePage : blockSize;
  mapping = ::mmap(nullptr, mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  if (!huge) {
#ifdef MADV_POPULATE_WRITE
    // Faulted in by one call: a parse fills its blocks, and taking the
    // pages one fault at a time costs more. Older kernels refuse it; the
    // pages then come as they are touched.
    ::madvise(mapping, blockSize, MADV_POPULATE_WRITE);
#endif
    return static_cast<char*>(mapping);
  }
  char* block = HugePageStart(mapping);
#ifdef MADV_HUGEPAGE
  ::madvise(block, blockSize, MADV_HUGEPAGE);
#endif
  return block;
}

}  // namespace

SgmlArena::~SgmlArena() { Release(); }

void SgmlArena::Free(Block* blocks) {
  while (blocks != nullptr) {
    Block* previous = blocks->previous;
    if (blocks->mapping != nullptr) {
      ::munmap(blocks->mapping, blocks->mappingSize);
    } else {
      std::free(blocks);
    }
    blocks = previous;
  }
}

void SgmlArena::Release() {
  Free(blocks_);
  Free(spare_);
  blocks_ = nullptr;
  spare_ = nullptr;
  next_ = nullptr;
  left_ = 0;
  blockCount_ = 0;
}

void SgmlArena::Rewind(const Mark& mark) {
  while (blocks_ != mark.block) {
    Block* block = blocks_;
    blocks_ = block->previous;
    block->previous = spare_;
    spare_ = block;
    --blockCount_;
  }
  next_ = mark.next;
  left_ = mark.left;
}

bool SgmlArena::NewBlock(std::size_t size) {
  const std::size_t header = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;
  if (spare_ != nullptr && size + header <= spare_->size) {
    Block* block = spare_;
    spare_ = block->previous;
    block->previous = blocks_;
    blocks_ = block;
    ++blockCount_;
    next_ = reinterpret_cast<char*>(block) + header;
    left_ = block->size - header;
    return true;
  }
  std::size_t blockSize = blockCount_ < kGrowingBlocks ? kFirstBlockSize << blockCount_ : kLargestBlockSize;
  if (size + header > blockSize) blockSize = (size + header + kHugePage - 1) / kHugePage * kHugePage;
  // The first block comes from the heap; the later ones are mapped, so
  // that a large document neither moves the heap's thresholds nor trims
  // the heap block by block when it is released.
  void* mapping = nullptr;
  std::size_t mappingSize = 0;
  void* place = blocks_ == nullptr && blockSize == kFirstBlockSize
                    ? std::malloc(blockSize)
                    : MapBlock(blockSize, mapping, mappingSize);
  if (place == nullptr) return false;
  auto* block = static_cast<Block*>(place);
  block->previous = blocks_;
  block->size = blockSize;
  block->mapping = mapping;
  block->mappingSize = mappingSize;
  blocks_ = block;
  ++blockCount_;
  next_ = reinterpret_cast<char*>(block) + header;
  left_ = blockSize - header;
  return true;
}

void* SgmlArena::Allocate(std::size_t size) {
  const std::size_t padding = (kAlign - reinterpret_cast<std::uintptr_t>(next_) % kAlign) % kAlign;
  if (padding + size > left_) {
    if (!NewBlock(size)) return nullptr;
  } else {
    next_ += padding;
    left_ -= padding;
  }
  void* place = next_;
  next_ += size;
  left_ -= size;
  return place;
}

char* SgmlArena::CopyText(const char* text, std::size_t length) {
  if (length + 1 > left_ && !NewBlock(length + 1)) return nullptr;
  char* copy = next_;
  if (length > 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  next_ += length + 1;
  left_ -= length + 1;
  return copy;
}

}  // namespace finlet
