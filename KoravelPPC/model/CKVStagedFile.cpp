#include "CKVStagedFile.h"

#include <utility>

CKVStagedFile::~CKVStagedFile() { Close(); }

CKVFileStatus CKVStagedFile::Write(const unsigned char* data, std::size_t size) {
  if (!m_failure) return m_failure;
  Close();
  CKVFileAccess& files = CKVFileAccess::Get();
  m_file = files.WriteUnsynced(m_path, data, size, m_failure);
  if (m_file != nullptr) files.StartWriteBack(m_file);
  return m_failure;
}

CKVFileStatus CKVStagedFile::Sync() {
  if (m_file == nullptr) return CKVFileStatus();
  return CKVFileAccess::Get().SyncAndClose(m_path, std::exchange(m_file, nullptr));
}

void CKVStagedFile::Close() {
  if (m_file != nullptr) CKVFileAccess::Get().CloseFile(std::exchange(m_file, nullptr));
}
