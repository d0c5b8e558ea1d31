#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "LocalHttpServer.h"

namespace finlet::test {

// An OFX server on 127.0.0.1 over HTTPS (or plain HTTP): answers profile,
// account-information, statement and password-change requests from the
// files in the exchanges folder, or with the replies a test sets, and
// records what it received.
class OfxTestServer {
 public:
  enum class Kind { kProfile, kAccountInfo, kStatement, kPasswordChange, kUnknown };

  explicit OfxTestServer(bool secure = true);

  // Replaces the answer to one kind of request.
  void SetReply(Kind kind, const platform::test::ServerReply& reply);
  void SetBody(Kind kind, const std::string& ofx);

  platform::test::LocalHttpServer& Http() { return *server_; }
  std::string Url() const { return server_->BaseUrl() + "/ofx/server"; }

  static Kind KindOf(const std::string& requestBody);
  // A file of the exchanges folder.
  static std::string Exchange(const char* name);

 private:
  platform::test::ServerReply Answer(const platform::test::ReceivedRequest& request);

  std::mutex mutex_;
  std::map<Kind, platform::test::ServerReply> replies_;
  std::unique_ptr<platform::test::LocalHttpServer> server_;
};

}  // namespace finlet::test
