// A statement answer read from its file as the transport's temporary file
// is read: through the platform's file calls, window by window.
#pragma once

#include <string>

#include "Finlet.h"
#include "platform/kernel.h"

namespace bench {

class AnswerFileStream : public LargeStream {
 public:
  AnswerFileStream() : LargeStream(Win32LargeStream::kWindowSize) {}
  ~AnswerFileStream() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }

  // The file at a device path; false when it cannot be opened.
  bool Open(const std::u16string& devicePath) {
    file_ = CreateFileW(devicePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    return file_ != INVALID_HANDLE_VALUE && AllocateWindow() && Seek(0);
  }

  bool ReadBlock(char* buffer, unsigned size, unsigned& read) override {
    DWORD got = 0;
    const bool ok = ReadFile(file_, buffer, size, &got, nullptr) != 0;
    read = got;
    return ok;
  }
  bool WriteBlock(const char*, unsigned, unsigned&) override { return false; }
  bool SeekStorage(unsigned position) override {
    return SetFilePointer(file_, static_cast<LONG>(position), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
  }
  unsigned GetStorageSize() override {
    const DWORD size = GetFileSize(file_, nullptr);
    return size == INVALID_FILE_SIZE ? 0 : size;
  }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace bench
