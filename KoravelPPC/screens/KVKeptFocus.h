// The window that has the focus now gets it back when the scope ends:
// progress windows and message boxes take it and leave it to nobody.
#pragma once

#include "platform/win32.h"

class KVKeptFocus {
 public:
  KVKeptFocus() : window_(GetFocus()) {}
  ~KVKeptFocus() {
    if (window_ != nullptr && IsWindow(window_)) SetFocus(window_);
  }
  KVKeptFocus(const KVKeptFocus&) = delete;
  KVKeptFocus& operator=(const KVKeptFocus&) = delete;

 private:
  HWND window_;
};
