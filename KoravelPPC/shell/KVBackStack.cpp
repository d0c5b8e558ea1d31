#include "shell/KVBackStack.h"

#include <cstdlib>

int KVBackStack::Push(const BackStackEntry* entry) {
  if (entry == nullptr || entry->block == nullptr || depth_ >= kCapacity) return 1;
  entries_[depth_++] = *entry;
  return 0;
}

int KVBackStack::Pop(BackStackEntry* out) {
  if (out == nullptr || depth_ == 0) return 1;
  --depth_;
  *out = entries_[depth_];
  entries_[depth_] = BackStackEntry{};
  return 0;
}

void KVBackStack::Clear() {
  for (std::size_t i = 0; i < depth_; ++i) FreeBlock(entries_[i].block);
  entries_.fill(BackStackEntry{});
  depth_ = 0;
}

// Every block starts cleared, also those a view overwrites whole, so that no
// stale heap bytes reach a view that fills only part of its block.
void* KVBackStack::AllocateBlock(std::size_t size) { return std::calloc(1, size); }

void KVBackStack::FreeBlock(void* block) { std::free(block); }
