// CreateEventW and the event functions.
#include "EventObject.h"
#include "NamedObjectStore.h"
#include "platform/kernel.h"

namespace {

using platform::detail::EventObject;
using platform::detail::EventState;
using platform::detail::HandleTable;
using platform::detail::NamedKind;
using platform::detail::NamedObjectStore;

// The event object works directly on the state in the store's slot, so handles made for the same
// name act on one event. Returns null if the store or the slot cannot be had.
HANDLE CreateNamedEvent(bool manualReset, bool initialState, const std::u16string& name) {
  NamedObjectStore* store = NamedObjectStore::ForCurrentRoot();
  if (store == nullptr) return nullptr;
  bool existed = false;
  DWORD error = ERROR_SUCCESS;
  auto slot = store->Open(
      name, NamedKind::Event,
      [&](void* state) {
        EventObject::InitState(*static_cast<EventState*>(state), manualReset, initialState);
        return true;
      },
      existed, error);
  if (!slot) {
    SetLastError(error);
    return nullptr;
  }
  auto* state = static_cast<EventState*>(slot->state());
  // The slot goes in as owner, which keeps the state's memory alive as long as the event object.
  HANDLE handle = HandleTable::Instance().Add(std::make_shared<EventObject>(state, store->hub(), slot));
  // Set last: an existing name still yields a handle, and the last error is how the caller learns
  // that the name was already there.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// A handle of another kind, such as a mutex, finds nothing either and gives the same error as an
// unknown one.
std::shared_ptr<EventObject> FindEvent(HANDLE handle) {
  auto event = HandleTable::Instance().FindAs<EventObject>(handle);
  if (!event) SetLastError(ERROR_INVALID_HANDLE);
  return event;
}

}  // namespace

// A null or empty name gives a local event; the security attributes are ignored.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  if (name != nullptr && name[0] != 0)
    return CreateNamedEvent(manualReset != FALSE, initialState != FALSE, name);
  HANDLE handle =
      HandleTable::Instance().Add(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

// SetEvent, ResetEvent and PulseEvent come through here, so they share the handle check and its
// error.
BOOL EventModify(HANDLE handle, DWORD function) {
  auto event = FindEvent(handle);
  if (!event) return FALSE;
  switch (function) {
    case EVENT_SET:
      event->Set();
      return TRUE;
    case EVENT_RESET:
      event->Reset();
      return TRUE;
    case EVENT_PULSE:
      event->Pulse();
      return TRUE;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

BOOL SetEvent(HANDLE handle) { return EventModify(handle, EVENT_SET); }
BOOL ResetEvent(HANDLE handle) { return EventModify(handle, EVENT_RESET); }
BOOL PulseEvent(HANDLE handle) { return EventModify(handle, EVENT_PULSE); }
