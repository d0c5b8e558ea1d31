#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CurlTransfer.h"
#include "platform/inet.h"
#include "platform/kernel.h"

namespace platform::inet {

// What every internet handle knows; children copy it from their parent.
struct InternetObject {
  enum class Kind { kSession, kConnection, kRequest };
  explicit InternetObject(Kind k) : kind(k) {}
  virtual ~InternetObject() = default;

  Kind kind;
  TransferSettings::ProxyMode proxyMode = TransferSettings::ProxyMode::kEnvironment;
  std::string proxy;
  std::string proxyBypass;
  DWORD connectTimeoutMs = 60000;
  DWORD receiveTimeoutMs = 60000;
};

struct SessionObject : InternetObject {
  SessionObject() : InternetObject(Kind::kSession) {}
};

struct ConnectionObject : InternetObject {
  ConnectionObject() : InternetObject(Kind::kConnection) {}
  std::string host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
};

struct RequestObject : InternetObject {
  RequestObject() : InternetObject(Kind::kRequest) {}
  std::string url;
  std::string method;
  bool http10 = false;
  std::vector<std::string> headers;
  CurlTransfer transfer;
};

// The live handles of the process.
class InternetHandles {
 public:
  static InternetHandles& Instance();
  HINTERNET Add(std::unique_ptr<InternetObject> object);
  // Null (and ERROR_INVALID_HANDLE as last error) for an unknown handle or
  // one of another kind.
  InternetObject* Find(HINTERNET handle);
  template <typename T>
  T* FindAs(HINTERNET handle, InternetObject::Kind kind);
  bool Close(HINTERNET handle);
};

template <typename T>
T* InternetHandles::FindAs(HINTERNET handle, InternetObject::Kind kind) {
  InternetObject* object = Find(handle);
  if (!object) return nullptr;
  if (object->kind != kind) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  return static_cast<T*>(object);
}

}  // namespace platform::inet
