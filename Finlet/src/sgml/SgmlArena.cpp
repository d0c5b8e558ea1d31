#include "sgml/SgmlArena.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace finlet {

SgmlArena::~SgmlArena() { Release(); }

void SgmlArena::Release() {
  while (blocks_ != nullptr) {
    Block* previous = blocks_->previous;
    std::free(blocks_);
    blocks_ = previous;
  }
  next_ = nullptr;
  left_ = 0;
}

bool SgmlArena::NewBlock(std::size_t size) {
  const std::size_t header = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;
  const std::size_t blockSize = size + header > kBlockSize ? size + header : kBlockSize;
  auto* block = static_cast<Block*>(std::malloc(blockSize));
  if (block == nullptr) return false;
  block->previous = blocks_;
  block->size = blockSize;
  blocks_ = block;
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
