// The GDI objects a view made for its windows (fonts, brushes, bitmaps):
// kept until the view's windows are gone, then deleted together.
#pragma once

#include <vector>

#include "platform/win32.h"

class KVOwnedHandles {
 public:
  KVOwnedHandles() = default;
  ~KVOwnedHandles() { DeleteAll(); }
  KVOwnedHandles(const KVOwnedHandles&) = delete;
  KVOwnedHandles& operator=(const KVOwnedHandles&) = delete;

  // Keeps the object (null is ignored) and hands it back.
  template <class Handle>
  Handle Own(Handle handle) {
    if (handle != nullptr) handles_.push_back(reinterpret_cast<HGDIOBJ>(handle));
    return handle;
  }
  // Deletes one object now (a replaced brush); false when it is not kept.
  bool Delete(HGDIOBJ handle);
  void DeleteAll();
  int Count() const { return static_cast<int>(handles_.size()); }

 private:
  std::vector<HGDIOBJ> handles_;
};
