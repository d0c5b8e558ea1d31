// The controller's back stack: up to ten left views with their state blocks.
#pragma once

#include <array>
#include <cstddef>

#include "shell/KVNavigationTable.h"

struct BackStackEntry {
  ViewId viewId = kNoView;
  NavEvent event = 0;
  void* block = nullptr;  // owned by the stack while the entry is held
};

class KVBackStack {
 public:
  static constexpr std::size_t kCapacity = 10;

  KVBackStack() = default;
  ~KVBackStack() { Clear(); }
  KVBackStack(const KVBackStack&) = delete;
  KVBackStack& operator=(const KVBackStack&) = delete;

  // 1 (refused) for a null entry, an entry without a block or a full stack.
  int Push(const BackStackEntry* entry);
  // 1 for a null destination or an empty stack; else moves the top out.
  int Pop(BackStackEntry* out);
  // Frees every held block.
  void Clear();
  std::size_t Depth() const { return depth_; }
  const BackStackEntry& At(std::size_t index) const { return entries_[index]; }

  static void* AllocateBlock(std::size_t size);
  static void FreeBlock(void* block);

 private:
  std::size_t depth_ = 0;
  std::array<BackStackEntry, kCapacity> entries_{};
};
