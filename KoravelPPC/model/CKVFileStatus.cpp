/*
 * Turns errno values into platform error codes and keeps any status built from an error from
 * reading as success.
 */
#include "CKVFileStatus.h"

#include <utility>

#include "platform/device_files.h"
#include "platform/kernel.h"

CKVFileStatus::CKVFileStatus(DWORD error, std::string path)
    : m_error(error != ERROR_SUCCESS ? error : static_cast<DWORD>(ERROR_WRITE_FAULT)), m_path(std::move(path)) {}

CKVFileStatus CKVFileStatus::FromErrno(int error, const std::string& path) {
  return CKVFileStatus(platform::DeviceCallError(error), path);
}
