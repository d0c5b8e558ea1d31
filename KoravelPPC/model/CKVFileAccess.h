// The model's access to the data folder. Every data file is read whole and
// written whole through this interface; tests replace it to fail writes or
// to simulate a crash in the middle of a save. A primitive that fails
// leaves errno telling why; the writes built on them answer a status that
// names the platform's error code and the path.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "CKVFileIdentity.h"
#include "CKVFileStatus.h"
#include "UnsetOnResize.h"

class CKVFileAccess {
 public:
  enum ReadStatus { kReadOk = 0, kNotFound = 1, kReadFailed = 2 };
  using Bytes = std::vector<unsigned char>;
  using ReadBytes = std::vector<unsigned char, UnsetOnResize<unsigned char>>;
  using FileHandle = void*;
  // How a save puts its file in place: written whole over the old one, or
  // staged beside it for the commit of its data set's save (WriteStaged).
  enum class WriteKind { kWhole, kStaged };

  virtual ~CKVFileAccess() = default;

  // Paths are narrow device paths ("\My Documents\Quillon\Koravel\x.kvd").
  virtual ReadStatus ReadWhole(const std::string& path, ReadBytes& bytes) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool IsDirectory(const std::string& path) = 0;
  virtual bool CreateFolder(const std::string& path) = 0;
  // Names of the entries of a folder (without "." and ".."), sorted, UTF-16.
  virtual bool ListFolder(const std::string& folder, std::vector<std::u16string>& names) = 0;
  // Moves a file; fails when the target exists.
  virtual bool Move(const std::string& from, const std::string& to) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // The identity of the file at `path`; false when there is none or it
  // cannot be told (nothing can then be verified against it).
  virtual bool Identify(const std::string& path, CKVFileIdentity& identity) {
    (void)path;
    (void)identity;
    return false;
  }

  // Primitives of a durable write.
  virtual FileHandle CreateForWrite(const std::string& path) = 0;  // null on failure
  virtual bool WriteBytes(FileHandle file, const unsigned char* data, std::size_t size) = 0;
  virtual bool Sync(FileHandle file) = 0;
  virtual bool CloseFile(FileHandle file) = 0;
  // Sets the file's data on their way to the disk without waiting, so that
  // a later Sync waits less.
  virtual void StartWriteBack(FileHandle file) { (void)file; }
  // Renames `from` over `to` in one step (the old `to` is replaced).
  virtual bool ReplaceWith(const std::string& from, const std::string& to) = 0;
  // As ReplaceWith, but the rename may be lost in a crash until the folder
  // of `to` is synced (SyncFolder): for renames that a later sync covers.
  virtual bool ReplaceUnsynced(const std::string& from, const std::string& to) { return ReplaceWith(from, to); }
  // Makes the renames and new names in the folder durable.
  virtual bool SyncFolder(const std::string& folder) {
    (void)folder;
    return true;
  }

  // Writes the file whole or not at all: a temporary file beside the
  // target, every write checked, synced, then renamed over the target.
  // A failure leaves the old file.
  virtual CKVFileStatus WriteWhole(const std::string& path, const Bytes& bytes);
  // Writes a file that a later step commits (a save's staged file): every
  // write checked, and no rename of its own. It stays open, its data on
  // their way to the disk, until SyncStaged makes it durable (its name is
  // durable once its folder is synced) or CloseStaged drops what is not;
  // a crash can leave it partial. Nothing is left on a failure, which is
  // kept for TakeStagedFailure too.
  virtual CKVFileStatus WriteStaged(const std::string& path, const unsigned char* data, std::size_t size);
  // The same written piece by piece: BeginStaged creates the file (null on
  // a failure), AppendStaged adds bytes to it, EndStaged leaves it open as
  // WriteStaged does. A failure closes and removes it and is kept for
  // TakeStagedFailure; DropUnfinishedStaged removes one given up.
  FileHandle BeginStaged(const std::string& path);
  bool AppendStaged(const std::string& path, FileHandle file, const unsigned char* data, std::size_t size);
  void EndStaged(const std::string& path, FileHandle file);
  void DropUnfinishedStaged(const std::string& path, FileHandle file);
  // Syncs and closes a file WriteStaged left open; success for one it did not.
  CKVFileStatus SyncStaged(const std::string& path);
  // The last failure of WriteStaged, for a caller that reached it through
  // results without a cause (an archive's Close); success when none since
  // the last call.
  CKVFileStatus TakeStagedFailure();
  // Closes a file WriteStaged left open, unsynced.
  void CloseStaged(const std::string& path);

  static std::string TemporaryPathFor(const std::string& path);

  // The instance the model uses; the device implementation by default.
  static CKVFileAccess& Get();
  // Installs another instance (null restores the default); returns the previous one.
  static CKVFileAccess* Set(CKVFileAccess* access);

 protected:
  // At most this many staged files stay open; the oldest is synced first.
  static constexpr std::size_t kMostStagedOpen = 32;

  // Creates or truncates `path` and writes the bytes through the durable
  // primitives, synced; removes the file on a failure.
  CKVFileStatus WriteInPlace(const std::string& path, const Bytes& bytes);

 private:
  // Creates or truncates `path` and writes the bytes, unsynced; null (and
  // nothing left, `failure` set) on a failure.
  FileHandle WriteUnsynced(const std::string& path, const unsigned char* data, std::size_t size,
                           CKVFileStatus& failure);
  // Writes the bytes to `file`, open at `path`; on a failure it is closed
  // and removed, `failure` set.
  bool WritePieces(const std::string& path, FileHandle file, const unsigned char* data, std::size_t size,
                   CKVFileStatus& failure);
  // The open staged file of `path`, no longer kept; null when none is.
  FileHandle TakeStaged(const std::string& path);
  // Syncs and closes `file`, written at `path`; removed when either failed.
  CKVFileStatus SyncAndClose(const std::string& path, FileHandle file);

  // Staged files not yet synced, oldest first.
  std::vector<std::pair<std::string, FileHandle>> m_stagedOpen;
  CKVFileStatus m_stagedFailure;
};
