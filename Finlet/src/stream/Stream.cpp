/*
 * Offers helpers that work through the Stream interface alone: cutting out tokens, skipping past a
 * pattern, copying and writing text. They keep no state of their own and go on from the stream's
 * current position.
 */
#include "finlet/Stream.h"

#include <cstring>

Stream::~Stream() = default;

bool Stream::ReservedQuery() { return false; }

char* Stream::CopyString(const char* source, char* destination) {
  return std::strcpy(destination, source);
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsTerminator(char c, bool toLineEnd) {
  if (c == '\r' || c == '\n') return true;
  return !toLineEnd && (c == ' ' || c == '\t');
}

}  // namespace

// Leading white space, line ends included, is skipped and the terminator is consumed. A token
// longer than size - 1 is cut but still read to its end: with size 3, "Next" gives "Ne" and the
// stream stands after the whole word.
bool ReadToken(Stream& stream, char* buffer, unsigned size, bool toLineEnd) {
  if (size == 0) return false;
  char c = 0;
  while (stream.PeekByte(c) && IsSpace(c)) stream.ReadByte(c);
  unsigned copied = 0;
  while (stream.ReadByte(c)) {
    if (IsTerminator(c, toLineEnd)) break;
    if (copied + 1 < size) buffer[copied++] = c;
  }
  buffer[copied] = '\0';
  return copied > 0;
}

bool SkipPast(Stream& stream, const char* pattern, unsigned count) {
  if (count == 0) return true;
  unsigned matched = 0;
  char c = 0;
  while (stream.ReadByte(c)) {
    if (c == pattern[matched]) {
      if (++matched == count) return true;
    } else {
      matched = 0;
    }
  }
  return false;
}

bool CopyStream(Stream& destination, Stream& source) {
  const char* data = nullptr;
  unsigned length = 0;
  while (source.ReadChunk(data, length)) {
    if (!destination.Write(data, length)) return false;
  }
  return true;
}

bool WriteString(Stream& stream, const char* text) {
  return stream.Write(text, static_cast<unsigned>(std::strlen(text)));
}
