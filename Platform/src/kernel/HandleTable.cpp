/*
 * Maps handle values to shared objects behind one mutex. Find hands out a reference of its own, so
 * an object in use outlives the removal of its handle.
 */
#include "HandleTable.h"

#include <mutex>
#include <unordered_map>

namespace platform::detail {

struct HandleTable::State {
  mutable std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
  // Handles are multiples of 4 starting high enough never to look like a
  // small integer or a pseudo-handle.
  std::uintptr_t next = 0x10000;
};

HandleTable& HandleTable::Instance() {
  static HandleTable table;
  return table;
}

HandleTable::State& HandleTable::state() const {
  static State s;
  return s;
}

HANDLE HandleTable::Add(std::shared_ptr<KernelObject> object) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Values go up by 4 (0x10000, 0x10004, ...) and Remove does not give them back, so a stale
  // handle finds nothing instead of a newer object.
  std::uintptr_t value = s.next;
  s.next += 4;
  s.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> HandleTable::Find(HANDLE handle) const {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == s.objects.end() ? nullptr : it->second;
}

bool HandleTable::Remove(HANDLE handle) {
  // Declared before the lock and so destroyed after the unlock: an object whose destructor uses
  // the table would otherwise block on the mutex.
  std::shared_ptr<KernelObject> removed;  // destroyed outside the lock
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == s.objects.end()) return false;
  removed = std::move(it->second);
  s.objects.erase(it);
  return true;
}

}  // namespace platform::detail
