// A data folder held in memory behind the model's file access, so that a
// fuzz target loads and saves files without touching a disk. Installs
// itself for its lifetime.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "model/CKVFileAccess.h"

class MemoryFileAccess : public CKVFileAccess {
 public:
  MemoryFileAccess();
  ~MemoryFileAccess() override;
  MemoryFileAccess(const MemoryFileAccess&) = delete;
  MemoryFileAccess& operator=(const MemoryFileAccess&) = delete;

  // Forgets every file; the folders stay. Serial numbers start again at 1.
  void Clear() {
    m_files.clear();
    m_serials.clear();
    m_nextSerial = 1;
  }
  void RemoveFolder(const std::string& path) { m_folders.erase(WithoutSeparator(path)); }
  // A file written anew: the next serial number is its identity's.
  void Put(const std::string& path, const Bytes& bytes) {
    m_files[path] = bytes;
    m_serials[path] = m_nextSerial++;
  }
  const Bytes* Find(const std::string& path) const;

  ReadStatus ReadWhole(const std::string& path, ReadBytes& bytes) override;
  bool Exists(const std::string& path) override;
  bool IsDirectory(const std::string& path) override;
  bool CreateFolder(const std::string& path) override;
  bool ListFolder(const std::string& folder, std::vector<std::u16string>& names) override;
  bool Move(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  // The size and serial number; no time or device.
  bool Identify(const std::string& path, CKVFileIdentity& identity) override;
  CKVFileStatus WriteWhole(const std::string& path, const Bytes& bytes) override;

  // The durable-write primitives are not used: WriteWhole puts a file whole.
  FileHandle CreateForWrite(const std::string&) override { return nullptr; }
  bool WriteBytes(FileHandle, const unsigned char*, std::size_t) override { return false; }
  bool Sync(FileHandle) override { return false; }
  bool CloseFile(FileHandle) override { return false; }
  bool ReplaceWith(const std::string& from, const std::string& to) override;

 private:
  static std::string WithoutSeparator(const std::string& folder);

  std::map<std::string, Bytes> m_files;
  std::map<std::string, std::uint64_t> m_serials;
  std::uint64_t m_nextSerial = 1;
  std::set<std::string> m_folders;
  CKVFileAccess* m_previous = nullptr;
};
