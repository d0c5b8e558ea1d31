#pragma once

#include <cstring>

#include "finlet/Stream.h"

namespace finlet {

// Writes request pieces into a stream; after the first failed write every
// further piece is skipped and ok() stays false.
class OfxRequestWriter {
 public:
  explicit OfxRequestWriter(Stream& stream) : stream_(stream) {}

  OfxRequestWriter& operator<<(const char* text) {
    if (ok_ && text != nullptr) ok_ = WriteString(stream_, text);
    return *this;
  }
  OfxRequestWriter& Write(const char* bytes, unsigned count) {
    if (ok_) ok_ = stream_.Write(bytes, count);
    return *this;
  }
  // ORG value: "&", "<", ">" as entities, a blank at either end as "&nbsp;".
  OfxRequestWriter& Escaped(const char* text) {
    const std::size_t length = std::strlen(text);
    for (std::size_t i = 0; i < length && ok_; ++i) {
      const char c = text[i];
      if (c == ' ' && (i == 0 || i == length - 1)) {
        *this << "&nbsp;";
      } else if (c == '&') {
        *this << "&amp;";
      } else if (c == '<') {
        *this << "&lt;";
      } else if (c == '>') {
        *this << "&gt;";
      } else {
        Write(&c, 1);
      }
    }
    return *this;
  }
  bool ok() const { return ok_; }

 private:
  Stream& stream_;
  bool ok_ = true;
};

}  // namespace finlet
