// The registry: one SQLite database in the device root, shared by every
// process. Key and value names compare without regard to case and keep the
// case they were created with. Every write is durable when the call returns,
// or, in a batch (below), when the batch ends.
#pragma once

#include "platform/types.h"
#include "platform/kernel.h"

using REGSAM = DWORD;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000003u)))

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7
#define REG_QWORD 11

// The registry database file is damaged (or not a registry database).
#ifndef ERROR_BADDB
#define ERROR_BADDB 1009L
#endif

// All functions return an error code (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND,
// ERROR_MORE_DATA, ERROR_INVALID_HANDLE, ERROR_NO_MORE_ITEMS, ERROR_KEY_DELETED
// for a handle whose key was deleted, ERROR_BADDB for a damaged database,
// ERROR_ACCESS_DENIED for one that cannot be written, ERROR_DISK_FULL,
// ERROR_SHARING_VIOLATION when another program held it past the wait...).
// The database is "<device root>/registry.db"; each write is one transaction,
// on disk when the call returns (outside a batch). Subkey paths are separated by '\'.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR className, DWORD options,
                     REGSAM access, LPSECURITY_ATTRIBUTES attributes, PHKEY result,
                     LPDWORD disposition);
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCloseKey(HKEY key);
// REG_SZ sizes are in bytes and include the terminating NUL. With data null
// only the size (and type) is reported; a buffer too small gives
// ERROR_MORE_DATA and the size needed, and nothing is copied. A null or empty
// name is the key's default value.
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataBytes);
// Strings (REG_SZ, REG_EXPAND_SZ) are stored with their terminating NUL, and
// REG_MULTI_SZ with its final empty string, also when the caller's size left
// them out. Other types are stored as the bytes given.
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataBytes);
LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Deletes the key and everything below it.
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
// Values come in the order they were first written; subkeys sorted by name
// without regard to case. Names are counted in characters without the NUL
// on return, with it on entry.
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameChars,
                   LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataBytes);
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD reserved,
                   LPWSTR className, LPDWORD classChars, FILETIME* lastWriteTime);
// Writes are durable already; only checks the handle.
LONG RegFlushKey(HKEY key);

namespace platform {

// A run of writes as one transaction: the registry calls of this thread
// between the two join it, and are on disk when EndRegistryBatch returns
// ERROR_SUCCESS; a crash before that keeps none of them. Until then other
// threads' registry calls wait, and other processes' writes too. Batches
// nest (the outermost end commits); a failed end kept none of the writes.
// Both on the same thread; use RegistryBatch.
LONG BeginRegistryBatch();
LONG EndRegistryBatch();
// Ends it as EndRegistryBatch does, but the outermost end's commit is made
// on a thread of its own: this returns before the writes are on disk, and
// every later registry call of the process waits for the commit first.
// ERROR_SUCCESS when it was handed over: then `committed`, when given, is
// told on the commit's thread what the commit met, as EndRegistryBatch
// would have returned it (an error: none of the writes was kept), and
// must not call the registry. Otherwise what ending it at once met.
using RegistryCommitted = void (*)(LONG result);
LONG EndRegistryBatchInBackground(RegistryCommitted committed = nullptr);

// Another program holding the registry is waited for up to 30 seconds, once
// for each hold: once a wait ran out, later calls only try briefly (failing
// as that wait did) until one gets through. The observer is told, on the
// thread of the call, when a wait has lasted long enough to be noticed
// (true) and when that call goes on (false); null for none.
using RegistryWaitObserver = void (*)(bool waiting);
void SetRegistryWaitObserver(RegistryWaitObserver observer);

// Makes the device root's database on a thread of its own when there is
// none and opens it there, so that the sync a new one waits for and the
// open overlap the program's start; the first registry call takes the
// connection. Once per program, before that call.
void PrepareRegistryInBackground();

// A batch for a scope; ended by End or on leaving the scope.
class RegistryBatch {
 public:
  RegistryBatch() : begun_(BeginRegistryBatch() == ERROR_SUCCESS) {}
  ~RegistryBatch() { End(); }
  RegistryBatch(const RegistryBatch&) = delete;
  RegistryBatch& operator=(const RegistryBatch&) = delete;
  // ERROR_SUCCESS when the writes are on disk (each on its own when the
  // batch could not begin).
  LONG End() {
    if (!begun_) return ERROR_SUCCESS;
    begun_ = false;
    return EndRegistryBatch();
  }
  // Its commit made in the background (EndRegistryBatchInBackground).
  LONG EndInBackground(RegistryCommitted committed = nullptr) {
    if (!begun_) return ERROR_SUCCESS;
    begun_ = false;
    return EndRegistryBatchInBackground(committed);
  }

 private:
  bool begun_;
};

}  // namespace platform
