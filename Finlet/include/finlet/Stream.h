// Byte streams that carry every request and response of the library.
#pragma once

#include "finlet/Export.h"

// Abstract byte stream with one position for reading and writing.
class FINLET_API Stream {
 public:
  virtual ~Stream();
  virtual unsigned Size() = 0;
  virtual bool Seek(unsigned position) = 0;
  // Hands out the next run of readable bytes and moves past them.
  virtual bool ReadChunk(const char*& data, unsigned& length) = 0;
  virtual bool ReadByte(char& byte) = 0;
  virtual bool PeekByte(char& byte) = 0;
  virtual unsigned Tell() = 0;
  virtual bool Write(const void* bytes, unsigned count) = 0;
  // Free room to write into directly; CommitWrite then counts what was used.
  virtual bool GetWriteBuffer(char*& buffer, unsigned& size) = 0;
  virtual bool CommitWrite(unsigned count) = 0;
  virtual bool ReservedQuery();
  virtual char* CopyString(const char* source, char* destination);
};

// Skips blanks, tabs and line ends, then copies up to a terminator (line end,
// and unless toLineEnd also a blank or tab), at most size - 1 bytes.
FINLET_API bool ReadToken(Stream& stream, char* buffer, unsigned size, bool toLineEnd);
// Reads until the last count bytes read equal pattern.
FINLET_API bool SkipPast(Stream& stream, const char* pattern, unsigned count);
FINLET_API bool CopyStream(Stream& destination, Stream& source);
FINLET_API bool WriteString(Stream& stream, const char* text);
