#pragma once

#include "finlet/SmallStream.h"

// A growable memory stream on the heap, grown in steps of 4,096 bytes.
class FINLET_API Win32SmallStream : public SmallStream {
 public:
  static constexpr unsigned kGrowStep = 4096;

  Win32SmallStream() = default;
  ~Win32SmallStream() override;
  bool Grow(unsigned required) override;
};
