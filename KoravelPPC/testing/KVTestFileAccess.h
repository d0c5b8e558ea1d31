// Test double of the data-folder access: works on the real device root but
// can fail the Nth write and can simulate a crash after a number of steps,
// dropping whatever was written and not yet synced. For tests only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "model/CKVDeviceFileAccess.h"

class KVTestFileAccess : public CKVDeviceFileAccess {
 public:
  KVTestFileAccess() { m_previous = CKVFileAccess::Set(this); }
  ~KVTestFileAccess() override { CKVFileAccess::Set(m_previous); }
  KVTestFileAccess(const KVTestFileAccess&) = delete;
  KVTestFileAccess& operator=(const KVTestFileAccess&) = delete;

  // The nth call of WriteBytes (counted from 1) fails; 0 never.
  void FailWriteNumber(int n) { m_failWrite = n; }
  // After `steps` writing steps (create, write, sync, close, rename, move,
  // remove, folder sync) every further step fails and unsynced data is lost.
  void CrashAfterSteps(int steps) { m_crashAfter = steps; }
  int StepsTaken() const { return m_steps; }
  int WritesTaken() const { return m_writes; }
  bool Crashed() const { return m_crashAfter >= 0 && m_steps >= m_crashAfter; }

  // Writes through the primitives below, so that faults reach a save.
  bool WriteWhole(const std::string& path, const Bytes& bytes) override {
    return CKVFileAccess::WriteWhole(path, bytes);
  }
  bool Move(const std::string& from, const std::string& to) override {
    return Step() && CKVDeviceFileAccess::Move(from, to);
  }
  bool Remove(const std::string& path) override {
    return Step() && CKVDeviceFileAccess::Remove(path);
  }
  FileHandle CreateForWrite(const std::string& path) override {
    if (!Step()) return nullptr;
    FileHandle file = CKVDeviceFileAccess::CreateForWrite(path);
    if (file != nullptr) m_pending[file];
    return file;
  }
  bool WriteBytes(FileHandle file, const unsigned char* data, std::size_t size) override {
    ++m_writes;
    if (!Step() || m_writes == m_failWrite) return false;
    m_pending[file].append(reinterpret_cast<const char*>(data), size);
    return true;
  }
  bool Sync(FileHandle file) override {
    if (!Step()) return false;
    std::string& pending = m_pending[file];
    const bool ok = CKVDeviceFileAccess::WriteBytes(
        file, reinterpret_cast<const unsigned char*>(pending.data()), pending.size());
    pending.clear();
    return ok && CKVDeviceFileAccess::Sync(file);
  }
  bool CloseFile(FileHandle file) override {
    // Data not synced before the close is dropped, as after a power loss.
    m_pending.erase(file);
    const bool stepped = Step();
    return CKVDeviceFileAccess::CloseFile(file) && stepped;
  }
  bool ReplaceWith(const std::string& from, const std::string& to) override {
    return Step() && CKVDeviceFileAccess::ReplaceWith(from, to);
  }
  bool ReplaceUnsynced(const std::string& from, const std::string& to) override {
    return Step() && CKVDeviceFileAccess::ReplaceUnsynced(from, to);
  }
  bool SyncFolder(const std::string& folder) override {
    return Step() && CKVDeviceFileAccess::SyncFolder(folder);
  }

 private:
  bool Step() {
    if (Crashed()) return false;
    ++m_steps;
    return true;
  }

  CKVFileAccess* m_previous = nullptr;
  std::map<FileHandle, std::string> m_pending;
  int m_failWrite = 0;
  int m_crashAfter = -1;
  int m_steps = 0;
  int m_writes = 0;
};
