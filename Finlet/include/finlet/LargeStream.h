#pragma once

#include "finlet/Stream.h"

// A stream that keeps a fixed window of its bytes in memory over block
// storage. Written whole first, then read from Seek(0) on.
class FINLET_API LargeStream : public Stream {
 public:
  explicit LargeStream(unsigned windowSize);
  ~LargeStream() override;
  LargeStream(const LargeStream&) = delete;
  LargeStream& operator=(const LargeStream&) = delete;

  unsigned Size() override;
  bool Seek(unsigned position) override;
  bool ReadChunk(const char*& data, unsigned& length) override;
  bool ReadByte(char& byte) override;
  bool PeekByte(char& byte) override;
  unsigned Tell() override;
  bool Write(const void* bytes, unsigned count) override;
  bool GetWriteBuffer(char*& buffer, unsigned& size) override;
  bool CommitWrite(unsigned count) override;

  // Storage: read or write at the storage's current place.
  virtual bool ReadBlock(char* buffer, unsigned size, unsigned& read) = 0;
  virtual bool WriteBlock(const char* buffer, unsigned size, unsigned& written) = 0;
  virtual bool SeekStorage(unsigned position) = 0;
  virtual unsigned GetStorageSize() = 0;

 protected:
  bool AllocateWindow();
  bool Flush();
  bool FillWindow();

  unsigned windowSize_;
  char* window_ = nullptr;
  unsigned filled_ = 0;
  const char* readPointer_ = nullptr;
  unsigned readable_ = 0;
  unsigned readPosition_ = 0;
  bool dirty_ = false;
  bool failed_ = false;
};
