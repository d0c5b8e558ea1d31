#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace finlet {

// Block storage for the nodes and texts of one parsed document, released all
// at once, or back to a mark for a part of it the document no longer keeps.
// Blocks grow from 64 KiB to 2 MiB as the document grows. Allocation
// failure gives null.
class SgmlArena {
  struct Block;

 public:
  // A place in the arena, for Rewind.
  struct Mark {
    Block* block;
    char* next;
    std::size_t left;
  };

  SgmlArena() = default;
  ~SgmlArena();
  SgmlArena(const SgmlArena&) = delete;
  SgmlArena& operator=(const SgmlArena&) = delete;

  void* Allocate(std::size_t size);
  // A NUL-terminated copy of length bytes.
  char* CopyText(const char* text, std::size_t length);
  void Release();
  Mark Position() const { return {blocks_, next_, left_}; }
  // Gives back everything allocated after the mark; the blocks are kept
  // for what is allocated next.
  void Rewind(const Mark& mark);

  template <typename T, typename... Args>
  T* Create(Args&&... args) {
    void* place = Allocate(sizeof(T));
    return place != nullptr ? new (place) T(std::forward<Args>(args)...) : nullptr;
  }

 private:
  struct Block {
    Block* previous;
    std::size_t size;
    // Whether the block is mapped pages rather than from the heap.
    bool mapped;
  };
  static constexpr std::size_t kFirstBlockSize = 64 * 1024;
  // 64 KiB, 128 KiB, ... 1 MiB, then 2 MiB each.
  static constexpr int kGrowingBlocks = 5;
  static constexpr std::size_t kLargestBlockSize = 2 * 1024 * 1024;
  static constexpr std::size_t kAlign = alignof(void*);

  bool NewBlock(std::size_t size);
  static void Free(Block* blocks);

  Block* blocks_ = nullptr;
  // Blocks given back by Rewind, the next to use first.
  Block* spare_ = nullptr;
  char* next_ = nullptr;
  std::size_t left_ = 0;
  int blockCount_ = 0;
};

}  // namespace finlet
