#pragma once

#include "finlet/PalmDateTime.h"

class HttpRequest;
class HttpResponse;
class Stream;

// The library's transport service: connection, request sending and the time
// helpers the clients share. One instance per process (GetHttp).
class Http {
 public:
  virtual ~Http() = default;
  // The answer, or null when no response object could be made; the caller
  // deletes it. A transport failure is the response's status.
  virtual HttpResponse* SendRequest(HttpRequest& request) = 0;
  // "User-Agent: ..." as a new stream the caller owns.
  virtual Stream* GetUserAgent() = 0;
  virtual bool Connect() = 0;
  virtual void Disconnect() = 0;
  // 31 random letters and digits, valid until the next call.
  virtual const char* GenerateRandomToken() = 0;
  virtual bool IsCancelled(int code) = 0;
  virtual bool IsError(int code) = 0;
  virtual PalmDateTime GetPalmDateTimeNow() = 0;
  virtual unsigned long GetUnixEpochOffset() = 0;
  // Seconds west of UTC.
  virtual long GetTimeZoneOffset() = 0;
  // Valid until the next call.
  virtual const char* FormatIso8601(PalmDateTime time, bool utc) = 0;
  virtual PalmDateTime ParseIso8601(const char* text) = 0;
};

// The process's transport service.
Http& GetHttp();

namespace finlet::test {
// Replaces the service until called again with null; returns the previous
// replacement. For tests of the clients without a network.
Http* ReplaceHttp(Http* replacement);
}  // namespace finlet::test
