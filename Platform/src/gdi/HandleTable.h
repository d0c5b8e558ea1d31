// Objects behind handles: numbers 4 apart from a first value, each kept
// until it is removed. Safe to use from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::gdi {

template <class Object>
class HandleTable {
 public:
  explicit HandleTable(std::uintptr_t first) : next_(first) {}

  std::uintptr_t add(std::shared_ptr<Object> object) {
    std::lock_guard lock(mutex_);
    std::uintptr_t value = next_;
    next_ += 4;
    objects_.emplace(value, std::move(object));
    return value;
  }

  std::shared_ptr<Object> find(std::uintptr_t handle) {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second;
  }

  // False for an unknown handle; an object that keep(object) holds on to
  // stays in the table.
  template <class Keep>
  bool remove(std::uintptr_t handle, Keep keep) {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(handle);
    if (it == objects_.end()) return false;
    if (!keep(*it->second)) objects_.erase(it);
    return true;
  }

  bool remove(std::uintptr_t handle) {
    return remove(handle, [](const Object&) { return false; });
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> objects_;
  std::uintptr_t next_;
};

}  // namespace platform::gdi
