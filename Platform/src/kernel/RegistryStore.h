// The registry's storage: keys and values in one SQLite database that every
// process on the device root shares.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RegistryHold.h"
#include "platform/types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::detail {

class RegistryStore {
 public:
  using KeyId = std::int64_t;
  // The predefined roots have fixed ids.
  static constexpr KeyId kClassesRoot = 1;
  static constexpr KeyId kCurrentUser = 2;
  static constexpr KeyId kLocalMachine = 3;
  static constexpr KeyId kUsers = 4;

  struct Value {
    std::u16string name;
    DWORD type = 0;
    std::string data;
  };

  static constexpr int kBusyTimeoutMs = 30000;
  // What the registry's connections wait: kBusyTimeoutMs unless a test
  // set another (platform::test::SetRegistryWait).
  static int ConnectionWaitMs();
  // A wait this long is one the user notices: the wait observer hears of it.
  static constexpr std::chrono::milliseconds kNoticedWait{250};

  // Waits up to `busyTimeoutMs` for another connection that holds the
  // database, once for each hold (RegistryHold); `onWait` (tests) is called
  // with the limit each time a wait begins.
  explicit RegistryStore(std::string databaseFile, int busyTimeoutMs = kBusyTimeoutMs,
                         std::function<void(std::chrono::milliseconds)> onWait = {});
  ~RegistryStore();
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  // Opens or creates the database; ERROR_BADDB when the file is damaged.
  DWORD Open();
  // Puts a new database, schema and mode, at `file` whole when nothing is
  // there; true when this made it.
  static bool MakeWhole(const std::string& file);
  // Opens the database at `file` as Open does, when that needs no wait for
  // another connection and nothing is created; null when not (Open then
  // opens it). The connection is in WAL mode and syncs in full.
  static sqlite3* OpenPrepared(const std::string& file);
  // True when the database or one of its companions is a link.
  static bool ReachedThroughLink(const std::string& file);

  // Every function returns ERROR_SUCCESS or the error to report. A key that
  // no longer exists gives ERROR_KEY_DELETED.
  DWORD FindKey(KeyId base, const std::vector<std::u16string>& path, KeyId& key);
  DWORD CreateKey(KeyId base, const std::vector<std::u16string>& path, KeyId& key, bool& created);
  DWORD CheckKey(KeyId key);
  DWORD GetValue(KeyId key, std::u16string_view name, Value& value);
  DWORD SetValue(KeyId key, std::u16string_view name, DWORD type, std::string_view data);
  DWORD DeleteValue(KeyId key, std::u16string_view name);
  // Deletes the key and everything below it.
  DWORD DeleteTree(KeyId key);
  // Values in the order they were first written.
  DWORD ValueAt(KeyId key, DWORD index, Value& value);
  // Subkeys sorted by name without regard to case.
  DWORD SubkeyAt(KeyId key, DWORD index, std::u16string& name, FILETIME& lastWrite);

  // Between these every write joins one transaction, committed (on disk) by
  // EndBatch; a write that fails is undone alone. EndBatch fails when no
  // batch is open or the commit failed (then none of its writes is kept).
  DWORD BeginBatch();
  DWORD EndBatch();
  bool InBatch() const { return inBatch_; }

 private:
  static int OnBusy(void* store, int count);
  class Call;
  void BeginWait(std::chrono::steady_clock::time_point now);
  void NoticeLongWait(std::chrono::steady_clock::time_point now);
  DWORD SwitchToWal();
  // The steps of Open after the connection is made; a database this store
  // has just made whole has its schema and needs no check, a prepared
  // connection is in WAL mode already.
  DWORD SetUp(bool madeWhole, bool prepared);
  DWORD AddMissingSchema();
  void CreateOwnerOnly() const;
  DWORD CheckIntegrity();
  class Statement;
  sqlite3_stmt* Prepare(const char* sql);
  DWORD Exec(const char* sql);
  DWORD Step(const char* sql);
  // Commits the open transaction; rolled back when that fails.
  DWORD Commit();
  DWORD InWriteTransaction(const std::function<DWORD()>& body);
  DWORD InBatchSavepoint(const std::function<DWORD()>& body);
  DWORD FindChild(KeyId parent, std::u16string_view name, KeyId& child);
  // True while the batch's transaction holds the write lock.
  bool BatchHoldsLock() const;
  DWORD ErrorFor(int sqliteResult, DWORD otherwise) const;
  // Binds ?1 to the key and ?2 to the index and steps to the one row;
  // ERROR_NO_MORE_ITEMS past the last.
  DWORD StepToIndexedRow(sqlite3_stmt* statement, KeyId key, DWORD index) const;

  std::string file_;
  std::chrono::milliseconds busyTimeout_;
  std::function<void(std::chrono::milliseconds)> onWait_;
  std::shared_ptr<RegistryHold> hold_;
  // The public call under way (Call): what it needs, whether a wait of it
  // ran out and whether the observer was told it waits.
  int callDepth_ = 0;
  RegistryHold::Access access_ = RegistryHold::Access::kRead;
  bool waitRanOut_ = false;
  bool waitNoticed_ = false;
  // While the database is opened one wait covers every step; after that
  // each lock has its own.
  bool opening_ = false;
  bool inBatch_ = false;
  // The keys found or made in the open batch, by parent and folded name:
  // while it holds the write lock no other connection changes them. A
  // delete or an undone write forgets them all.
  std::map<std::pair<KeyId, std::string>, KeyId> batchKeys_;
  std::chrono::steady_clock::time_point waitBegan_;
  std::chrono::steady_clock::time_point waitEnds_;
  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> statements_;
};

}  // namespace platform::detail
