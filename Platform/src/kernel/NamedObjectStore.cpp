/*
 * Keeps named kernel objects in small files under the device root's "run" folder, mapped by each
 * process that uses them. A shared flock on a slot file marks its name as in use, and the kernel
 * drops that lock when the last descriptor closes, even after a crash. ForCurrentRoot supplies the
 * store and its shared wait hub; Open finds or creates a slot under a creation lock common to all
 * processes; the NamedSlot then holds the descriptor and mapping until it is destroyed.
 */
#include "NamedObjectStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "MutexObject.h"
#include "platform/kernel.h"

namespace platform::detail {
namespace {

constexpr std::uint32_t kSlotMagic = 0x4B4F424Au;  // "KOBJ"
constexpr size_t kSlotSize = 4096;
// The object's state starts at this offset in the mapping, after the header of 16 bytes plus two
// per name character. Processes that share a folder must agree on it.
constexpr size_t kStateOffset = 1024;
constexpr size_t kMaxNameChars = MAX_PATH;
// Limits how many slots one hash can have, and so how many live names with the same hash can exist
// together.
constexpr int kMaxProbes = 8;

struct SlotHeader {
  std::uint32_t magic;
  std::uint32_t kind;
  std::uint32_t nameLength;
  std::uint32_t reserved;
  char16_t name[kMaxNameChars];
};
static_assert(sizeof(SlotHeader) <= kStateOffset);

// Mixes in the low byte of each unit, then the high byte. The result becomes part of a file name,
// so each process must compute the same value. Names with equal hashes are told apart by
// NameMatches. Case matters in both.
std::uint64_t HashName(const std::u16string& name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char16_t unit : name) {
    for (int shift = 0; shift < 16; shift += 8) {
      hash ^= static_cast<std::uint8_t>(unit >> shift);
      hash *= 0x100000001b3ull;
    }
  }
  return hash;
}

// An open file descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Gives up ownership, so the destructor leaves the descriptor, and the flock tied to it, alone.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

void* MapFile(int fd) {
  void* mapping = mmap(nullptr, kSlotSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return mapping == MAP_FAILED ? nullptr : mapping;
}

// Reserves the slot's blocks: a sparse file would fault with SIGBUS at the
// first write to its mapping once the file system is full. Sets errno.
bool EnsureSize(int fd) {
  const int error = posix_fallocate(fd, 0, kSlotSize);
  if (error == 0) return true;
  errno = error;
  return false;
}

// Reads errno, so it must be called before anything else can change it.
DWORD SpaceOrAccessError() { return errno == ENOSPC || errno == EDQUOT ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED; }

bool NameMatches(const SlotHeader& header, const std::u16string& name) {
  return header.magic == kSlotMagic && header.nameLength == name.size() &&
         std::memcmp(header.name, name.data(), name.size() * sizeof(char16_t)) == 0;
}

// Makes one level only, which is why the root is made before its "run" folder. A path that already
// exists counts as success.
bool MakeFolder(const std::string& path) {
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

// Takes over both the descriptor and the mapping; the descriptor must already carry the shared
// lock.
NamedSlot::NamedSlot(int fd, void* mapping, NamedKind kind) : fd_(fd), mapping_(mapping), kind_(kind) {}

NamedSlot::~NamedSlot() {
  // A mutex still owned here keeps its name and mapping until the process
  // ends: the owner's robust list points into the mapping.
  if (kind_ == NamedKind::Mutex && MutexObject::OwnedInThisProcess(*static_cast<MutexState*>(state())))
    return;
  munmap(mapping_, kSlotSize);
  close(fd_);  // drops this process's hold on the name
}

void* NamedSlot::state() const { return static_cast<char*>(mapping_) + kStateOffset; }

NamedObjectStore* NamedObjectStore::ForCurrentRoot() {
  static std::mutex mutex;
  static auto* stores = new std::map<std::string, NamedObjectStore*>;  // live for ever
  static auto* retired = new std::vector<NamedObjectStore*>;
  const std::string root = platform::DeviceRoot();
  std::lock_guard lock(mutex);
  auto it = stores->find(root);
  // A store is reused only while its hub file is still the one on disk. If the folder was deleted
  // or replaced, other processes would meet at a different file, so a new store is made.
  if (it != stores->end() && it->second->StillInPlace()) return it->second;
  // A store that is no longer in place stays allocated: its hub may still
  // be registered and waited on.
  if (it != stores->end()) retired->push_back(it->second);
  const std::string runFolder = root + "/run";
  if (root.empty() || !MakeFolder(root) || !MakeFolder(runFolder)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  auto* store = new NamedObjectStore(runFolder);
  if (!store->MapHub()) {
    // Read before the delete, which could change errno.
    const DWORD error = SpaceOrAccessError();
    delete store;
    SetLastError(error);
    return nullptr;
  }
  WaitHub::RegisterShared(store->hub_.get());
  (*stores)[root] = store;
  return store;
}

NamedObjectStore::NamedObjectStore(std::string runFolder) : runFolder_(std::move(runFolder)) {}

bool NamedObjectStore::MapHub() {
  const std::string path = runFolder_ + "/kobj-hub";
  Fd fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  // Newly allocated bytes read as zero, and existing contents are left as they are, so joining a
  // hub in use does not disturb it.
  if (fd.get() < 0 || !EnsureSize(fd.get())) return false;
  struct stat info {};
  if (fstat(fd.get(), &info) != 0) return false;
  // Device and inode identify this very file, so StillInPlace can detect another one under the
  // same path.
  hubDevice_ = info.st_dev;
  hubInode_ = info.st_ino;
  void* mapping = MapFile(fd.get());
  if (mapping == nullptr) return false;
  hub_ = std::make_unique<WaitHub>(static_cast<std::atomic<std::uint32_t>*>(mapping), true);
  return true;  // the mapping stays for the life of the process
}

bool NamedObjectStore::StillInPlace() const {
  struct stat info {};
  return stat((runFolder_ + "/kobj-hub").c_str(), &info) == 0 && info.st_dev == hubDevice_ &&
         info.st_ino == hubInode_;
}

// Hash 0x1f with probe 2 gives "/kobj-000000000000001f-2" in the run folder.
std::string NamedObjectStore::SlotPath(std::uint64_t hash, int probe) const {
  char file[64];
  std::snprintf(file, sizeof file, "/kobj-%016llx-%d", static_cast<unsigned long long>(hash), probe);
  return runFolder_ + file;
}

// Returns the slot for `name`, with `existed` telling whether it was already in use. `error` is
// meaningful only when the result is null. A null `initState` forbids creation. One name has one
// kind: asking for another gives ERROR_INVALID_HANDLE.
std::shared_ptr<NamedSlot> NamedObjectStore::Open(const std::u16string& name, NamedKind kind,
                                                  const std::function<bool(void*)>& initState,
                                                  bool& existed, DWORD& error) {
  existed = false;
  if (name.size() > kMaxNameChars) {
    error = ERROR_INVALID_NAME;
    return nullptr;
  }
  std::lock_guard lock(mutex_);
  if (auto it = open_.find(name); it != open_.end()) {
    // The table holds weak references, so it does not keep a slot alive. An expired entry is
    // dropped and the files are searched.
    if (auto slot = it->second.lock()) {
      if (slot->kind() != kind) {
        error = ERROR_INVALID_HANDLE;
        return nullptr;
      }
      existed = true;
      return slot;
    }
    open_.erase(it);
  }

  // The default for the failures below that set no error of their own.
  error = ERROR_ACCESS_DENIED;
  // Serialises search and creation between processes; mutex_ does so only for the threads of this
  // one. Closing the descriptor on any return releases the lock.
  Fd creationLock(open((runFolder_ + "/kobj-create.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (creationLock.get() < 0 || flock(creationLock.get(), LOCK_EX) != 0) return nullptr;

  const std::uint64_t hash = HashName(name);
  int freeProbe = -1;
  for (int probe = 0; probe < kMaxProbes; ++probe) {
    Fd fd(open(SlotPath(hash, probe).c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0) {
      if (freeProbe < 0) freeProbe = probe;
      break;  // slot files are made in probe order and never removed
    }
    // An flock belongs to the open file description, so this fresh open conflicts even with a slot
    // held by this same process. Success therefore means that no one holds the slot, and the trial
    // lock goes when `fd` closes.
    if (flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
      if (freeProbe < 0) freeProbe = probe;  // nobody holds it: free to reuse
      // A free slot does not end the search. If probe 0 holds another name, 1 is free and 2 holds
      // the wanted name, freeProbe becomes 1 but the object is found at 2.
      continue;
    }
    if (!EnsureSize(fd.get())) {
      error = SpaceOrAccessError();
      return nullptr;
    }
    void* mapping = MapFile(fd.get());
    if (mapping == nullptr) return nullptr;
    const auto* header = static_cast<const SlotHeader*>(mapping);
    if (!NameMatches(*header, name)) {
      munmap(mapping, kSlotSize);
      continue;
    }
    if (header->kind != static_cast<std::uint32_t>(kind)) {
      munmap(mapping, kSlotSize);
      error = ERROR_INVALID_HANDLE;
      return nullptr;
    }
    // Joins the holders. Should the last of them leave just before, the state stays intact, since
    // reusing a slot needs the creation lock held here.
    if (flock(fd.get(), LOCK_SH) != 0) {
      munmap(mapping, kSlotSize);
      return nullptr;
    }
    auto slot = std::make_shared<NamedSlot>(fd.release(), mapping, kind);
    open_[name] = slot;
    existed = true;
    return slot;
  }
  if (!initState) {
    error = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  // All the probes are held by other names with the same hash.
  if (freeProbe < 0) {
    error = ERROR_NOT_ENOUGH_MEMORY;
    return nullptr;
  }

  Fd fd(open(SlotPath(hash, freeProbe).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (fd.get() < 0 || flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return nullptr;
  if (!EnsureSize(fd.get())) {
    error = SpaceOrAccessError();
    return nullptr;
  }
  void* mapping = MapFile(fd.get());
  if (mapping == nullptr) return nullptr;
  auto* header = static_cast<SlotHeader*>(mapping);
  // Wipes the previous user's header as well, so a failing initState leaves no valid magic behind.
  std::memset(mapping, 0, kSlotSize);
  if (!initState(static_cast<char*>(mapping) + kStateOffset)) {
    munmap(mapping, kSlotSize);
    return nullptr;
  }
  header->kind = static_cast<std::uint32_t>(kind);
  header->nameLength = static_cast<std::uint32_t>(name.size());
  std::memcpy(header->name, name.data(), name.size() * sizeof(char16_t));
  // Written last, once the name, kind and state are complete, because NameMatches accepts a header
  // only with this value.
  header->magic = kSlotMagic;
  // Still under the creation lock, so no one sees the name free meanwhile.
  if (flock(fd.get(), LOCK_SH) != 0) {
    munmap(mapping, kSlotSize);
    return nullptr;
  }
  // The descriptor moves into the slot; closing it here would drop the shared lock and make the
  // name look free.
  auto slot = std::make_shared<NamedSlot>(fd.release(), mapping, kind);
  open_[name] = slot;
  return slot;
}

}  // namespace platform::detail
