#pragma once

#include <memory>

class Stream;

// The raw answer of a request: status line, headers, empty line, body.
class HttpResponse {
 public:
  HttpResponse();
  ~HttpResponse();
  HttpResponse(const HttpResponse&) = delete;
  HttpResponse& operator=(const HttpResponse&) = delete;

  // The transport code when not 0; 0xFFFF without data; 0 for a status in
  // 200-299; else the HTTP status. A leading 100 Continue block is skipped.
  int GetStatus();
  // The stream positioned at the body, or null without data.
  Stream* GetBody();

  void SetTransportError(int code) { transportError_ = code; }
  int GetTransportError() const { return transportError_; }
  // Takes ownership of the raw response.
  void SetStream(Stream* stream);
  Stream* GetStream() const { return stream_.get(); }

 private:
  bool ReadStatusTokens(int& status);

  int transportError_ = 0;
  unsigned bodyOffset_ = 0;
  std::unique_ptr<Stream> stream_;
};
