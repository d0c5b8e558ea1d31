/*
 * Reads and writes one block of memory at a shared position_. length_ marks the end of the data
 * and capacity_ the end of the block. When a write needs room, the derived class's Grow either
 * supplies a larger block or refuses, and then the write fails with nothing changed.
 */
#include "finlet/SmallStream.h"

#include <algorithm>
#include <cstring>

unsigned SmallStream::Size() { return length_; }

unsigned SmallStream::Tell() { return position_; }

bool SmallStream::Seek(unsigned position) {
  if (position > length_) {
    position_ = length_;
    return false;
  }
  position_ = position;
  return true;
}

bool SmallStream::ReadChunk(const char*& data, unsigned& length) {
  data = data_ + position_;
  length = length_ - position_;
  position_ = length_;
  return length > 0;
}

bool SmallStream::ReadByte(char& byte) {
  if (position_ >= length_) return false;
  byte = data_[position_++];
  return true;
}

bool SmallStream::PeekByte(char& byte) {
  if (position_ >= length_) return false;
  byte = data_[position_];
  return true;
}

bool SmallStream::Write(const void* bytes, unsigned count) {
  // Tested by subtraction, because position_ + count could wrap round to a small number and pass
  // the capacity test below.
  if (count > ~0u - position_) return false;
  if (position_ + count >= capacity_ && !Grow(position_ + count)) return false;
  if (count > 0) std::memmove(data_ + position_, bytes, count);
  position_ += count;
  length_ = std::max(length_, position_);
  return true;
}

bool SmallStream::GetWriteBuffer(char*& buffer, unsigned& size) {
  if (position_ == capacity_ && !Grow(capacity_)) return false;
  buffer = data_ + position_;
  size = capacity_ - position_;
  return true;
}

bool SmallStream::CommitWrite(unsigned count) {
  if (count > capacity_ - position_) return false;
  position_ += count;
  length_ = std::max(length_, position_);
  return true;
}
