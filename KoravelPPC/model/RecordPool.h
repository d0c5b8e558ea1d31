// Slots of one size cut from large blocks, for records made by the
// thousand (the transactions of a load): one mapping per block, its pages
// taken in one call, instead of one allocation per record and a fault per
// page, and records made one after another lie side by side,
// so a walk in the order they were made reads memory in order. A freed slot
// is used again; a block whose slots are all free is kept for the next
// records (as the heap keeps freed memory) and cut again from its start.
// One thread, like the model.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

class RecordPool {
 public:
  // Slots of `slotSize` bytes, rounded up to a whole cache line and
  // starting on one.
  explicit RecordPool(std::size_t slotSize);
  ~RecordPool();
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;

  // Uninitialised room for one record; throws std::bad_alloc.
  void* Allocate();
  // Room for `count` more records without a mapping between them: one
  // block for what the blocks lack, its pages taken in one call; throws
  // std::bad_alloc.
  void Reserve(std::size_t count);
  // True for an address inside the pool's blocks.
  bool Owns(const void* slot) const;
  // Takes back a slot of this pool; false (nothing done) for an address
  // outside it.
  bool Free(void* slot);

  // A class's operator new and delete over the pool: a slot for an object
  // that fits one, else the heap's memory; and either taken back.
  void* AllocateOrNew(std::size_t size);
  void* AllocateOrNew(std::size_t size, const std::nothrow_t&) noexcept;
  void FreeOrDelete(void* memory);

  // The slot the `ahead`th Allocate from now (1 the next) gives while it goes on
  // cutting the current block in order; null when it would not. For asking
  // for that memory early.
  const void* SlotAhead(std::size_t ahead) const;

  std::size_t GetSlotSize() const { return m_slotSize; }
  std::size_t GetLiveCount() const { return m_live; }
  std::size_t GetBlockCount() const { return m_blocks.size(); }

 private:
  static constexpr std::size_t kNoBlock = static_cast<std::size_t>(-1);

  struct Block {
    unsigned char* begin;
    std::size_t bytes;
    std::size_t slots;
    // Slots handed out at least once: those after them were never used.
    std::size_t carved;
    std::size_t live;
    // Freed slots, each holding the next one's address.
    void* freed;
    bool HasRoom() const { return freed != nullptr || carved < slots; }
  };

  // The block holding the address, or null.
  Block* BlockOf(const void* address);
  const Block* BlockOf(const void* address) const;
  std::size_t BlockWithRoom();
  std::size_t AddBlock(std::size_t leastSlots = 0);

  std::size_t m_slotSize;
  // Sorted by address.
  std::vector<Block> m_blocks;
  // The block the last slot came from; may be full.
  std::size_t m_openBlock = kNoBlock;
  std::size_t m_live = 0;
};
