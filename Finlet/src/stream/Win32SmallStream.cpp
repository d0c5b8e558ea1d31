#include "finlet/Win32SmallStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "crypto/SecureZero.h"

namespace {

// Requests hold passwords: a block is cleared before it goes back to the heap.
void ReleaseWiped(char* block, unsigned size) {
  if (block == nullptr) return;
  SecureZero(block, size);
  std::free(block);
}

}  // namespace

Win32SmallStream::~Win32SmallStream() { ReleaseWiped(data_, capacity_); }

bool Win32SmallStream::Grow(unsigned required) {
  const unsigned long long wanted = std::max(required, capacity_);
  // Always the next multiple above, so a block that is exactly full grows.
  const unsigned long long rounded = (wanted / kGrowStep + 1) * kGrowStep;
  if (rounded > 0xFFFFF000ull) return false;
  // Not realloc: the old block must be cleared before it is freed.
  char* block = static_cast<char*>(std::malloc(static_cast<size_t>(rounded)));
  if (block == nullptr) return false;
  if (data_ != nullptr) std::memcpy(block, data_, capacity_);
  ReleaseWiped(data_, capacity_);
  data_ = block;
  capacity_ = static_cast<unsigned>(rounded);
  return true;
}
