/*
 * Holds the state of a stream kept in one memory block, with a single position for reading and
 * writing. Where the memory comes from is left to subclasses through Grow; no destructor is
 * declared here, so a subclass that allocates data_ must also release it.
 */
#pragma once

#include "finlet/Stream.h"

// A stream over one contiguous memory block.
class FINLET_API SmallStream : public Stream {
 public:
  SmallStream() = default;
  SmallStream(const SmallStream&) = delete;
  SmallStream& operator=(const SmallStream&) = delete;

  unsigned Size() override;
  bool Seek(unsigned position) override;
  bool ReadChunk(const char*& data, unsigned& length) override;
  bool ReadByte(char& byte) override;
  bool PeekByte(char& byte) override;
  unsigned Tell() override;
  bool Write(const void* bytes, unsigned count) override;
  bool GetWriteBuffer(char*& buffer, unsigned& size) override;
  bool CommitWrite(unsigned count) override;
  // Makes room for at least required bytes.
  virtual bool Grow(unsigned required) = 0;

  // Null until a subclass supplies a block.
  const char* Data() const { return data_; }
  unsigned Capacity() const { return capacity_; }

 protected:
  char* data_ = nullptr;
  unsigned length_ = 0;
  unsigned capacity_ = 0;
  unsigned position_ = 0;
};
