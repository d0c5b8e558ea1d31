// Room for many small texts that go together (the texts of a statement's
// transactions, kept until the statement has been read): cut in order from
// large blocks of whole huge pages, their pages taken in one call, and
// given back all at once. Nothing is freed alone.
#pragma once

#include <cstddef>
#include <vector>

class TextArena {
 public:
  TextArena() = default;
  ~TextArena();
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;

  // Room for `bytes` bytes, aligned for a 32-bit word, until Clear; throws
  // std::bad_alloc.
  char* Allocate(std::size_t bytes);
  // Gives back every block.
  void Clear();

  std::size_t GetBlockCount() const { return m_blocks.size(); }

 private:
  struct Block {
    char* begin;
    std::size_t bytes;
  };

  std::vector<Block> m_blocks;
  // What is left of the last block.
  char* m_next = nullptr;
  std::size_t m_left = 0;
};
