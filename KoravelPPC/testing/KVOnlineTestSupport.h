// Local OFX and FI-directory servers (HTTPS on 127.0.0.1, ephemeral ports)
// for the tests of the institutions' online operations, with a progress
// sink that records its steps and cancels when told. For tests only: the
// programs that include it are linked with the client library's objects
// that trust the test servers' signing key.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "FidbTestServer.h"
#include "OfxTestServer.h"
#include "model/CKVProgress.h"
#include "model/CKVRegistry.h"
#include "platform/inet.h"
#include "platform/test_hooks.h"

// Cancels at the first step with the value cancelOn (0xFFFF while data are
// exchanged, 0 while an answer is parsed) once onlyWhen, when set, holds;
// never when cancelOn is empty.
class FakeProgress : public CKVProgress {
 public:
  void Step(uint16_t progress) override {
    ++steps;
    lastStep = progress;
  }
  bool TakeCancelFlag() override {
    if (!cancelOn || lastStep != *cancelOn || (onlyWhen && !onlyWhen())) return false;
    cancelOn.reset();
    ++cancels;
    return true;
  }

  int steps = 0;
  int cancels = 0;
  uint16_t lastStep = 0;
  std::optional<uint16_t> cancelOn;
  std::function<bool()> onlyWhen;
};

// The test's own environment, made before any server thread starts.
struct OnlineTestEnvironment {
  OnlineTestEnvironment() {
    setenv("no_proxy", "127.0.0.1", 1);  // the local servers are never behind a proxy
    setenv("KORAVEL_CA_FILE",
           (platform::test::LocalHttpServer::CertificateFolder() + "/ca.pem").c_str(), 1);
  }
  ~OnlineTestEnvironment() {
    unsetenv("KORAVEL_CA_FILE");
    platform::test::SetNetworkAvailable(true);
    platform::test::SetFixedSystemTime(std::nullopt);
  }
  platform::test::ScopedDeviceRoot root;
};

class OnlineTest : public ::testing::Test {
 protected:
  using Kind = finlet::test::OfxTestServer::Kind;
  static constexpr std::uint32_t kBankUid = 12;

  OnlineTest() { UseWorkingServers(); }

  // The directory names the OFX server, whose profile names it too.
  void UseWorkingServers() {
    platform::test::SetNetworkAvailable(true);
    PointFidbAt(fidb.Url());
    fidb.SetRawBody("");
    fidb.SetItemAnswer(ItemAnswer(kBankUid, 3, ofx.Url()));
    ofx.SetBody(Kind::kProfile, Profile());
    for (Kind kind : {Kind::kAccountInfo, Kind::kStatement, Kind::kPasswordChange})
      ofx.SetBody(kind, finlet::test::OfxTestServer::Exchange(ExchangeOf(kind)));
  }

  std::string Profile() const {
    return Edited("profile.ofx", "https://127.0.0.1/ofx", ofx.Url());
  }

  static void PointFidbAt(const std::string& url) {
    CKVRegistry settings;
    ASSERT_TRUE(settings.Create(HKEY_CURRENT_USER, u"Software\\Quillon\\Koravel HandHeld"));
    ASSERT_TRUE(settings.SetString(u"Fidb Server", platform::Utf8ToUtf16(url)));
  }

  // A directory answer with an institution's connection data; `more` goes
  // after the URL (ORG, FID, APPID, APPVER elements).
  static std::string ItemAnswer(std::uint32_t uid, unsigned version, const std::string& url,
                                const std::string& more = "<ORG>BANK<FID>1001") {
    std::string answer = "<KVFI><INFORS1><UID>" + std::to_string(uid) + "<VER>" +
                         std::to_string(version);
    if (!url.empty()) answer += "<URL>" + url;
    return answer + more + "</INFORS1></KVFI>";
  }

  // The exchange file with the first text replaced.
  static std::string Edited(const char* exchange, const std::string& from, const std::string& to) {
    std::string text = finlet::test::OfxTestServer::Exchange(exchange);
    const std::size_t at = text.find(from);
    if (at == std::string::npos) ADD_FAILURE() << from << " not in " << exchange;
    else text.replace(at, from.size(), to);
    return text;
  }

  static const char* ExchangeOf(Kind kind) {
    switch (kind) {
      case Kind::kProfile: return "profile.ofx";
      case Kind::kAccountInfo: return "accountinfo.ofx";
      case Kind::kStatement: return "statement.ofx";
      default: return "passwordchange.ofx";
    }
  }

  // An answer whose status after `where` ("<SONRS>" for the signon, else
  // the transaction's "<TRNUID>n") is this code and text.
  static std::string Refused(const std::string& answer, const std::string& where, int code,
                             const std::string& message) {
    const std::string ok = where + "<STATUS><CODE>0<SEVERITY>INFO";
    std::string text = answer;
    const std::size_t at = text.find(ok);
    if (at == std::string::npos) ADD_FAILURE() << ok << " not in the answer";
    else text.replace(at, ok.size(), where + "<STATUS><CODE>" + std::to_string(code) +
                                         "<SEVERITY>ERROR<MESSAGE>" + message);
    return text;
  }

  static std::string UnusedUrl(const char* path) {
    return "https://127.0.0.1:" +
           std::to_string(platform::test::LocalHttpServer::UnusedPort()) + path;
  }

  static bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
  }

  OnlineTestEnvironment environment;
  finlet::test::FidbTestServer fidb{true};
  finlet::test::OfxTestServer ofx{true};
  FakeProgress progress;
};
