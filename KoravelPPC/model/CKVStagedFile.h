// One file of a save, written beside its own for the save's commit to put
// in place. The save makes it and hands it to whoever writes the file; it
// keeps the file open, its data on their way to the disk, until the save
// syncs it, and keeps why its write failed.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "CKVFileAccess.h"
#include "CKVFileStatus.h"

class CKVStagedFile {
 public:
  explicit CKVStagedFile(std::string path) : m_path(std::move(path)) {}
  // Closes a file still open, unsynced.
  ~CKVStagedFile();
  CKVStagedFile(const CKVStagedFile&) = delete;
  CKVStagedFile& operator=(const CKVStagedFile&) = delete;

  const std::string& GetPath() const { return m_path; }
  // The file written piece by piece (every write checked, no rename of its
  // own): Begin creates it, Append adds bytes to it, End leaves it open
  // unsynced (a crash can leave it partial); false on a failure, which
  // leaves nothing and is kept (GetFailure). Drop removes a file given up
  // before its End.
  bool Begin();
  bool Append(const unsigned char* data, std::size_t size);
  void End();
  void Drop();
  // Sets the data written so far on their way to the disk.
  void StartWriteBack();
  // A failure of the save on this file's behalf (an earlier file's sync
  // that made room for it): its Begin answers it.
  void FailWith(const CKVFileStatus& failure) { m_failure = failure; }
  // Syncs and closes the open file (removed when either failed); success
  // for one not open.
  CKVFileStatus Sync();
  // Closes the open file, unsynced.
  void Close();
  bool IsOpen() const { return m_file != nullptr; }
  // Why the write failed; success when it did not (or was not made).
  const CKVFileStatus& GetFailure() const { return m_failure; }

 private:
  std::string m_path;
  CKVFileAccess::FileHandle m_file = nullptr;
  CKVFileStatus m_failure;
};
