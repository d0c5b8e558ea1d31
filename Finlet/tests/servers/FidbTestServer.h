#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "LocalHttpServer.h"

namespace finlet::test {

// An FI-directory server on 127.0.0.1: answers list requests and item
// requests with the texts a test sets, each followed by its signature made
// with the tests' private key, and records what it received.
class FidbTestServer {
 public:
  explicit FidbTestServer(bool secure);

  void SetListAnswer(const std::string& sgml) { Set(listAnswer_, sgml); }
  void SetItemAnswer(const std::string& sgml) { Set(itemAnswer_, sgml); }
  // Replaces the whole body sent after the next answers (signature included).
  void SetRawBody(const std::string& body) { Set(rawBody_, body); }

  platform::test::LocalHttpServer& Http() { return *server_; }
  std::string Url() const { return server_->BaseUrl() + "/koravel/FidbServer.exe"; }

  // The signature text (128 upper-case hexadecimal characters) of data.
  static std::string Sign(const std::string& data);

 private:
  void Set(std::string& field, const std::string& value) {
    std::lock_guard lock(mutex_);
    field = value;
  }
  platform::test::ServerReply Answer(const platform::test::ReceivedRequest& request);

  std::mutex mutex_;
  std::string listAnswer_;
  std::string itemAnswer_;
  std::string rawBody_;
  std::unique_ptr<platform::test::LocalHttpServer> server_;
};

}  // namespace finlet::test
