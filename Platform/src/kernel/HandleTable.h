// Process-wide table of kernel object handles.
#pragma once

#include <memory>

#include "platform/types.h"

namespace platform::detail {

// Base of every object a HANDLE can name (files, finds, events, mutexes,
// threads, processes, ...). The object lives while a handle or a user holds
// a reference.
class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

class HandleTable {
 public:
  static HandleTable& Instance();

  HANDLE Add(std::shared_ptr<KernelObject> object);
  std::shared_ptr<KernelObject> Find(HANDLE handle) const;
  // Removes the handle; returns false when it names nothing.
  bool Remove(HANDLE handle);

  template <class T>
  std::shared_ptr<T> FindAs(HANDLE handle) const {
    return std::dynamic_pointer_cast<T>(Find(handle));
  }

 private:
  HandleTable() = default;
  struct State;
  State& state() const;
};

}  // namespace platform::detail
