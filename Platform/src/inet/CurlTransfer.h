#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::inet {

class CurlLibrary;

// How a request reaches its server.
struct TransferSettings {
  enum class ProxyMode { kEnvironment, kDirect, kNamed };
  std::string url;
  std::string method;
  bool http10 = false;
  std::vector<std::string> headers;  // "Name: value"
  ProxyMode proxyMode = ProxyMode::kEnvironment;
  std::string proxy;
  std::string proxyBypass;
  DWORD connectTimeoutMs = 60000;
  DWORD receiveTimeoutMs = 60000;
  // The whole exchange, however steadily the bytes come.
  DWORD totalTimeoutMs = 300000;
};

// One HTTP exchange on libcurl, driven step by step: Start connects and
// sends the request head, the body follows piece by piece, Finish waits for
// the answer's headers and Read hands out its body. Results are 0 or a
// WinINet error code.
class CurlTransfer {
 public:
  CurlTransfer() = default;
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  DWORD Start(const TransferSettings& settings, std::uint64_t bodySize);
  DWORD WriteBody(const void* bytes, std::size_t count);
  DWORD Finish();
  DWORD Read(void* buffer, std::size_t size, std::size_t& read);
  // What Read hands out without waiting; waits for bytes when none are
  // there, 0 at the end of the body.
  DWORD Available(std::size_t& available);
  // From any thread: the step under way, and every later one, ends with
  // ERROR_INTERNET_OPERATION_CANCELLED.
  void Abort();

  bool Started() const { return easy_ != nullptr; }
  bool HeadersComplete() const { return headersComplete_; }
  const std::string& RawHeaders() const { return rawHeaders_; }
  int FinalStatus() const { return status_; }

 private:
  static std::size_t OnUpload(char* buffer, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* buffer, std::size_t size, std::size_t count, void* self);
  static std::size_t OnBody(char* buffer, std::size_t size, std::size_t count, void* self);
  DWORD Configure(const TransferSettings& settings, std::uint64_t bodySize);
  void HeaderLine(std::string line);
  template <typename Predicate>
  DWORD PumpUntil(Predicate done);
  DWORD Resume();
  // Once every received byte is read: waits for more, or the end.
  DWORD Refill();

  const CurlLibrary* curl_ = nullptr;  // set with easy_
  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  std::atomic<bool> aborted_{false};
  std::mutex wakeMutex_;  // multi_ as Abort sees it
  curl_slist* headerList_ = nullptr;
  bool finished_ = false;
  CURLcode result_ = CURLE_OK;
  char errorText_[CURL_ERROR_SIZE] = {};

  std::uint64_t bodySize_ = 0;
  std::uint64_t bodySent_ = 0;
  std::string pendingBody_;
  std::size_t pendingOffset_ = 0;
  bool uploadAsked_ = false;
  bool paused_ = false;

  std::string rawHeaders_;
  int status_ = 0;
  int blockStatus_ = 0;
  bool headersComplete_ = false;

  std::string received_;
  std::size_t receivedOffset_ = 0;
};

}  // namespace platform::inet
