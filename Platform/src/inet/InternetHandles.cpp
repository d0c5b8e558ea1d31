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

std::unordered_map<void*, std::unique_ptr<InternetObject>>& Objects() {
  static std::unordered_map<void*, std::unique_ptr<InternetObject>> objects;
  return objects;
}

}  // namespace

InternetHandles& InternetHandles::Instance() {
  static InternetHandles handles;
  return handles;
}

HINTERNET InternetHandles::Add(std::unique_ptr<InternetObject> object) {
  std::lock_guard lock(HandlesMutex());
  void* handle = object.get();
  Objects()[handle] = std::move(object);
  return handle;
}

InternetObject* InternetHandles::Find(HINTERNET handle) {
  std::lock_guard lock(HandlesMutex());
  auto found = Objects().find(handle);
  if (found == Objects().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found->second.get();
}

bool InternetHandles::Close(HINTERNET handle) {
  std::unique_ptr<InternetObject> closed;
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
  return true;  // the transfer, if any, ends with the object here
}

}  // namespace platform::inet
