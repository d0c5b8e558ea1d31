/*
 * Loads libcurl at run time and hands out its entry points through one object per library name.
 * Process looks the current name up in a map under a lock, and on a miss Open loads the library,
 * resolves each function and runs the global set-up with allocators that wipe memory. Only a
 * library that passes all three steps is published, so callers may use its function pointers
 * without checking them.
 */
#include "CurlLibrary.h"

#include <dlfcn.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/inet.h"
#include "platform/kernel.h"

namespace platform::inet {
namespace {

// libcurl's buffers hold the requests and so their passwords: each block
// is cleared before it goes back to the heap, and realloc always moves.
void WipingFree(void* block) {
  if (block == nullptr) return;
  volatile unsigned char* byte = static_cast<volatile unsigned char*>(block);
  // The usable size can exceed the size asked for, so the slack is cleared too. The volatile
  // pointer keeps the compiler from dropping writes to memory that is about to be freed.
  for (std::size_t n = malloc_usable_size(block); n > 0; --n) *byte++ = 0;
  std::free(block);
}

// The C library's realloc could move a block and free the old one uncleared, so the move is done
// by hand.
void* WipingRealloc(void* block, std::size_t size) {
  if (block == nullptr) return std::malloc(size);
  // A size of 0 still allocates one byte, so null means failure alone; the old block is then left
  // intact, as realloc promises.
  void* moved = std::malloc(size != 0 ? size : 1);
  if (moved == nullptr) return nullptr;
  // Growing 24 usable bytes to 100 copies 24; shrinking them to 8 copies 8.
  std::memcpy(moved, block, std::min(malloc_usable_size(block), size));
  WipingFree(block);
  return moved;
}

char* WipingStrdup(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(std::malloc(size));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

void* Malloc(std::size_t size) { return std::malloc(size); }
void* Calloc(std::size_t count, std::size_t size) { return std::calloc(count, size); }

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

// Which library the process uses, and those it opened; never freed, so that
// a transfer still running at exit keeps its entry points.
struct ProcessState {
  // Guards both the name and the map.
  std::mutex mutex;
  std::string soname = KORAVEL_CURL_SONAME;
  std::map<std::string, const CurlLibrary*> opened;
};

ProcessState& State() {
  // Allocated and never deleted, so no destructor runs at exit.
  static ProcessState& state = *new ProcessState;
  return state;
}

}  // namespace

const CurlLibrary* CurlLibrary::Process(DWORD& error) {
  ProcessState& state = State();
  // Held while the library is opened, so two threads making the first call cannot both set it up.
  std::lock_guard lock(state.mutex);
  // A reference into the map: a successful open is stored through it, while a failed one leaves
  // null. `error` is written only on failure.
  const CurlLibrary*& library = state.opened[state.soname];
  if (library == nullptr) library = Open(state.soname, error);
  return library;
}

void CurlLibrary::UseInstead(const std::string& soname) {
  ProcessState& state = State();
  std::lock_guard lock(state.mutex);
  // Libraries already opened stay in the map, so switching back reuses them without a second
  // set-up.
  state.soname = soname.empty() ? KORAVEL_CURL_SONAME : soname;
}

CurlLibrary* CurlLibrary::Open(const std::string& soname, DWORD& error) {
  // RTLD_NOW makes unresolved symbols fail here and not in the middle of a transfer. RTLD_LOCAL
  // keeps libcurl's symbols out of the global scope, so lookups need this handle.
  void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  auto* library = new CurlLibrary;
  library->handle_ = handle;
  // Nothing in the library has been called through these pointers yet, so it can still be closed
  // on failure.
  if (!library->ResolveEntryPoints(handle)) {
    delete library;
    dlclose(handle);
    error = ERROR_PROC_NOT_FOUND;
    return nullptr;
  }
  // Must precede every other libcurl call, as it installs the allocators that later buffers come
  // from.
  if (library->global_init_mem(CURL_GLOBAL_DEFAULT, &Malloc, &WipingFree, &WipingRealloc, &WipingStrdup,
                               &Calloc) != CURLE_OK) {
    delete library;  // the handle stays: its set-up may have begun
    error = ERROR_NOT_ENOUGH_MEMORY;
    return nullptr;
  }
  return library;
}

bool CurlLibrary::ResolveEntryPoints(void* handle) {
  // The chain stops at the first missing name, which rejects the whole library.
  return Resolve(handle, "curl_global_init_mem", global_init_mem) &&
         Resolve(handle, "curl_easy_init", easy_init) && Resolve(handle, "curl_easy_setopt", easy_setopt) &&
         Resolve(handle, "curl_easy_getinfo", easy_getinfo) && Resolve(handle, "curl_easy_pause", easy_pause) &&
         Resolve(handle, "curl_easy_cleanup", easy_cleanup) && Resolve(handle, "curl_multi_init", multi_init) &&
         Resolve(handle, "curl_multi_add_handle", multi_add_handle) &&
         Resolve(handle, "curl_multi_remove_handle", multi_remove_handle) &&
         Resolve(handle, "curl_multi_perform", multi_perform) &&
         Resolve(handle, "curl_multi_info_read", multi_info_read) &&
         Resolve(handle, "curl_multi_poll", multi_poll) && Resolve(handle, "curl_multi_wakeup", multi_wakeup) &&
         Resolve(handle, "curl_multi_cleanup", multi_cleanup) &&
         Resolve(handle, "curl_slist_append", slist_append) &&
         Resolve(handle, "curl_slist_free_all", slist_free_all) &&
         Resolve(handle, "curl_version_info", version_info);
}

// A lookup by handle searches the library and then its dependencies, which is how symbols of the
// TLS library are found.
void* CurlLibrary::Symbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace platform::inet
