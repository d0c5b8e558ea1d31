// CreateMutexW, OpenMutexW and ReleaseMutex.
#include "MutexObject.h"
#include "NamedObjectStore.h"
#include "platform/kernel.h"

namespace {

using platform::detail::HandleTable;
using platform::detail::MutexObject;
using platform::detail::MutexState;
using platform::detail::NamedKind;
using platform::detail::NamedObjectStore;

// A null store returns at once, because ForCurrentRoot has already set the last error. The slot is
// handed to the mutex object as its owner, which keeps the file mapping alive for as long as the
// object uses the state inside it.
HANDLE CreateNamedMutex(bool initialOwner, const std::u16string& name) {
  NamedObjectStore* store = NamedObjectStore::ForCurrentRoot();
  if (store == nullptr) return nullptr;
  bool existed = false;
  DWORD error = ERROR_SUCCESS;
  auto slot = store->Open(
      name, NamedKind::Mutex,
      [&](void* state) {
        // Taken while still under the creation lock: nobody can get in first.
        auto& mutex = *static_cast<MutexState*>(state);
        // Open runs this callback only for a new slot. With initialOwner the calling thread leaves
        // it owning the mutex.
        return MutexObject::InitState(mutex, true) && (!initialOwner || MutexObject::TryLock(mutex));
      },
      existed, error);
  if (!slot) {
    SetLastError(error);
    return nullptr;
  }
  auto mutex = std::make_shared<MutexObject>(static_cast<MutexState*>(slot->state()), store->hub(), slot);
  // Opening an existing mutex never takes it, whatever initialOwner says.
  HANDLE handle = HandleTable::Instance().Add(mutex);
  // Set last, so that no earlier step can overwrite it. An existing name still yields a valid
  // handle; only the error code tells the caller that the mutex was not new.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

HANDLE OpenNamedMutex(const std::u16string& name) {
  NamedObjectStore* store = NamedObjectStore::ForCurrentRoot();
  if (store == nullptr) return nullptr;
  bool existed = false;
  DWORD error = ERROR_SUCCESS;
  // The null callback means open only: a name nobody holds gives ERROR_FILE_NOT_FOUND instead of a
  // new slot.
  auto slot = store->Open(name, NamedKind::Mutex, nullptr, existed, error);
  if (!slot) {
    SetLastError(error);
    return nullptr;
  }
  auto mutex = std::make_shared<MutexObject>(static_cast<MutexState*>(slot->state()), store->hub(), slot);
  HANDLE handle = HandleTable::Instance().Add(mutex);
  SetLastError(ERROR_SUCCESS);
  return handle;
}

}  // namespace

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name) {
  if (name == nullptr || name[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return OpenNamedMutex(name);
}

// An empty name counts as no name and gives a local mutex.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
  if (name != nullptr && name[0] != 0) return CreateNamedMutex(initialOwner != FALSE, name);
  auto mutex = std::make_shared<MutexObject>();
  // Taken before the handle exists, so no other thread can be first.
  if (initialOwner) mutex->TryAcquire(0);
  HANDLE handle = HandleTable::Instance().Add(mutex);
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL ReleaseMutex(HANDLE handle) {
  // The lookup is by type, so the handle of an event, for example, is reported as invalid rather
  // than as not owned.
  auto mutex = HandleTable::Instance().FindAs<MutexObject>(handle);
  if (!mutex) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!mutex->Release()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}
