// The online password of one request, in a buffer that is wiped when the
// request is over.
#pragma once

#include <cstddef>
#include <cstring>

#include "screens/online/CPasswordPromptDlg.h"

class OnlinePassword {
 public:
  OnlinePassword() = default;
  ~OnlinePassword() { Wipe(); }
  OnlinePassword(const OnlinePassword&) = delete;
  OnlinePassword& operator=(const OnlinePassword&) = delete;

  char* Buffer() { return buffer_; }
  const char* Text() const { return buffer_; }
  bool IsEmpty() const { return buffer_[0] == '\0'; }
  void Assign(const char* text) {
    Wipe();
    if (text != nullptr) std::strncpy(buffer_, text, kPasswordBufferBytes - 1);
  }
  void Wipe() {
    volatile char* p = buffer_;
    for (std::size_t i = 0; i < sizeof buffer_; ++i) p[i] = 0;
  }

 private:
  char buffer_[kPasswordBufferBytes] = {};
};
