#include "finlet/Win32SmallStream.h"

#include <algorithm>
#include <cstdlib>

Win32SmallStream::~Win32SmallStream() { std::free(data_); }

bool Win32SmallStream::Grow(unsigned required) {
  const unsigned long long wanted = std::max(required, capacity_);
  // Always the next multiple above, so a block that is exactly full grows.
  const unsigned long long rounded = (wanted / kGrowStep + 1) * kGrowStep;
  if (rounded > 0xFFFFF000ull) return false;
  void* block = std::realloc(data_, static_cast<size_t>(rounded));
  if (block == nullptr) return false;
  data_ = static_cast<char*>(block);
  capacity_ = static_cast<unsigned>(rounded);
  return true;
}
