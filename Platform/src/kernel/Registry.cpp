// The registry functions over RegistryStore: key handles, argument checks
// and the buffer rules of the callers.

#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "DeviceRoot.h"
#include "RegistryStore.h"
#include "platform/kernel.h"
#include "platform/registry.h"

using platform::detail::RegistryStore;
using KeyId = RegistryStore::KeyId;

namespace {

constexpr size_t kMaxKeyNameChars = 255;
constexpr size_t kMaxValueNameChars = 16383;

// The process's connection to the registry of the current device root and
// its open key handles.
struct Registry {
  // Recursive: a batch holds it from its start to its end.
  std::recursive_mutex mutex;
  // Open batches of the thread that holds the mutex, and the generation of
  // the store they write to.
  unsigned batchDepth = 0;
  unsigned batchGeneration = 0;
  std::unique_ptr<RegistryStore> store;
  unsigned generation = 0;
  struct OpenKey {
    KeyId id;
    unsigned generation;
  };
  std::unordered_map<std::uintptr_t, OpenKey> handles;
  std::uintptr_t nextHandle = 0x40000;
  // A batch's commit made in the background; the store is its alone until
  // it is joined.
  std::thread commit;

  ~Registry() { WaitForCommit(); }
  void WaitForCommit() {
    if (commit.joinable()) commit.join();
  }
};

Registry& Instance() {
  static Registry registry;
  return registry;
}

// Opens the database of the current root on first use and after the root
// changed. Called with the mutex held.
DWORD Connect(Registry& registry) {
  registry.WaitForCommit();
  unsigned generation = platform::detail::DeviceRootGeneration();
  if (registry.store && registry.generation == generation) return ERROR_SUCCESS;
  registry.store.reset();
  registry.handles.clear();
  registry.generation = generation;
  const std::string file = platform::DeviceRoot() + "/registry.db";
  // The database and its companions are never reached through a link.
  if (RegistryStore::ReachedThroughLink(file)) return ERROR_ACCESS_DENIED;
  auto store = std::make_unique<RegistryStore>(file, RegistryStore::ConnectionWaitMs());
  if (DWORD error = store->Open()) return error;  // tried again on the next call
  registry.store = std::move(store);
  return ERROR_SUCCESS;
}

bool PredefinedKey(HKEY key, KeyId& id) {
  switch (reinterpret_cast<std::uintptr_t>(key)) {
    case 0x80000000u: id = RegistryStore::kClassesRoot; return true;
    case 0x80000001u: id = RegistryStore::kCurrentUser; return true;
    case 0x80000002u: id = RegistryStore::kLocalMachine; return true;
    case 0x80000003u: id = RegistryStore::kUsers; return true;
    default: return false;
  }
}

DWORD KeyOf(Registry& registry, HKEY key, KeyId& id) {
  if (PredefinedKey(key, id)) return ERROR_SUCCESS;
  auto found = registry.handles.find(reinterpret_cast<std::uintptr_t>(key));
  if (found == registry.handles.end() || found->second.generation != registry.generation)
    return ERROR_INVALID_HANDLE;
  id = found->second.id;
  return ERROR_SUCCESS;
}

HKEY AddHandle(Registry& registry, KeyId id) {
  std::uintptr_t value = registry.nextHandle;
  registry.nextHandle += 4;
  registry.handles.emplace(value, Registry::OpenKey{id, registry.generation});
  return reinterpret_cast<HKEY>(value);
}

// Splits "A\B\C" into its names; empty components are ignored.
DWORD SplitKeyPath(LPCWSTR subKey, std::vector<std::u16string>& names) {
  if (!subKey) return ERROR_SUCCESS;
  std::u16string_view path(subKey);
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) {
      if (end - start > kMaxKeyNameChars) return ERROR_INVALID_PARAMETER;
      names.emplace_back(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return ERROR_SUCCESS;
}

std::u16string_view ValueName(LPCWSTR name) { return name ? std::u16string_view(name) : std::u16string_view(); }

// Strings are kept with their terminating NUL (and a REG_MULTI_SZ with its
// final empty string) so that readers always get terminated text.
std::string StoredData(DWORD type, const BYTE* data, DWORD bytes) {
  std::string stored(reinterpret_cast<const char*>(data), data ? bytes : 0);
  if (stored.size() % 2 != 0) return stored;
  auto unitAt = [&](size_t fromEnd) {
    size_t i = stored.size() - 2 * fromEnd;
    return static_cast<unsigned char>(stored[i]) | (static_cast<unsigned char>(stored[i + 1]) << 8);
  };
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    if (stored.empty() || unitAt(1) != 0) stored.append(2, '\0');
  } else if (type == REG_MULTI_SZ && !stored.empty()) {
    if (unitAt(1) != 0) stored.append(2, '\0');
    if (stored.size() < 4 || unitAt(2) != 0) stored.append(2, '\0');
  }
  return stored;
}

// Hands out stored data by the usual rules: size only for null data,
// ERROR_MORE_DATA without copying for a short buffer.
LONG CopyData(const std::string& stored, LPBYTE data, LPDWORD dataBytes) {
  if (data && !dataBytes) return ERROR_INVALID_PARAMETER;
  if (!dataBytes) return ERROR_SUCCESS;
  DWORD capacity = *dataBytes;
  *dataBytes = static_cast<DWORD>(stored.size());
  if (!data) return ERROR_SUCCESS;
  if (capacity < stored.size()) return ERROR_MORE_DATA;
  if (!stored.empty()) std::memcpy(data, stored.data(), stored.size());
  return ERROR_SUCCESS;
}

// Copies a name into a buffer of `*chars` characters (NUL included); on
// success *chars is the length without the NUL.
LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD chars) {
  if (!buffer || !chars) return ERROR_INVALID_PARAMETER;
  if (*chars < name.size() + 1) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(char16_t));
  *chars = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Runs action(registry, id) with the registry locked, its store connected and
// the key's id resolved; an error on the way is the result instead.
template <class Action>
LONG WithKey(HKEY key, Action&& action) {
  Registry& registry = Instance();
  std::lock_guard lock(registry.mutex);
  if (DWORD error = Connect(registry)) return static_cast<LONG>(error);
  KeyId id = 0;
  if (DWORD error = KeyOf(registry, key, id)) return static_cast<LONG>(error);
  return static_cast<LONG>(action(registry, id));
}

}  // namespace

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::vector<std::u16string> names;
  if (DWORD error = SplitKeyPath(subKey, names)) return static_cast<LONG>(error);
  return WithKey(key, [&](Registry& registry, KeyId base) -> DWORD {
    KeyId id = 0;
    bool created = false;
    if (DWORD error = registry.store->CreateKey(base, names, id, created)) return error;
    *result = AddHandle(registry, id);
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  });
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::vector<std::u16string> names;
  if (DWORD error = SplitKeyPath(subKey, names)) return static_cast<LONG>(error);
  return WithKey(key, [&](Registry& registry, KeyId base) -> DWORD {
    KeyId id = 0;
    DWORD error = registry.store->FindKey(base, names, id);
    if (error == ERROR_KEY_DELETED && !names.empty()) error = ERROR_FILE_NOT_FOUND;
    if (error) return error;
    *result = AddHandle(registry, id);
    return ERROR_SUCCESS;
  });
}

LONG RegCloseKey(HKEY key) {
  KeyId id = 0;
  if (PredefinedKey(key, id)) return ERROR_SUCCESS;
  Registry& registry = Instance();
  std::lock_guard lock(registry.mutex);
  return registry.handles.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataBytes) {
  if (data && !dataBytes) return ERROR_INVALID_PARAMETER;
  return WithKey(key, [&](Registry& registry, KeyId id) -> LONG {
    RegistryStore::Value value;
    if (DWORD error = registry.store->GetValue(id, ValueName(valueName), value)) return static_cast<LONG>(error);
    if (type) *type = value.type;
    return CopyData(value.data, data, dataBytes);
  });
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataBytes) {
  if (!data && dataBytes) return ERROR_INVALID_PARAMETER;
  if (ValueName(valueName).size() > kMaxValueNameChars) return ERROR_INVALID_PARAMETER;
  return WithKey(key, [&](Registry& registry, KeyId id) {
    return registry.store->SetValue(id, ValueName(valueName), type, StoredData(type, data, dataBytes));
  });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
  return WithKey(key, [&](Registry& registry, KeyId id) {
    return registry.store->DeleteValue(id, ValueName(valueName));
  });
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  std::vector<std::u16string> names;
  if (DWORD error = SplitKeyPath(subKey, names)) return static_cast<LONG>(error);
  return WithKey(key, [&](Registry& registry, KeyId base) -> DWORD {
    if (names.empty() && base <= RegistryStore::kUsers) return ERROR_ACCESS_DENIED;  // a predefined root
    KeyId id = 0;
    if (DWORD error = registry.store->FindKey(base, names, id)) return error;
    return registry.store->DeleteTree(id);
  });
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameChars, LPDWORD, LPDWORD type,
                   LPBYTE data, LPDWORD dataBytes) {
  if (!valueName || !valueNameChars || (data && !dataBytes)) return ERROR_INVALID_PARAMETER;
  return WithKey(key, [&](Registry& registry, KeyId id) -> LONG {
    RegistryStore::Value value;
    if (DWORD error = registry.store->ValueAt(id, index, value)) return static_cast<LONG>(error);
    if (LONG error = CopyName(value.name, valueName, valueNameChars)) return error;
    if (type) *type = value.type;
    return CopyData(value.data, data, dataBytes);
  });
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD, LPWSTR className,
                   LPDWORD classChars, FILETIME* lastWriteTime) {
  if (!name || !nameChars) return ERROR_INVALID_PARAMETER;
  return WithKey(key, [&](Registry& registry, KeyId id) -> LONG {
    std::u16string subkey;
    FILETIME written{};
    if (DWORD error = registry.store->SubkeyAt(id, index, subkey, written)) return static_cast<LONG>(error);
    if (LONG error = CopyName(subkey, name, nameChars)) return error;
    if (className && classChars && *classChars > 0) className[0] = 0;
    if (classChars) *classChars = 0;
    if (lastWriteTime) *lastWriteTime = written;
    return ERROR_SUCCESS;
  });
}

LONG RegFlushKey(HKEY key) {
  return WithKey(key, [](Registry& registry, KeyId id) { return registry.store->CheckKey(id); });
}

namespace platform {

LONG BeginRegistryBatch() {
  Registry& registry = Instance();
  std::unique_lock lock(registry.mutex);
  if (registry.batchDepth == 0) {
    if (DWORD error = Connect(registry)) return static_cast<LONG>(error);
    if (DWORD error = registry.store->BeginBatch()) return static_cast<LONG>(error);
    registry.batchGeneration = registry.generation;
  }
  ++registry.batchDepth;
  lock.release();  // held until the batch ends
  return ERROR_SUCCESS;
}

LONG EndRegistryBatch() {
  Registry& registry = Instance();
  std::unique_lock lock(registry.mutex);
  if (registry.batchDepth == 0) return ERROR_INVALID_FUNCTION;
  registry.mutex.unlock();  // the hold taken by BeginRegistryBatch
  if (--registry.batchDepth > 0) return ERROR_SUCCESS;
  // A store replaced since (the device root changed) lost the batch.
  if (!registry.store || registry.generation != registry.batchGeneration) return ERROR_CANTWRITE;
  return static_cast<LONG>(registry.store->EndBatch());
}

LONG EndRegistryBatchInBackground(RegistryCommitted committed) {
  Registry& registry = Instance();
  std::unique_lock lock(registry.mutex);
  if (registry.batchDepth == 0) return ERROR_INVALID_FUNCTION;
  if (registry.batchDepth > 1 || !registry.store || registry.generation != registry.batchGeneration) {
    lock.unlock();
    return EndRegistryBatch();
  }
  RegistryStore* store = registry.store.get();
  try {
    registry.commit = std::thread([store, committed] {
      const LONG result = static_cast<LONG>(store->EndBatch());
      if (committed) committed(result);
    });
  } catch (const std::system_error&) {
    lock.unlock();
    return EndRegistryBatch();
  }
  registry.batchDepth = 0;
  registry.mutex.unlock();  // the hold taken by BeginRegistryBatch
  return ERROR_SUCCESS;
}

}  // namespace platform
