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
  // Ends a call that waits on the handle in another thread.
  virtual void Abort() {}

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
  void Abort() override { transfer.Abort(); }
};

// The live handles of the process. A call holds its object while it runs,
// so that closing the handle in another thread ends the call (as WinINet
// does) and the object goes when the call returns.
class InternetHandles {
 public:
  static InternetHandles& Instance();
  HINTERNET Add(std::unique_ptr<InternetObject> object);
  // Null (and ERROR_INVALID_HANDLE as last error) for an unknown handle or
  // one of another kind.
  std::shared_ptr<InternetObject> Find(HINTERNET handle);
  template <typename T>
  std::shared_ptr<T> FindAs(HINTERNET handle, InternetObject::Kind kind);
  bool Close(HINTERNET handle);
};

template <typename T>
std::shared_ptr<T> InternetHandles::FindAs(HINTERNET handle, InternetObject::Kind kind) {
  std::shared_ptr<InternetObject> object = Find(handle);
  if (!object) return nullptr;
  if (object->kind != kind) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  return std::static_pointer_cast<T>(std::move(object));
}

}  // namespace platform::inet
