/*
 * Serves canned SGML over HTTP or HTTPS and signs it on the fly. Each request reaches Answer,
 * which picks a text under the mutex the setters also take, so a change made between requests
 * shows in the next reply. Sign reads the key file anew on each call and appends its result
 * directly to the text, with no separator.
 */
#include "FidbTestServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <vector>

namespace finlet::test {
namespace {

std::string Certificate(const char* name) {
  return platform::test::LocalHttpServer::CertificateFolder() + "/" + name;
}

}  // namespace

FidbTestServer::FidbTestServer(bool secure) {
  // The handler keeps this pointer; server_ is the last member, so it is destroyed before the
  // texts and mutex that Answer uses.
  auto handler = [this](const platform::test::ReceivedRequest& request) { return Answer(request); };
  if (secure)
    server_ = std::make_unique<platform::test::LocalHttpServer>(handler, Certificate("server.pem"),
                                                                Certificate("server.key"));
  else
    server_ = std::make_unique<platform::test::LocalHttpServer>(handler);
}

platform::test::ServerReply FidbTestServer::Answer(const platform::test::ReceivedRequest& request) {
  std::lock_guard lock(mutex_);
  // A raw body wins over both texts and gets no signature added; setting it to an empty string
  // brings the signed answers back.
  if (!rawBody_.empty()) return platform::test::ServerReply::Http(200, rawBody_, "text/sgml");
  const bool item = request.body.find("<INFORQ1>") != std::string::npos;
  const std::string& sgml = item ? itemAnswer_ : listAnswer_;
  return platform::test::ServerReply::Http(200, sgml + Sign(sgml), "text/sgml");
}

std::string FidbTestServer::Sign(const std::string& data) {
  std::string text;
  FILE* file = std::fopen(FINLET_FIDB_TEST_PRIVATE_KEY, "r");
  if (!file) return text;
  EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  size_t length = 0;
  std::vector<unsigned char> signature;
  // The first Final call, given no buffer, only reports the size needed; the second writes the
  // signature.
  if (key && context && EVP_DigestSignInit(context, nullptr, EVP_md5(), nullptr, key) == 1 &&
      EVP_DigestSignUpdate(context, data.data(), data.size()) == 1 &&
      EVP_DigestSignFinal(context, nullptr, &length) == 1) {
    signature.resize(length);
    if (EVP_DigestSignFinal(context, signature.data(), &length) != 1) signature.clear();
    signature.resize(length);
  }
  EVP_MD_CTX_free(context);
  EVP_PKEY_free(key);
  // Two digits and the terminating null: byte 0x0A becomes "0A", so 64 bytes give 128 characters.
  char pair[3];
  for (unsigned char byte : signature) {
    std::snprintf(pair, sizeof(pair), "%02X", byte);
    text += pair;
  }
  return text;
}

}  // namespace finlet::test
