/*
 * Picks a stored HTTP reply by the request tag found in the posted body. The constructor fills the
 * map for every Kind, from exchange files or with a 400 for unrecognised requests, and only then
 * creates the server, so no request can meet an unfilled map. SetReply and Answer share the mutex,
 * so replies can be swapped while the server runs.
 */
#include "OfxTestServer.h"

#include <fstream>
#include <sstream>

namespace finlet::test {
namespace {

std::string Certificate(const char* name) {
  return platform::test::LocalHttpServer::CertificateFolder() + "/" + name;
}

}  // namespace

OfxTestServer::OfxTestServer(bool secure) {
  SetBody(Kind::kProfile, Exchange("profile.ofx"));
  SetBody(Kind::kAccountInfo, Exchange("accountinfo.ofx"));
  SetBody(Kind::kStatement, Exchange("statement.ofx"));
  SetBody(Kind::kPasswordChange, Exchange("passwordchange.ofx"));
  SetReply(Kind::kUnknown, platform::test::ServerReply::Http(400, "unknown request"));
  auto handler = [this](const platform::test::ReceivedRequest& request) { return Answer(request); };
  if (secure)
    server_ = std::make_unique<platform::test::LocalHttpServer>(handler, Certificate("server.pem"),
                                                                Certificate("server.key"));
  else
    server_ = std::make_unique<platform::test::LocalHttpServer>(handler);
}

void OfxTestServer::SetReply(Kind kind, const platform::test::ServerReply& reply) {
  platform::test::ServerReply kept = reply;
  // Moving the bytes behind a shared pointer lets Answer copy a reply without copying its body. A
  // reply that already has sharedRaw keeps it, and its raw text is dropped.
  if (!kept.sharedRaw) kept.sharedRaw = std::make_shared<const std::string>(std::move(kept.raw));
  kept.raw.clear();
  std::lock_guard lock(mutex_);
  replies_[kind] = std::move(kept);
}

void OfxTestServer::SetBody(Kind kind, const std::string& ofx) {
  SetReply(kind, platform::test::ServerReply::Http(200, ofx, "application/x-ofx"));
}

OfxTestServer::Kind OfxTestServer::KindOf(const std::string& body) {
  auto has = [&](const char* tag) { return body.find(tag) != std::string::npos; };
  // The first match wins: a body holding both PROFRQ and STMTRQ counts as a profile request.
  if (has("<PROFRQ>")) return Kind::kProfile;
  if (has("<ACCTINFORQ>")) return Kind::kAccountInfo;
  // The opening bracket is part of the search, so "<STMTRQ>" does not match inside "<CCSTMTRQ>"
  // and both need a test.
  if (has("<STMTRQ>") || has("<CCSTMTRQ>")) return Kind::kStatement;
  if (has("<PINCHRQ>")) return Kind::kPasswordChange;
  return Kind::kUnknown;
}

std::string OfxTestServer::Exchange(const char* name) {
  // Binary mode keeps the file's line ends unchanged; a file that cannot be opened yields an empty
  // string.
  std::ifstream in(std::string(FINLET_TEST_EXCHANGES) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

platform::test::ServerReply OfxTestServer::Answer(const platform::test::ReceivedRequest& request) {
  std::lock_guard lock(mutex_);
  return replies_[KindOf(request.body)];
}

}  // namespace finlet::test
