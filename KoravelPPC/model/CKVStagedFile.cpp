/*
 * Passes one file's writes, sync and removal on to CKVFileAccess. A null m_file means nothing is
 * open, which makes Close and Sync harmless to repeat.
 */
#include "CKVStagedFile.h"

#include <cerrno>

CKVStagedFile::~CKVStagedFile() { Close(); }

bool CKVStagedFile::Begin() {
  Close();
  // A failure already kept, such as one from FailWith, stops the file before it is created.
  if (!m_failure) return false;
  m_file = CKVFileAccess::Get().CreateForWrite(m_path);
  if (m_file == nullptr) m_failure = CKVFileStatus::FromErrno(errno, m_path);
  return m_file != nullptr;
}

bool CKVStagedFile::Append(const unsigned char* data, std::size_t size) {
  if (m_file == nullptr) return false;
  if (CKVFileAccess::Get().WritePieces(m_path, m_file, data, size, m_failure)) return true;
  m_file = nullptr;  // closed and removed
  return false;
}

void CKVStagedFile::End() { StartWriteBack(); }

void CKVStagedFile::Drop() {
  Close();
  CKVFileAccess::Get().Remove(m_path);
}

void CKVStagedFile::StartWriteBack() {
  if (m_file != nullptr) CKVFileAccess::Get().StartWriteBack(m_file);
}

CKVFileStatus CKVStagedFile::Sync() {
  if (m_file == nullptr) return CKVFileStatus();
  // The member is cleared as the handle is handed over, so the destructor cannot close it twice.
  return CKVFileAccess::Get().SyncAndClose(m_path, std::exchange(m_file, nullptr));
}

void CKVStagedFile::Close() {
  if (m_file != nullptr) CKVFileAccess::Get().CloseFile(std::exchange(m_file, nullptr));
}
