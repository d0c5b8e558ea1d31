/*
 * Gives LargeStream a file as its store, using the Win32 file calls. Create builds the object and
 * opens the file in one step; the caller owns the result, or gets null. Blocks are then read and
 * written at the file's own pointer, which SeekStorage moves. A temporary file is deleted with its
 * object.
 */
#include "finlet/Win32LargeStream.h"

#include "platform/kernel.h"

Win32LargeStream::Win32LargeStream() : LargeStream(kWindowSize), temporary_(true) {}

Win32LargeStream::~Win32LargeStream() {
  // The handle goes first: it was opened without delete sharing, so the file could not be deleted
  // while it is open.
  if (file_ != nullptr) CloseHandle(file_);
  if (temporary_ && !fileName_.empty()) DeleteFileW(fileName_.c_str());
}

Win32LargeStream* Win32LargeStream::Create() {
  auto* stream = new (std::nothrow) Win32LargeStream();
  if (stream != nullptr && !stream->Open()) {
    delete stream;
    return nullptr;
  }
  return stream;
}

bool Win32LargeStream::Open() {
  if (!AllocateWindow()) return false;
  if (file_ == nullptr && fileName_.empty()) {
    WCHAR folder[MAX_PATH] = {};
    WCHAR name[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0) return false;
    // With 0 as the number, the call picks an unused name and also creates the file.
    if (GetTempFileNameW(folder, u"tmp", 0, name) == 0) return false;
    // Stored before the open, so that the destructor removes the file even if opening fails.
    fileName_ = name;
  }
  HANDLE file = CreateFileW(fileName_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                            nullptr, temporary_ ? CREATE_ALWAYS : OPEN_EXISTING,
                            temporary_ ? FILE_ATTRIBUTE_TEMPORARY : FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  file_ = file;
  return true;
}

bool Win32LargeStream::ReadBlock(char* buffer, unsigned size, unsigned& read) {
  DWORD got = 0;
  const bool ok = ReadFile(file_, buffer, size, &got, nullptr) != 0;
  read = got;
  return ok;
}

bool Win32LargeStream::WriteBlock(const char* buffer, unsigned size, unsigned& written) {
  DWORD put = 0;
  const bool ok = WriteFile(file_, buffer, size, &put, nullptr) != 0;
  written = put;
  return ok;
}

bool Win32LargeStream::SeekStorage(unsigned position) {
  return SetFilePointer(file_, static_cast<LONG>(position), nullptr, FILE_BEGIN) !=
         INVALID_SET_FILE_POINTER;
}

unsigned Win32LargeStream::GetStorageSize() {
  const DWORD size = GetFileSize(file_, nullptr);
  return size == INVALID_FILE_SIZE ? 0 : size;
}
