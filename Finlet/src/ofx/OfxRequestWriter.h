#pragma once

#include "finlet/Stream.h"

namespace finlet {

// A caller's text written as an element value.
struct EscapedValue {
  const char* text;
};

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
  // An element value as the OFX DTD reads it: "&", "<" and ">" as the
  // entities it declares, every other character as it is.
  OfxRequestWriter& operator<<(const EscapedValue& value) {
    if (value.text == nullptr) return *this;
    for (const char* c = value.text; *c != '\0' && ok_; ++c) {
      if (*c == '&') {
        *this << "&amp;";
      } else if (*c == '<') {
        *this << "&lt;";
      } else if (*c == '>') {
        *this << "&gt;";
      } else {
        Write(c, 1);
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
