// The model's access to the data folder. Every data file is read whole and
// written whole through this interface; tests replace it to fail writes or
// to simulate a crash in the middle of a save. A primitive that fails
// leaves errno telling why; the writes built on them answer a status that
// names the platform's error code and the path.
#pragma once

#include <cstddef>
#include <string>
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

  // Writes the file whole or not at all: a failure leaves the old file.
  virtual CKVFileStatus WriteWhole(const std::string& path, const Bytes& bytes) = 0;

  // Creates or truncates `path` and writes the bytes through the
  // primitives, every write checked, unsynced; null (nothing left, `failure`
  // set) on a failure.
  FileHandle WriteUnsynced(const std::string& path, const unsigned char* data, std::size_t size,
                           CKVFileStatus& failure);
  // Writes the bytes to `file`, open at `path`; on a failure it is closed
  // and removed, `failure` set.
  bool WritePieces(const std::string& path, FileHandle file, const unsigned char* data, std::size_t size,
                   CKVFileStatus& failure);
  // Syncs and closes `file`, written at `path`; removed when either failed.
  CKVFileStatus SyncAndClose(const std::string& path, FileHandle file);

  // The access the model uses: each call waits for a commit running on
  // another thread, then goes to the installed instance (the device
  // implementation by default).
  static CKVFileAccess& Get();
  // Installs another instance (null restores the default); returns the previous one.
  static CKVFileAccess* Set(CKVFileAccess* access);

 protected:
  // The installed instance itself, without the wait.
  static CKVFileAccess& Installed();
};
