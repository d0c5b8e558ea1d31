// What became of a data-file call: success, or the platform's error code
// (ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ...) and the device path it failed
// on, carried from the call up to the message that tells the user.
#pragma once

#include <string>

#include "platform/types.h"

class CKVFileStatus {
 public:
  // Success.
  CKVFileStatus() = default;
  // A failure; an error of ERROR_SUCCESS counts as ERROR_WRITE_FAULT.
  CKVFileStatus(DWORD error, std::string path);
  // The failure of a file primitive of `path`, by the errno it left.
  static CKVFileStatus FromErrno(int error, const std::string& path);

  bool IsOk() const { return m_error == 0; }
  explicit operator bool() const { return IsOk(); }
  DWORD GetError() const { return m_error; }
  const std::string& GetPath() const { return m_path; }

 private:
  DWORD m_error = 0;
  std::string m_path;
};
