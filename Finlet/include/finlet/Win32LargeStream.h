#pragma once

#include <string>

#include "finlet/LargeStream.h"

// A large stream over a file, by default a new temporary file that is
// deleted with the stream.
class FINLET_API Win32LargeStream : public LargeStream {
 public:
  static constexpr unsigned kWindowSize = 64 * 1024;

  Win32LargeStream();
  ~Win32LargeStream() override;

  // Creates and opens a stream over a new temporary file; null on failure.
  static Win32LargeStream* Create();
  bool Open();
  // Device path of the file (UTF-16), empty before Open.
  const std::u16string& FileName() const { return fileName_; }

  bool ReadBlock(char* buffer, unsigned size, unsigned& read) override;
  bool WriteBlock(const char* buffer, unsigned size, unsigned& written) override;
  bool SeekStorage(unsigned position) override;
  unsigned GetStorageSize() override;

 private:
  void* file_ = nullptr;
  std::u16string fileName_;
  bool temporary_;
};
