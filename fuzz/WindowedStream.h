// A read-only view of bytes that hands them out in windows of a few bytes,
// as a network answer arrives in pieces.
#pragma once

#include "finlet/ReadOnlyMemoryStream.h"

class WindowedStream : public ReadOnlyMemoryStream {
 public:
  WindowedStream(const char* bytes, unsigned length, unsigned window)
      : ReadOnlyMemoryStream(bytes, length), window_(window) {}

  bool ReadChunk(const char*& data, unsigned& length) override {
    const unsigned start = Tell();
    if (!ReadOnlyMemoryStream::ReadChunk(data, length)) return false;
    if (length > window_) {
      length = window_;
      Seek(start + window_);
    }
    return true;
  }

 private:
  unsigned window_;
};
