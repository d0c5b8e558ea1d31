#include "http/HttpResponse.h"

#include <cstdlib>

#include "finlet/Stream.h"

namespace {

constexpr unsigned kTokenSize = 64;
constexpr int kNoResponseData = 0xFFFF;
constexpr int kContinue = 100;

bool ReadNumber(Stream& stream, int& value) {
  char token[kTokenSize];
  if (!ReadToken(stream, token, sizeof(token), false)) return false;
  char* end = nullptr;
  long number = std::strtol(token, &end, 10);
  if (end == token || *end != '\0' || number < 100 || number > 999) return false;
  value = static_cast<int>(number);
  return true;
}

void SkipRestOfLine(Stream& stream) {
  char c;
  while (stream.ReadByte(c) && c != '\n') {
  }
}

// Reads header lines up to and including the empty line that ends them.
bool SkipHeaderLines(Stream& stream) {
  unsigned lineLength = 0;
  char c;
  while (stream.ReadByte(c)) {
    if (c == '\n') {
      if (lineLength == 0) return true;
      lineLength = 0;
    } else if (c != '\r') {
      ++lineLength;
    }
  }
  return false;
}

}  // namespace

HttpResponse::HttpResponse() = default;
HttpResponse::~HttpResponse() = default;

void HttpResponse::SetStream(Stream* stream) {
  stream_.reset(stream);
  bodyOffset_ = 0;
}

// Version token, then status token; a 100 block is passed over.
bool HttpResponse::ReadStatusTokens(int& status) {
  char token[kTokenSize];
  if (!ReadToken(*stream_, token, sizeof(token), false) || !ReadNumber(*stream_, status))
    return false;
  if (status != kContinue) return true;
  SkipRestOfLine(*stream_);
  return ReadToken(*stream_, token, sizeof(token), false) && ReadNumber(*stream_, status);
}

int HttpResponse::GetStatus() {
  if (transportError_ != 0) return transportError_;
  if (!stream_) return kNoResponseData;
  stream_->Seek(0);
  int status = 0;
  // An answer without a readable status line counts as no data.
  if (!ReadStatusTokens(status)) return kNoResponseData;
  return status >= 200 && status <= 299 ? 0 : status;
}

Stream* HttpResponse::GetBody() {
  if (!stream_) return nullptr;
  if (bodyOffset_ == 0) {
    stream_->Seek(0);
    int status = 0;
    if (!ReadStatusTokens(status)) {
      // No status line to go by: the body follows the first empty line.
      stream_->Seek(0);
      if (!SkipPast(*stream_, "\r\n\r\n", 4)) return nullptr;
    } else {
      SkipRestOfLine(*stream_);
      if (!SkipHeaderLines(*stream_)) return nullptr;
    }
    bodyOffset_ = stream_->Tell();
  }
  stream_->Seek(bodyOffset_);
  return stream_.get();
}
