/*
 * Passes each file call on to the installed file access after waiting for a running background
 * commit. The wait and the choice of instance both sit in Target, which every forwarding method
 * calls first, so a method added here has to go through it too.
 */
#include "CKVCommitWaitingAccess.h"

#include "CKVBackgroundCommit.h"

// The instance is fetched after the wait and anew for each call. The calls of the commit itself
// also come through here, so they must not wait, or the commit would wait for its own end.
CKVFileAccess& CKVCommitWaitingAccess::Target() {
  CKVBackgroundCommit::WaitUnlessCommitting();
  return Installed();
}

CKVFileAccess::ReadStatus CKVCommitWaitingAccess::ReadWhole(const std::string& path, ReadBytes& bytes) {
  return Target().ReadWhole(path, bytes);
}

bool CKVCommitWaitingAccess::Exists(const std::string& path) { return Target().Exists(path); }

bool CKVCommitWaitingAccess::IsDirectory(const std::string& path) { return Target().IsDirectory(path); }

bool CKVCommitWaitingAccess::CreateFolder(const std::string& path) { return Target().CreateFolder(path); }

bool CKVCommitWaitingAccess::ListFolder(const std::string& folder, std::vector<std::u16string>& names) {
  return Target().ListFolder(folder, names);
}

bool CKVCommitWaitingAccess::Move(const std::string& from, const std::string& to) { return Target().Move(from, to); }

bool CKVCommitWaitingAccess::Remove(const std::string& path) { return Target().Remove(path); }

bool CKVCommitWaitingAccess::Identify(const std::string& path, CKVFileIdentity& identity) {
  return Target().Identify(path, identity);
}

// The handle belongs to the instance that made it, so that instance has to stay installed until
// CloseFile.
CKVFileAccess::FileHandle CKVCommitWaitingAccess::CreateForWrite(const std::string& path) {
  return Target().CreateForWrite(path);
}

bool CKVCommitWaitingAccess::WriteBytes(FileHandle file, const unsigned char* data, std::size_t size) {
  return Target().WriteBytes(file, data, size);
}

bool CKVCommitWaitingAccess::Sync(FileHandle file) { return Target().Sync(file); }

bool CKVCommitWaitingAccess::CloseFile(FileHandle file) { return Target().CloseFile(file); }

void CKVCommitWaitingAccess::StartWriteBack(FileHandle file) { Target().StartWriteBack(file); }

bool CKVCommitWaitingAccess::ReplaceWith(const std::string& from, const std::string& to) {
  return Target().ReplaceWith(from, to);
}

bool CKVCommitWaitingAccess::ReplaceUnsynced(const std::string& from, const std::string& to) {
  return Target().ReplaceUnsynced(from, to);
}

bool CKVCommitWaitingAccess::SyncFolder(const std::string& folder) { return Target().SyncFolder(folder); }

// Handed on as one call, so the installed instance decides how the whole write is done.
CKVFileStatus CKVCommitWaitingAccess::WriteWhole(const std::string& path, const Bytes& bytes) {
  return Target().WriteWhole(path, bytes);
}
