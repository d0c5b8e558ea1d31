/*
 * Presents two streams as one run of bytes. A single position counts across both, and Current
 * compares it with the first stream's size to choose which stream serves that position.
 */
#pragma once

#include "finlet/Stream.h"

// Reads two streams as one; owns both. Read-only.
class FINLET_API CompoundStream : public Stream {
 public:
  CompoundStream(Stream* first, Stream* second);
  ~CompoundStream() override;
  CompoundStream(const CompoundStream&) = delete;
  CompoundStream& operator=(const CompoundStream&) = delete;

  unsigned Size() override;
  bool Seek(unsigned position) override;
  bool ReadChunk(const char*& data, unsigned& length) override;
  bool ReadByte(char& byte) override;
  bool PeekByte(char& byte) override;
  unsigned Tell() override;
  bool Write(const void* bytes, unsigned count) override;
  bool GetWriteBuffer(char*& buffer, unsigned& size) override;
  bool CommitWrite(unsigned count) override;
  bool ReservedQuery() override;

 private:
  // With a firstSize_ of 10, position 9 still selects the first stream and position 10 the second;
  // a firstSize_ of 0 selects the second at once.
  Stream& Current() { return position_ < firstSize_ ? *first_ : *second_; }

  Stream* first_;
  Stream* second_;
  unsigned firstSize_;
  unsigned secondSize_;
  unsigned position_ = 0;
};
