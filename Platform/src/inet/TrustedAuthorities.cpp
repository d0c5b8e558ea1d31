/*
 * Switches on peer and host checks for an easy handle and chooses where its trusted certificates
 * come from. Without a readable extra file the handle takes the process's store. With one,
 * CombinedBundle joins the system bundle and the extra file in memory: the proxy side gets that
 * blob, and the server side gets it only when the process's store can't be used.
 */
#include "TrustedAuthorities.h"

#include "CurlLibrary.h"
#include "ProcessTrustStore.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace platform::inet {
namespace {

bool ReadWholeFile(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  contents = text.str();
  return true;
}

// The system bundle with the extra file appended, built once per extra file.
class CombinedBundle {
 public:
  const std::string* For(const CurlLibrary& curl, CURL* easy, const std::string& extraFile) {
    std::lock_guard lock(mutex_);
    // The joined text is kept while the file name stays the same, so a change to the file's
    // contents isn't noticed.
    if (extraFile == extraFile_ && !bundle_.empty()) return &bundle_;
    std::string extra;
    if (!ReadWholeFile(extraFile, extra)) return nullptr;
    std::string system;
    char* defaultBundle = nullptr;
    if (curl.easy_getinfo(easy, CURLINFO_CAINFO, &defaultBundle) == CURLE_OK && defaultBundle)
      ReadWholeFile(defaultBundle, system);
    // Keeps the extra file's first line from running on from the bundle's last one.
    if (!system.empty() && system.back() != '\n') system += '\n';
    bundle_ = system + extra;
    extraFile_ = extraFile;
    return &bundle_;
  }

 private:
  std::mutex mutex_;
  std::string extraFile_;
  std::string bundle_;
};

CombinedBundle& Bundle() {
  static CombinedBundle bundle;
  return bundle;
}

}  // namespace

bool ApplyTrustedAuthorities(const CurlLibrary& curl, CURL* easy) {
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.easy_setopt(easy, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(easy, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
  const char* extraFile = std::getenv("KORAVEL_CA_FILE");
  const bool hasExtraFile = extraFile && *extraFile;
  const std::string* bundle = hasExtraFile ? Bundle().For(curl, easy, extraFile) : nullptr;
  if (!bundle) {  // an unreadable extra file adds nothing
    // The result can be ignored: when the store isn't taken, libcurl's own default authorities
    // remain in force.
    ProcessTrustStore::Apply(curl, easy, "");
    return true;
  }
  curl_blob blob{const_cast<char*>(bundle->data()), bundle->size(), CURL_BLOB_COPY};
  curl.easy_setopt(easy, CURLOPT_PROXY_CAINFO_BLOB, &blob);
  if (ProcessTrustStore::Apply(curl, easy, extraFile)) return true;
  return curl.easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK;
}

}  // namespace platform::inet
