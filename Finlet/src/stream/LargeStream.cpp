/*
 * Reads and writes a large store through one window of memory, which holds either bytes read ahead
 * or bytes waiting to be written. Reads hand out pointers into the window and refill it through
 * ReadBlock; writes gather there until Flush passes them to WriteBlock. Size and Seek flush first,
 * so the store has the waiting bytes before it is measured or moved. AllocateWindow must have
 * succeeded before data can pass either way.
 */
#include "finlet/LargeStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

LargeStream::LargeStream(unsigned windowSize) : windowSize_(windowSize) {}

LargeStream::~LargeStream() { std::free(window_); }

bool LargeStream::AllocateWindow() {
  if (window_ == nullptr) window_ = static_cast<char*>(std::malloc(windowSize_));
  return window_ != nullptr;
}

bool LargeStream::Flush() {
  if (dirty_) {
    unsigned done = 0;
    while (done < filled_) {
      unsigned written = 0;
      // A block may be written in part, so the loop goes on from done. Success with zero bytes
      // counts as failure, or the loop would not end.
      if (!WriteBlock(window_ + done, filled_ - done, written) || written == 0) {
        failed_ = true;
        break;
      }
      done += written;
    }
    dirty_ = false;
  }
  filled_ = 0;
  readable_ = 0;
  readPointer_ = window_;
  return !failed_;
}

unsigned LargeStream::Size() {
  Flush();
  return GetStorageSize();
}

unsigned LargeStream::Tell() { return readPosition_; }

bool LargeStream::Seek(unsigned position) {
  if (!Flush()) return false;
  readPosition_ = position;
  return SeekStorage(position);
}

bool LargeStream::FillWindow() {
  if (!Flush() || window_ == nullptr) return false;
  unsigned read = 0;
  if (!ReadBlock(window_, windowSize_, read) || read == 0) return false;
  filled_ = read;
  readPointer_ = window_;
  readable_ = read;
  return true;
}

bool LargeStream::ReadChunk(const char*& data, unsigned& length) {
  if (readable_ == 0 && !FillWindow()) return false;
  // The caller gets a pointer into the window itself, which stays good only until the window is
  // filled or written again.
  data = readPointer_;
  length = readable_;
  readPosition_ += readable_;
  readPointer_ += readable_;
  readable_ = 0;
  return true;
}

bool LargeStream::PeekByte(char& byte) {
  if (readable_ == 0 && !FillWindow()) return false;
  byte = *readPointer_;
  return true;
}

bool LargeStream::ReadByte(char& byte) {
  if (!PeekByte(byte)) return false;
  ++readPointer_;
  --readable_;
  ++readPosition_;
  return true;
}

bool LargeStream::GetWriteBuffer(char*& buffer, unsigned& size) {
  if (failed_ || window_ == nullptr) return false;
  if (!dirty_) {
    // Bytes left over from reading are dropped, since filled_ now counts bytes waiting to be
    // written.
    filled_ = 0;
    readable_ = 0;
  }
  if (filled_ == windowSize_ && !Flush()) return false;
  buffer = window_ + filled_;
  size = windowSize_ - filled_;
  return true;
}

bool LargeStream::CommitWrite(unsigned count) {
  filled_ = std::min(windowSize_, filled_ + count);
  dirty_ = true;
  return true;
}

bool LargeStream::Write(const void* bytes, unsigned count) {
  const char* source = static_cast<const char*>(bytes);
  while (count > 0) {
    char* buffer = nullptr;
    unsigned room = 0;
    if (!GetWriteBuffer(buffer, room)) return false;
    const unsigned piece = std::min(room, count);
    std::memcpy(buffer, source, piece);
    CommitWrite(piece);
    source += piece;
    count -= piece;
  }
  return !failed_;
}
