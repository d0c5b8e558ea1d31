/*
 * Keeps one process-wide table from handle to object, where a handle is the object's own address.
 * One mutex guards lookup, insertion and removal. Find hands out a shared reference, so a call
 * still running keeps its object alive after Close has taken it out of the table and called Abort
 * on it.
 */
#include "InternetHandles.h"

#include <mutex>
#include <unordered_map>

#include "platform/kernel.h"

namespace platform::inet {
namespace {

std::mutex& HandlesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_map<void*, std::shared_ptr<InternetObject>>& Objects() {
  static std::unordered_map<void*, std::shared_ptr<InternetObject>> objects;
  return objects;
}

}  // namespace

InternetHandles& InternetHandles::Instance() {
  static InternetHandles handles;
  return handles;
}

HINTERNET InternetHandles::Add(std::unique_ptr<InternetObject> object) {
  std::lock_guard lock(HandlesMutex());
  // Taken before the move below empties the pointer.
  void* handle = object.get();
  Objects()[handle] = std::move(object);
  return handle;
}

std::shared_ptr<InternetObject> InternetHandles::Find(HINTERNET handle) {
  std::lock_guard lock(HandlesMutex());
  auto found = Objects().find(handle);
  if (found == Objects().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found->second;
}

bool InternetHandles::Close(HINTERNET handle) {
  std::shared_ptr<InternetObject> closed;
  {
    std::lock_guard lock(HandlesMutex());
    auto found = Objects().find(handle);
    if (found == Objects().end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    closed = std::move(found->second);
    Objects().erase(found);
  }
  // Called after the lock is released, so that Abort doesn't hold up lookups of other handles.
  closed->Abort();
  return true;  // the object goes here, or when the call that holds it returns
}

}  // namespace platform::inet
