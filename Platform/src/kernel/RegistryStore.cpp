#include "RegistryStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "DevicePath.h"
#include "DeviceRoot.h"
#include "HostFileInfo.h"
#include "HostFileWrites.h"
#include "NewRegistryImage.h"
#include "RegistryPreparation.h"
#include "RegistrySchema.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "platform/test_hooks.h"

namespace platform::detail {
namespace {

constexpr int kRetryPauseMs = 20;

// Every connection: one shared by threads, in WAL mode, each commit synced.
// A database swapped for a link after the link check is not followed; its
// companions SQLite opens without following links anyway.
constexpr int kConnectionFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW;
constexpr const char kWalMode[] = "PRAGMA journal_mode=WAL";
constexpr const char kFullSyncs[] = "PRAGMA synchronous=FULL";

std::atomic<platform::RegistryWaitObserver> g_waitObserver{nullptr};
std::atomic<int> g_commitsToFail{0};
std::atomic<int> g_connectionWaitMs{RegistryStore::kBusyTimeoutMs};

// The failure a test asked for, or false.
bool CommitMustFail() {
  int left = g_commitsToFail.load();
  while (left > 0)
    if (g_commitsToFail.compare_exchange_weak(left, left - 1)) return true;
  return false;
}

void TellWaitObserver(bool waiting) {
  if (platform::RegistryWaitObserver observer = g_waitObserver.load()) observer(waiting);
}

// Names are stored as UTF-16 as given; the folded form is big-endian so that
// byte order is the order of the folded characters.
std::string NameBlob(std::u16string_view name) {
  return std::string(reinterpret_cast<const char*>(name.data()), name.size() * sizeof(char16_t));
}

std::string FoldBlob(std::u16string_view name) {
  std::string blob;
  blob.reserve(name.size() * 2);
  for (char16_t c : name) {
    char16_t folded = FoldNameChar(c);
    blob.push_back(static_cast<char>(folded >> 8));
    blob.push_back(static_cast<char>(folded & 0xFF));
  }
  return blob;
}

std::u16string NameFromColumn(sqlite3_stmt* statement, int column) {
  const void* bytes = sqlite3_column_blob(statement, column);
  int size = sqlite3_column_bytes(statement, column);
  std::u16string name(static_cast<size_t>(size) / 2, u'\0');
  if (bytes && size >= 2) std::memcpy(name.data(), bytes, name.size() * 2);
  return name;
}

std::string DataFromColumn(sqlite3_stmt* statement, int column) {
  const void* bytes = sqlite3_column_blob(statement, column);
  int size = sqlite3_column_bytes(statement, column);
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

std::int64_t Now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  FILETIME time = FileTimeFromTimespec(now);
  return static_cast<std::int64_t>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

void BindBlob(sqlite3_stmt* statement, int index, const std::string& blob) {
  // An empty blob must stay a blob (not NULL) for the NOT NULL columns.
  sqlite3_bind_blob(statement, index, blob.empty() ? "" : blob.data(), static_cast<int>(blob.size()),
                    SQLITE_TRANSIENT);
}

// Puts `bytes` at `path` as a new file of the owner alone, whole: written
// and synced unnamed, then linked there, which fails when a file is there
// already. False when it was not put there. The folder is not synced: a
// crash may lose the name, never a part of the file, and the first commit
// syncs the folder (SQLite does when it first syncs the new log beside it)
// before anything committed depends on the name.
bool LinkNewFile(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const bool linked = detail::WriteWholeToHost(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0 &&
                      ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
  ::close(fd);
  return linked;
}
}  // namespace

// Resets a cached statement when it goes out of use.
class RegistryStore::Statement {
 public:
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
  ~Statement() {
    if (statement_) {
      sqlite3_reset(statement_);
      sqlite3_clear_bindings(statement_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return statement_ != nullptr; }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

// One public call of the store, outermost only: what it met of a hold is
// kept for the next calls, and the observer hears the end of its wait.
class RegistryStore::Call {
 public:
  Call(RegistryStore& store, RegistryHold::Access access) : store_(store), outermost_(store.callDepth_++ == 0) {
    if (!outermost_) return;
    store_.access_ = access;
    store_.waitRanOut_ = false;
    store_.waitNoticed_ = false;
  }
  ~Call() {
    --store_.callDepth_;
    if (!outermost_) return;
    if (store_.waitRanOut_) store_.hold_->WaitRanOut(store_.access_);
    else store_.hold_->Had(store_.access_);
    if (store_.waitNoticed_) TellWaitObserver(false);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

 private:
  RegistryStore& store_;
  bool outermost_;
};

RegistryStore::RegistryStore(std::string databaseFile, int busyTimeoutMs,
                             std::function<void(std::chrono::milliseconds)> onWait)
    : file_(std::move(databaseFile)),
      busyTimeout_(busyTimeoutMs),
      onWait_(std::move(onWait)),
      hold_(RegistryHold::Of(file_)) {}

RegistryStore::~RegistryStore() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  if (db_) sqlite3_close_v2(db_);
}

int RegistryStore::ConnectionWaitMs() { return g_connectionWaitMs.load(); }

DWORD RegistryStore::ErrorFor(int result, DWORD otherwise) const {
  if (result == SQLITE_CANTOPEN_SYMLINK) return ERROR_ACCESS_DENIED;  // as the link check answers
  switch (result & 0xFF) {
    case SQLITE_OK: case SQLITE_DONE: case SQLITE_ROW: return ERROR_SUCCESS;
    case SQLITE_CORRUPT: case SQLITE_NOTADB: case SQLITE_FORMAT: case SQLITE_SCHEMA: return ERROR_BADDB;
    case SQLITE_FULL: return ERROR_DISK_FULL;
    case SQLITE_NOMEM: return ERROR_OUTOFMEMORY;
    case SQLITE_CANTOPEN: return ERROR_CANTOPEN;
    case SQLITE_READONLY: case SQLITE_PERM: case SQLITE_AUTH: return ERROR_ACCESS_DENIED;
    case SQLITE_BUSY: case SQLITE_LOCKED: return ERROR_SHARING_VIOLATION;  // held past the wait
    default: return otherwise;
  }
}

DWORD RegistryStore::Exec(const char* sql) {
  int result = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return ErrorFor(result, ERROR_CANTWRITE);
}

// A wait's limit is set as it begins: the whole time-out, or a brief try
// while a hold that a wait ran out on goes on.
void RegistryStore::BeginWait(std::chrono::steady_clock::time_point now) {
  waitBegan_ = now;
  const std::chrono::milliseconds limit = hold_->WaitLimit(access_, busyTimeout_);
  waitEnds_ = now + limit;
  if (onWait_) onWait_(limit);
}

void RegistryStore::NoticeLongWait(std::chrono::steady_clock::time_point now) {
  if (waitNoticed_ || now - waitBegan_ < kNoticedWait) return;
  waitNoticed_ = true;
  TellWaitObserver(true);
}

int RegistryStore::OnBusy(void* store, int count) {
  auto* self = static_cast<RegistryStore*>(store);
  const auto now = std::chrono::steady_clock::now();
  if (count == 0 && !self->opening_) self->BeginWait(now);
  if (now >= self->waitEnds_) {
    self->waitRanOut_ = true;
    return 0;
  }
  self->NoticeLongWait(now);
  sqlite3_sleep(kRetryPauseMs);
  return 1;
}

// Switching a new database to WAL can meet another process doing the same,
// which the busy handler does not cover: tried again until the wait ends.
DWORD RegistryStore::SwitchToWal() {
  for (;;) {
    const int result = sqlite3_exec(db_, kWalMode, nullptr, nullptr, nullptr);
    const bool busy = (result & 0xFF) == SQLITE_BUSY || (result & 0xFF) == SQLITE_LOCKED;
    const auto now = std::chrono::steady_clock::now();
    if (busy && now >= waitEnds_) waitRanOut_ = true;
    if (!busy || now >= waitEnds_) return ErrorFor(result, ERROR_CANTOPEN);
    NoticeLongWait(now);
    sqlite3_sleep(kRetryPauseMs);
  }
}

// A new database is made whole, schema and mode, before it takes its place:
// a start cut short leaves none, and making it costs one sync of the file.
// Where that cannot be done, it is made in place.
DWORD RegistryStore::Open() {
  // The open may write the schema.
  Call call(*this, RegistryHold::Access::kWrite);
  const RegistryPreparation::Prepared prepared = RegistryPreparation::Take(file_);
  const bool madeWhole = prepared.made || MakeWhole(file_);
  CreateOwnerOnly();
  db_ = prepared.connection;
  if (db_ == nullptr) {
    const int result = sqlite3_open_v2(file_.c_str(), &db_, kConnectionFlags | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) return ErrorFor(db_ != nullptr ? sqlite3_extended_errcode(db_) : result, ERROR_CANTOPEN);
  }
  sqlite3_busy_handler(db_, &RegistryStore::OnBusy, this);
  sqlite3_extended_result_codes(db_, 1);
  opening_ = true;
  BeginWait(std::chrono::steady_clock::now());
  const DWORD error = SetUp(madeWhole, prepared.connection != nullptr);
  opening_ = false;
  return error;
}

DWORD RegistryStore::SetUp(bool madeWhole, bool prepared) {
  if (!prepared) {
    if (DWORD error = SwitchToWal()) return error;
    if (DWORD error = Exec(kFullSyncs)) return error;
  }
  if (!madeWhole) {
    if (DWORD error = CheckIntegrity()) return error;
  }
  return madeWhole ? ERROR_SUCCESS : AddMissingSchema();
}

sqlite3* RegistryStore::OpenPrepared(const std::string& file) {
  if (ReachedThroughLink(file)) return nullptr;
  sqlite3* db = nullptr;
  const bool opened =
      sqlite3_open_v2(file.c_str(), &db, kConnectionFlags, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, kWalMode, nullptr, nullptr, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, kFullSyncs, nullptr, nullptr, nullptr) == SQLITE_OK;
  if (opened) return db;
  sqlite3_close_v2(db);
  return nullptr;
}

bool RegistryStore::ReachedThroughLink(const std::string& file) {
  for (const char* ending : {"", "-wal", "-shm"}) {
    struct stat info {};
    if (::lstat((file + ending).c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return true;
  }
  return false;
}

DWORD RegistryStore::AddMissingSchema() {
  if (DWORD error = Exec("BEGIN IMMEDIATE")) return error;
  DWORD error = Exec(kRegistrySchema);
  if (error) {
    Exec("ROLLBACK");
    return error;
  }
  return Exec("COMMIT");
}

bool RegistryStore::MakeWhole(const std::string& file) {
  struct stat info{};
  if (::lstat(file.c_str(), &info) == 0 || errno != ENOENT) return false;
  return LinkNewFile(file, NewRegistryImage());
}

// The database holds the password verifier: a new one is the owner's alone
// (the journal files take its permissions).
void RegistryStore::CreateOwnerOnly() const {
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

// A cut or changed file can still answer some reads; a value it lost must
// not read as one never written. The indexes are checked against the rows
// too (the quick check does not): a name changed in an index finds no key,
// or another one. A registry is a few pages, so the whole check is cheap.
DWORD RegistryStore::CheckIntegrity() {
  sqlite3_stmt* check = nullptr;
  int result = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &check, nullptr);
  if (result != SQLITE_OK) return ErrorFor(result, ERROR_BADDB);
  result = sqlite3_step(check);
  const unsigned char* answer = result == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
  const bool intact = answer != nullptr && std::strcmp(reinterpret_cast<const char*>(answer), "ok") == 0;
  sqlite3_finalize(check);
  if (result != SQLITE_ROW) return ErrorFor(result, ERROR_BADDB);
  return intact ? ERROR_SUCCESS : ERROR_BADDB;
}

sqlite3_stmt* RegistryStore::Prepare(const char* sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) return found->second;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) return nullptr;
  statements_.emplace(sql, statement);
  return statement;
}

// The transaction statements run for every write: kept prepared, unlike
// Exec's.
DWORD RegistryStore::Step(const char* sql) {
  Statement statement(Prepare(sql));
  if (!statement) return ErrorFor(sqlite3_errcode(db_), ERROR_CANTWRITE);
  return ErrorFor(sqlite3_step(statement.get()), ERROR_CANTWRITE);
}

DWORD RegistryStore::BeginBatch() {
  Call call(*this, RegistryHold::Access::kWrite);
  if (inBatch_) return ERROR_INVALID_FUNCTION;
  if (DWORD error = Step("BEGIN IMMEDIATE")) return error;
  batchKeys_.clear();
  inBatch_ = true;
  return ERROR_SUCCESS;
}

DWORD RegistryStore::EndBatch() {
  Call call(*this, RegistryHold::Access::kWrite);
  if (!inBatch_) return ERROR_CANTWRITE;
  inBatch_ = false;
  batchKeys_.clear();
  if (sqlite3_get_autocommit(db_)) return ERROR_CANTWRITE;
  return Commit();
}

DWORD RegistryStore::Commit() {
  DWORD error = CommitMustFail() ? ERROR_DISK_FULL : Step("COMMIT");
  if (error) Step("ROLLBACK");
  return error;
}

// Inside a batch a write is a savepoint of its transaction.
DWORD RegistryStore::InBatchSavepoint(const std::function<DWORD()>& body) {
  if (DWORD error = Step("SAVEPOINT write")) return error;
  DWORD error = body();
  if (error) {
    Step("ROLLBACK TO write");
    batchKeys_.clear();
  }
  Step("RELEASE write");
  return error;
}

DWORD RegistryStore::InWriteTransaction(const std::function<DWORD()>& body) {
  Call call(*this, RegistryHold::Access::kWrite);
  if (inBatch_) {
    // An error that ended the batch's transaction fails every later write.
    if (sqlite3_get_autocommit(db_)) return ERROR_CANTWRITE;
    return InBatchSavepoint(body);
  }
  if (DWORD error = Step("BEGIN IMMEDIATE")) return error;
  DWORD error = body();
  if (error) {
    Step("ROLLBACK");
    return error;
  }
  return Commit();
}

DWORD RegistryStore::CheckKey(KeyId key) {
  Call call(*this, RegistryHold::Access::kRead);
  Statement statement(Prepare("SELECT 1 FROM keys WHERE id = ?1"));
  if (!statement) return ErrorFor(sqlite3_errcode(db_), ERROR_CANTREAD);
  sqlite3_bind_int64(statement.get(), 1, key);
  int result = sqlite3_step(statement.get());
  if (result == SQLITE_ROW) return ERROR_SUCCESS;
  if (result == SQLITE_DONE) return ERROR_KEY_DELETED;
  return ErrorFor(result, ERROR_CANTREAD);
}

bool RegistryStore::BatchHoldsLock() const { return inBatch_ && !sqlite3_get_autocommit(db_); }

DWORD RegistryStore::FindChild(KeyId parent, std::u16string_view name, KeyId& child) {
  std::pair<KeyId, std::string> batchKey(parent, FoldBlob(name));
  const bool batched = BatchHoldsLock();
  if (batched) {
    if (auto found = batchKeys_.find(batchKey); found != batchKeys_.end()) {
      child = found->second;
      return ERROR_SUCCESS;
    }
  }
  Statement statement(Prepare("SELECT id FROM keys WHERE parent = ?1 AND fold = ?2"));
  if (!statement) return ErrorFor(sqlite3_errcode(db_), ERROR_CANTREAD);
  sqlite3_bind_int64(statement.get(), 1, parent);
  BindBlob(statement.get(), 2, batchKey.second);
  int result = sqlite3_step(statement.get());
  if (result == SQLITE_ROW) {
    child = sqlite3_column_int64(statement.get(), 0);
    if (batched) batchKeys_.emplace(std::move(batchKey), child);
    return ERROR_SUCCESS;
  }
  if (result == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
  return ErrorFor(result, ERROR_CANTREAD);
}

DWORD RegistryStore::FindKey(KeyId base, const std::vector<std::u16string>& path, KeyId& key) {
  Call call(*this, RegistryHold::Access::kRead);
  if (DWORD error = CheckKey(base)) return error;
  KeyId current = base;
  for (const std::u16string& name : path)
    if (DWORD error = FindChild(current, name, current)) return error;
  key = current;
  return ERROR_SUCCESS;
}

DWORD RegistryStore::CreateKey(KeyId base, const std::vector<std::u16string>& path, KeyId& key, bool& created) {
  created = false;
  return InWriteTransaction([&]() -> DWORD {
    if (DWORD error = CheckKey(base)) return error;
    KeyId current = base;
    for (const std::u16string& name : path) {
      DWORD error = FindChild(current, name, current);
      if (error == ERROR_SUCCESS) continue;
      if (error != ERROR_FILE_NOT_FOUND) return error;
      Statement insert(Prepare("INSERT INTO keys(parent, name, fold, written) VALUES (?1, ?2, ?3, ?4)"));
      if (!insert) return ErrorFor(sqlite3_errcode(db_), ERROR_CANTWRITE);
      sqlite3_bind_int64(insert.get(), 1, current);
      BindBlob(insert.get(), 2, NameBlob(name));
      BindBlob(insert.get(), 3, FoldBlob(name));
      sqlite3_bind_int64(insert.get(), 4, Now());
      int result = sqlite3_step(insert.get());
      if (result != SQLITE_DONE) return ErrorFor(result, ERROR_CANTWRITE);
      const KeyId parent = current;
      current = sqlite3_last_insert_rowid(db_);
      if (BatchHoldsLock()) batchKeys_.emplace(std::make_pair(parent, FoldBlob(name)), current);
      created = true;
    }
    key = current;
    return ERROR_SUCCESS;
  });
}

DWORD RegistryStore::GetValue(KeyId key, std::u16string_view name, Value& value) {
  Call call(*this, RegistryHold::Access::kRead);
  if (DWORD error = CheckKey(key)) return error;
  Statement statement(Prepare("SELECT name, type, data FROM vals WHERE key = ?1 AND fold = ?2"));
  if (!statement) return ErrorFor(sqlite3_errcode(db_), ERROR_CANTREAD);
  sqlite3_bind_int64(statement.get(), 1, key);
  BindBlob(statement.get(), 2, FoldBlob(name));
  int result = sqlite3_step(statement.get());
  if (result == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
  if (result != SQLITE_ROW) return ErrorFor(result, ERROR_CANTREAD);
  value.name = NameFromColumn(statement.get(), 0);
  value.type = static_cast<DWORD>(sqlite3_column_int64(statement.get(), 1));
  value.data = DataFromColumn(statement.get(), 2);
  return ERROR_SUCCESS;
}

DWORD RegistryStore::SetValue(KeyId key, std::u16string_view name, DWORD type, std::string_view data) {
  return InWriteTransaction([&]() -> DWORD {
    if (DWORD error = CheckKey(key)) return error;
    // A value written again keeps its name's case and its place in the order.
    Statement upsert(Prepare(
        "INSERT INTO vals(key, name, fold, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data"));
    if (!upsert) return ErrorFor(sqlite3_errcode(db_), ERROR_CANTWRITE);
    sqlite3_bind_int64(upsert.get(), 1, key);
    BindBlob(upsert.get(), 2, NameBlob(name));
    BindBlob(upsert.get(), 3, FoldBlob(name));
    sqlite3_bind_int64(upsert.get(), 4, type);
    BindBlob(upsert.get(), 5, std::string(data));
    int result = sqlite3_step(upsert.get());
    if (result != SQLITE_DONE) return ErrorFor(result, ERROR_CANTWRITE);
    Statement touch(Prepare("UPDATE keys SET written = ?2 WHERE id = ?1"));
    if (!touch) return ErrorFor(sqlite3_errcode(db_), ERROR_CANTWRITE);
    sqlite3_bind_int64(touch.get(), 1, key);
    sqlite3_bind_int64(touch.get(), 2, Now());
    result = sqlite3_step(touch.get());
    return result == SQLITE_DONE ? ERROR_SUCCESS : ErrorFor(result, ERROR_CANTWRITE);
  });
}

DWORD RegistryStore::DeleteValue(KeyId key, std::u16string_view name) {
  return InWriteTransaction([&]() -> DWORD {
    if (DWORD error = CheckKey(key)) return error;
    Statement remove(Prepare("DELETE FROM vals WHERE key = ?1 AND fold = ?2"));
    if (!remove) return ErrorFor(sqlite3_errcode(db_), ERROR_CANTWRITE);
    sqlite3_bind_int64(remove.get(), 1, key);
    BindBlob(remove.get(), 2, FoldBlob(name));
    int result = sqlite3_step(remove.get());
    if (result != SQLITE_DONE) return ErrorFor(result, ERROR_CANTWRITE);
    return sqlite3_changes(db_) > 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

DWORD RegistryStore::DeleteTree(KeyId key) {
  batchKeys_.clear();
  return InWriteTransaction([&]() -> DWORD {
    if (DWORD error = CheckKey(key)) return error;
    for (const char* sql : {"WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM keys k JOIN tree t "
                            "ON k.parent = t.id) DELETE FROM vals WHERE key IN tree",
                            "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM keys k JOIN tree t "
                            "ON k.parent = t.id) DELETE FROM keys WHERE id IN tree"}) {
      Statement remove(Prepare(sql));
      if (!remove) return ErrorFor(sqlite3_errcode(db_), ERROR_CANTWRITE);
      sqlite3_bind_int64(remove.get(), 1, key);
      int result = sqlite3_step(remove.get());
      if (result != SQLITE_DONE) return ErrorFor(result, ERROR_CANTWRITE);
    }
    return ERROR_SUCCESS;
  });
}

DWORD RegistryStore::StepToIndexedRow(sqlite3_stmt* statement, KeyId key, DWORD index) const {
  sqlite3_bind_int64(statement, 1, key);
  sqlite3_bind_int64(statement, 2, index);
  int result = sqlite3_step(statement);
  if (result == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
  if (result != SQLITE_ROW) return ErrorFor(result, ERROR_CANTREAD);
  return ERROR_SUCCESS;
}

DWORD RegistryStore::ValueAt(KeyId key, DWORD index, Value& value) {
  Call call(*this, RegistryHold::Access::kRead);
  if (DWORD error = CheckKey(key)) return error;
  Statement statement(Prepare("SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY seq LIMIT 1 OFFSET ?2"));
  if (!statement) return ErrorFor(sqlite3_errcode(db_), ERROR_CANTREAD);
  if (DWORD error = StepToIndexedRow(statement.get(), key, index)) return error;
  value.name = NameFromColumn(statement.get(), 0);
  value.type = static_cast<DWORD>(sqlite3_column_int64(statement.get(), 1));
  value.data = DataFromColumn(statement.get(), 2);
  return ERROR_SUCCESS;
}

DWORD RegistryStore::SubkeyAt(KeyId key, DWORD index, std::u16string& name, FILETIME& lastWrite) {
  Call call(*this, RegistryHold::Access::kRead);
  if (DWORD error = CheckKey(key)) return error;
  Statement statement(Prepare("SELECT name, written FROM keys WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2"));
  if (!statement) return ErrorFor(sqlite3_errcode(db_), ERROR_CANTREAD);
  if (DWORD error = StepToIndexedRow(statement.get(), key, index)) return error;
  name = NameFromColumn(statement.get(), 0);
  auto written = static_cast<ULONGLONG>(sqlite3_column_int64(statement.get(), 1));
  lastWrite = FILETIME{static_cast<DWORD>(written & 0xFFFFFFFFu), static_cast<DWORD>(written >> 32)};
  return ERROR_SUCCESS;
}

}  // namespace platform::detail

namespace platform {

void SetRegistryWaitObserver(RegistryWaitObserver observer) { detail::g_waitObserver = observer; }

// Its thread starts before the root's fixed folders are made.
void PrepareRegistryInBackground() { detail::RegistryPreparation::Start(detail::DeviceRootFolder() + "/registry.db"); }

namespace test {

void FailRegistryCommits(int count) { detail::g_commitsToFail = count > 0 ? count : 0; }

void SetRegistryWait(int milliseconds) {
  detail::g_connectionWaitMs = milliseconds >= 0 ? milliseconds : detail::RegistryStore::kBusyTimeoutMs;
}

}  // namespace test
}  // namespace platform
