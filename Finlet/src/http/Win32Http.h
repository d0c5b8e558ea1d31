/*
 * Declares the transport that connects, sends a request and returns its answer, along with the
 * token and date helpers. Connection and proxy state persist between calls, while the handles of a
 * single send live in an Exchange.
 */
#pragma once

#include <cstddef>
#include <string>

#include "http/Http.h"
#include "platform/inet.h"

// The transport on WinINet and the Connection Manager.
class Win32Http : public Http {
 public:
  // Upper limit for one body write or read.
  static constexpr unsigned kPieceSize = 2048;
  // No real statement comes near it; a longer answer is refused.
  static constexpr std::size_t kMaxAnswerBytes = 16u << 20;
  // A request that must go over TLS asked for a plain connection.
  static constexpr int kInsecureTransportRefused = 5;

  Win32Http();
  ~Win32Http() override;
  Win32Http(const Win32Http&) = delete;
  Win32Http& operator=(const Win32Http&) = delete;

  HttpResponse* SendRequest(HttpRequest& request) override;
  Stream* GetUserAgent() override;
  bool Connect() override;
  void Disconnect() override;
  const char* GenerateRandomToken() override;
  bool IsCancelled(int code) override;
  bool IsError(int code) override;
  PalmDateTime GetPalmDateTimeNow() override;
  unsigned long GetUnixEpochOffset() override;
  long GetTimeZoneOffset() override;
  const char* FormatIso8601(PalmDateTime time, bool utc) override;
  PalmDateTime ParseIso8601(const char* text) override;

  bool IsProxyInUse() const { return proxyInUse_; }
  const std::u16string& ProxyServer() const { return proxyServer_; }

 private:
  struct Exchange;
  int Send(HttpRequest& request, Exchange& exchange, HttpResponse& response);
  int AddHeaders(HttpRequest& request, Stream& serialized, Exchange& exchange);
  int SendBody(HttpRequest& request, Stream& serialized, Exchange& exchange);
  int ReceiveResponse(HttpRequest& request, Exchange& exchange, HttpResponse& response);
  bool QueryProxy();
  static std::string ProgramName();
  static std::string ProgramVersion();

  // Null while no connection is held.
  HANDLE connection_ = nullptr;
  bool proxyInUse_ = false;
  // Meaningful only while proxyInUse_ is true; a later direct connection leaves the old name here.
  std::u16string proxyServer_;
  // Room for 31 characters and the terminator. Callers receive pointers into this and isoBuffer_,
  // so both must live as long as the object.
  char token_[32] = {};
  char isoBuffer_[64] = {};
};
