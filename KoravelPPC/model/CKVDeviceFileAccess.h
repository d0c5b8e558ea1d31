// Data-folder access on the device file system, through the platform's
// device file primitives (nothing reached outside the device root, every
// write step through the host file calls that tests can fail); durable
// writes use fsync and an atomic rename.
#pragma once

#include "CKVFileAccess.h"

class CKVDeviceFileAccess : public CKVFileAccess {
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
  // The platform's atomic replacement.
  CKVFileStatus WriteWhole(const std::string& path, const Bytes& bytes) override;
};
