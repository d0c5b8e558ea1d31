#pragma once

#include "finlet/SmallStream.h"

// A read-only view of a caller's NUL-terminated text; the text must outlive
// the stream, which never frees it.
class FINLET_API ReadOnlyMemoryStream : public SmallStream {
 public:
  explicit ReadOnlyMemoryStream(const char* text);
  // A view of length bytes, which may hold NULs.
  ReadOnlyMemoryStream(const char* bytes, unsigned length);
  ~ReadOnlyMemoryStream() override;
  bool Grow(unsigned required) override;
};
