/*
 * Joins two streams into one that can be read but not written, with the second starting where the
 * first ends. It owns both and deletes them. Their sizes are taken once, at construction, and
 * position_ counts across the pair, so the sizes must not change afterwards.
 */
#include "finlet/CompoundStream.h"

CompoundStream::CompoundStream(Stream* first, Stream* second)
    : first_(first),
      second_(second),
      firstSize_(first->Size()),
      secondSize_(second->Size()) {
  Seek(0);
}

CompoundStream::~CompoundStream() {
  delete first_;
  delete second_;
}

unsigned CompoundStream::Size() { return firstSize_ + secondSize_; }

unsigned CompoundStream::Tell() { return position_; }

bool CompoundStream::Seek(unsigned position) {
  if (position > Size()) return false;
  position_ = position;
  // The second stream is rewound too, because reading later runs on into it without another seek.
  // With sizes 3 and 2, Seek(4) puts the second at 1.
  if (position < firstSize_) return first_->Seek(position) && second_->Seek(0);
  return second_->Seek(position - firstSize_);
}

bool CompoundStream::ReadChunk(const char*& data, unsigned& length) {
  if (!Current().ReadChunk(data, length)) {
    if (position_ >= firstSize_) return false;
    // The first stream ended early: go on with the second.
    position_ = firstSize_;
    if (!second_->ReadChunk(data, length)) return false;
  }
  position_ += length;
  return true;
}

bool CompoundStream::ReadByte(char& byte) {
  if (!Current().ReadByte(byte)) return false;
  ++position_;
  return true;
}

bool CompoundStream::PeekByte(char& byte) { return Current().PeekByte(byte); }

bool CompoundStream::Write(const void*, unsigned) { return false; }

bool CompoundStream::GetWriteBuffer(char*&, unsigned&) { return false; }

bool CompoundStream::CommitWrite(unsigned) { return false; }

bool CompoundStream::ReservedQuery() { return false; }
