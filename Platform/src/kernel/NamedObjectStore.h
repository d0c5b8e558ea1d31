// Named mutexes and events shared by every process of one device root.
//
// Each name has a small file in "<root>/run/" (file name from a hash of the
// name, never the name itself) holding the name and the object's state,
// mapped into every process that has a handle to it. A process holding a
// handle keeps a shared flock on the file, so the name exists exactly while
// some live process has a handle; the kernel drops the locks of a killed
// process. Creation and existence tests are serialised by an exclusive
// flock on one creation lock file. State changes wake the waiters through
// one shared change counter per device root.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "WaitHub.h"
#include "platform/types.h"

namespace platform::detail {

enum class NamedKind : std::uint32_t { Mutex = 1, Event = 2 };

// One process's mapping of one named object's file.
class NamedSlot {
 public:
  NamedSlot(int fd, void* mapping, NamedKind kind);
  ~NamedSlot();
  NamedSlot(const NamedSlot&) = delete;
  NamedSlot& operator=(const NamedSlot&) = delete;

  NamedKind kind() const { return kind_; }
  // Where the object's own state (EventState, MutexState) lives.
  void* state() const;

 private:
  int fd_;
  void* mapping_;
  NamedKind kind_;
};

class NamedObjectStore {
 public:
  // The store of the current device root; null (with the last error set)
  // when its run folder cannot be used.
  static NamedObjectStore* ForCurrentRoot();

  // Opens the object `name` of `kind`, creating it when no process has it;
  // `initState` prepares the state of a new one. An empty `initState` only
  // opens: null and ERROR_FILE_NOT_FOUND when no process has the name.
  // `existed` tells whether it was there. Null with `error` set when the
  // name is taken by the other kind or the files cannot be used.
  std::shared_ptr<NamedSlot> Open(const std::u16string& name, NamedKind kind,
                                  const std::function<bool(void* state)>& initState, bool& existed,
                                  DWORD& error);

  WaitHub& hub() { return *hub_; }

 private:
  explicit NamedObjectStore(std::string runFolder);
  bool MapHub();
  // False once the run folder was removed (a test's root went away and its
  // path was used again): the store then starts over.
  bool StillInPlace() const;
  std::string SlotPath(std::uint64_t hash, int probe) const;

  std::string runFolder_;
  std::unique_ptr<WaitHub> hub_;
  std::uint64_t hubDevice_ = 0;
  std::uint64_t hubInode_ = 0;
  std::mutex mutex_;
  std::map<std::u16string, std::weak_ptr<NamedSlot>> open_;
};

}  // namespace platform::detail
