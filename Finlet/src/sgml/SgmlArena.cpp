#include "sgml/SgmlArena.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/memory_pages.h"

namespace finlet {
namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;

}  // namespace

SgmlArena::~SgmlArena() { Release(); }

void SgmlArena::Free(Block* blocks) {
  while (blocks != nullptr) {
    Block* previous = blocks->previous;
    if (blocks->mapped) {
      platform::UnmapPages(blocks, blocks->size);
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
  // Whole huge pages are asked for as such: a parse that fills them takes
  // far fewer faults.
  const bool mapped = blocks_ != nullptr || blockSize != kFirstBlockSize;
  void* place = mapped ? platform::MapPages(blockSize, blockSize % kHugePage == 0) : std::malloc(blockSize);
  if (place == nullptr) return false;
  auto* block = static_cast<Block*>(place);
  block->previous = blocks_;
  block->size = blockSize;
  block->mapped = mapped;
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
