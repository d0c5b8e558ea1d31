#include "finlet/ReadOnlyMemoryStream.h"

#include <cstring>

ReadOnlyMemoryStream::ReadOnlyMemoryStream(const char* text)
    : ReadOnlyMemoryStream(text, text ? static_cast<unsigned>(std::strlen(text)) : 0) {}

ReadOnlyMemoryStream::ReadOnlyMemoryStream(const char* bytes, unsigned length) {
  // Only ever read: the text is never written through this pointer.
  data_ = const_cast<char*>(bytes ? bytes : "");
  length_ = length;
  capacity_ = length;
}

ReadOnlyMemoryStream::~ReadOnlyMemoryStream() = default;

bool ReadOnlyMemoryStream::Grow(unsigned) { return false; }
