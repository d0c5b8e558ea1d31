// The file access the model is given (CKVFileAccess::Get): every call waits
// for a commit running on another thread (CKVBackgroundCommit) to end, then
// goes to the instance installed. No file of a data folder is read, listed
// or written while a commit puts its files in place, on any path.
#pragma once

#include <string>
#include <vector>

#include "CKVFileAccess.h"

class CKVCommitWaitingAccess : public CKVFileAccess {
 public:
  ReadStatus ReadWhole(const std::string& path, ReadBytes& bytes) override;
  bool Exists(const std::string& path) override;
  bool IsDirectory(const std::string& path) override;
  bool CreateFolder(const std::string& path) override;
  bool ListFolder(const std::string& folder, std::vector<std::u16string>& names) override;
  bool Move(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  bool Identify(const std::string& path, CKVFileIdentity& identity) override;
  FileHandle CreateForWrite(const std::string& path) override;
  bool WriteBytes(FileHandle file, const unsigned char* data, std::size_t size) override;
  bool Sync(FileHandle file) override;
  bool CloseFile(FileHandle file) override;
  void StartWriteBack(FileHandle file) override;
  bool ReplaceWith(const std::string& from, const std::string& to) override;
  bool ReplaceUnsynced(const std::string& from, const std::string& to) override;
  bool SyncFolder(const std::string& folder) override;
  CKVFileStatus WriteWhole(const std::string& path, const Bytes& bytes) override;

 private:
  // The installed instance, once a running commit has ended.
  static CKVFileAccess& Target();
};
