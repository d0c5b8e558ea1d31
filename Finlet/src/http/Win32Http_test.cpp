#include "http/Win32Http.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "LocalHttpServer.h"
#include "finlet/Stream.h"
#include "finlet/Win32SmallStream.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "finlet/CFinlet.h"
#include "platform/test_hooks.h"
#include "platform/testing_freed_memory.h"

using platform::test::LocalHttpServer;
using platform::test::ServerReply;

namespace {

std::string Rest(Stream* stream) {
  std::string text;
  char c;
  while (stream && stream->ReadByte(c)) text += c;
  return text;
}

// Answers every progress poll with true until the cancel-th one.
struct ProgressCounter {
  int polls = 0;
  int cancelAt = 0;  // 0: never
  static bool Callback(void* context, HTTPProgressInfo*, long value) {
    auto* self = static_cast<ProgressCounter*>(context);
    EXPECT_EQ(value, -1);
    ++self->polls;
    return self->cancelAt == 0 || self->polls < self->cancelAt;
  }
};

// Answers the polls with true until the server has gone silent, then
// cancels at the given poll after that (counted from 1).
struct CancelWhenSilent {
  std::atomic<bool> silent{false};
  int cancelAt = 1;
  int pollsWhileSilent = 0;
  std::function<bool()> isSilent;  // asked at each poll, when set
  static bool Callback(void* context, HTTPProgressInfo*, long) {
    auto* self = static_cast<CancelWhenSilent*>(context);
    if (self->isSilent && self->isSilent()) self->silent = true;
    if (!self->silent) return true;
    return ++self->pollsWhileSilent < self->cancelAt;
  }
};

// A port on which connections are taken in by the system and nothing is
// ever read or said.
class SilentListener {
 public:
  SilentListener() {
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(socket_, 4);
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() { close(socket_); }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  int Port() const { return port_; }
  // True once a connection waits to be accepted.
  bool HasConnection() const {
    pollfd p{socket_, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }

 private:
  int socket_ = -1;
  int port_ = 0;
};

template <typename Progress>
std::unique_ptr<HttpRequest> Post(const std::string& url, const std::string& body,
                                  Progress& progress) {
  auto request = std::make_unique<HttpRequest>();
  request->SetMethod("POST");
  request->SetVersion("1.0");
  request->SetUrl(url.c_str());
  request->SetContentType("text/sgml");
  request->AddHeader("Accept: */*");
  auto* stream = new Win32SmallStream();
  WriteString(*stream, body.c_str());
  request->SetBody(stream);
  request->SetProgressCallback(&Progress::Callback, &progress);
  return request;
}

class Win32HttpTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("no_proxy", "127.0.0.1", 1); }
  std::unique_ptr<HttpResponse> Send(HttpRequest& request) {
    EXPECT_TRUE(http_.Connect());
    std::unique_ptr<HttpResponse> response(http_.SendRequest(request));
    http_.Disconnect();
    return response;
  }
  static std::string Certificate(const char* name) {
    return LocalHttpServer::CertificateFolder() + "/" + name;
  }

  platform::test::ScopedDeviceRoot root_;
  Win32Http http_;
};

}  // namespace

TEST_F(Win32HttpTest, PlainRequestCarriesTheSerializedHeadersAndBody) {
  LocalHttpServer server([](const auto&) { return ServerReply::Http(200, "<KVFI>answer"); });
  ProgressCounter progress;
  std::string body(5000, 'b');
  auto request = Post(server.BaseUrl() + "/koravel/FidbServer.exe", body, progress);
  request->SetPlainHttpAllowed(true);
  auto response = Send(*request);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->GetStatus(), 0);
  EXPECT_EQ(Rest(response->GetBody()), "<KVFI>answer");

  auto received = server.Requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].requestLine, "POST /koravel/FidbServer.exe HTTP/1.0");
  EXPECT_EQ(received[0].Header("Host"), "127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(received[0].Header("Content-Type"), "text/sgml");
  EXPECT_EQ(received[0].Header("Content-Length"), "5000");
  EXPECT_EQ(received[0].Header("Accept"), "*/*");
  EXPECT_EQ(received[0].body, body);
  EXPECT_GT(progress.polls, 50);  // one per header byte, piece and read
}

TEST_F(Win32HttpTest, HttpStatusAndContinueReachTheResponse) {
  LocalHttpServer server([](const platform::test::ReceivedRequest& r) {
    if (r.target == "/fail") return ServerReply::Http(500, "oops");
    ServerReply reply = ServerReply::Http(200, "after continue");
    reply.raw = "HTTP/1.1 100 Continue\r\n\r\n" + reply.raw;
    return reply;
  });
  ProgressCounter progress;
  auto failing = Post(server.BaseUrl() + "/fail", "x", progress);
  failing->SetPlainHttpAllowed(true);
  EXPECT_EQ(Send(*failing)->GetStatus(), 500);

  auto continued = Post(server.BaseUrl() + "/continue", "x", progress);
  continued->SetPlainHttpAllowed(true);
  auto response = Send(*continued);
  EXPECT_EQ(response->GetStatus(), 0);
  EXPECT_EQ(Rest(response->GetBody()), "after continue");
}

TEST_F(Win32HttpTest, PlainHttpIsRefusedUnlessTheRequestAllowsIt) {
  LocalHttpServer server([](const auto&) { return ServerReply::Http(200, "x"); });
  ProgressCounter progress;
  auto request = Post(server.BaseUrl() + "/ofx", "<USERPASS>secret", progress);
  EXPECT_EQ(Send(*request)->GetStatus(), Win32Http::kInsecureTransportRefused);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Win32HttpTest, RefusedConnectionGivesItsCode) {
  ProgressCounter progress;
  auto request = Post("http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/",
                      "x", progress);
  request->SetPlainHttpAllowed(true);
  EXPECT_EQ(Send(*request)->GetStatus(), 12029);
}

// The request body holds the password; a send that fails before the body
// went out frees no copy of it.
TEST_F(Win32HttpTest, AFailedSendFreesNoCopyOfTheBody) {
  if (!freed_memory_watch::Scope::Available()) GTEST_SKIP() << "the sanitizer owns free";
  ProgressCounter progress;
  auto request = Post("http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/",
                      "<OFX><USERPASS>s3cr3t-pass</OFX>", progress);
  request->SetPlainHttpAllowed(true);
  freed_memory_watch::Scope watch("s3cr3t-pass");
  EXPECT_EQ(Send(*request)->GetStatus(), 12029);
  request.reset();
  EXPECT_EQ(watch.Found(), 0);
}

// Read as it arrives, in pieces of at most 2,048 bytes with a poll before
// each: an answer longer than the platform's receive window arrives whole.
TEST_F(Win32HttpTest, ALargeAnswerArrivesWholeInPiecesOfAtMost2048Bytes) {
  std::string answer;
  for (int i = 0; answer.size() < 3u * 1024 * 1024; ++i) answer += std::to_string(i) + ",";
  LocalHttpServer server([&answer](const auto&) { return ServerReply::Http(200, answer); });
  ProgressCounter progress;
  auto request = Post(server.BaseUrl() + "/", "x", progress);
  request->SetPlainHttpAllowed(true);
  auto response = Send(*request);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->GetStatus(), 0);
  EXPECT_TRUE(Rest(response->GetBody()) == answer);
  EXPECT_GE(progress.polls, static_cast<int>(answer.size() / Win32Http::kPieceSize));
}

TEST_F(Win32HttpTest, AnAnswerPastTheBoundIsRefused) {
  LocalHttpServer server([](const auto&) {
    return ServerReply::Http(200, std::string(Win32Http::kMaxAnswerBytes + 1, 'a'));
  });
  ProgressCounter progress;
  auto request = Post(server.BaseUrl() + "/", "x", progress);
  request->SetPlainHttpAllowed(true);
  EXPECT_EQ(Send(*request)->GetStatus(), kFinletAnswerTooLarge);
}

// A full storage cannot keep the answer: whether the last bytes or earlier
// ones found no room, the send says the storage is full.
TEST_F(Win32HttpTest, AnAnswerTheStorageHasNoRoomForGivesDiskFull) {
  struct Case {
    long long room;
    std::size_t answerBytes;
  };
  const Case cases[] = {{0, 100}, {0, 10000}, {5000, 10000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.room << " bytes of room, " << c.answerBytes << " to keep");
    LocalHttpServer server([&c](const auto&) { return ServerReply::Http(200, std::string(c.answerBytes, 'a')); });
    ProgressCounter progress;
    auto request = Post(server.BaseUrl() + "/", "x", progress);
    request->SetPlainHttpAllowed(true);
    platform::test::FillStorageAfter(c.room);
    auto response = Send(*request);
    const int status = response->GetStatus();
    const Stream* body = response->GetBody();
    platform::test::FillStorageAfter(-1);
    EXPECT_EQ(status, ERROR_DISK_FULL);
    EXPECT_EQ(body, nullptr);
  }
}

TEST_F(Win32HttpTest, CancelDuringUploadStopsAfterThePieceWith1223) {
  LocalHttpServer server([](const auto&) { return ServerReply::Http(200, "x"); });
  // A body of one piece shows how many polls come before the body: after
  // it come the end of the request and two reads (one byte, then none).
  ProgressCounter measure;
  auto probe = Post(server.BaseUrl() + "/", std::string(1000, 'p'), measure);
  probe->SetPlainHttpAllowed(true);
  Send(*probe);
  const int pollsBeforeBody = measure.polls - 4;

  ProgressCounter progress;
  progress.cancelAt = pollsBeforeBody + 1;  // the poll after the first of three pieces
  auto request = Post(server.BaseUrl() + "/", std::string(5000, 'u'), progress);
  request->SetPlainHttpAllowed(true);
  EXPECT_EQ(Send(*request)->GetStatus(), 1223);
  EXPECT_EQ(progress.polls, progress.cancelAt);
  auto received = server.Requests();
  if (received.size() == 2) {
    EXPECT_LT(received[1].body.size(), 5000u);
  }
}

TEST_F(Win32HttpTest, CancelWhileReceivingGives1223) {
  LocalHttpServer server([](const auto&) { return ServerReply::Http(200, std::string(10000, 'r')); });
  ProgressCounter progress;
  auto request = Post(server.BaseUrl() + "/", "x", progress);
  request->SetPlainHttpAllowed(true);
  ProgressCounter measure;
  auto probe = Post(server.BaseUrl() + "/", "x", measure);
  probe->SetPlainHttpAllowed(true);
  Send(*probe);
  progress.cancelAt = measure.polls - 1;  // before the last read
  EXPECT_EQ(Send(*request)->GetStatus(), 1223);
}

// Cancel ends the exchange at once however long the server stays silent:
// while the connection is made, while the answer's headers are awaited and
// while its body is. Each server says nothing for far longer than the test.
TEST_F(Win32HttpTest, CancelEndsTheExchangeWhileTheServerIsSilent) {
  {
    SilentListener listener;  // a secure connection waits for the handshake
    CancelWhenSilent progress;
    progress.isSilent = [&listener] { return listener.HasConnection(); };
    auto request = Post("https://127.0.0.1:" + std::to_string(listener.Port()) + "/", "x", progress);
    EXPECT_EQ(Send(*request)->GetStatus(), 1223) << "connecting";
    EXPECT_EQ(progress.pollsWhileSilent, 1);
  }
  {
    CancelWhenSilent progress;
    LocalHttpServer server([&progress](const auto&) {
      progress.silent = true;
      ServerReply reply;
      reply.delayMs = 20000;
      reply.closeWithoutReply = true;
      return reply;
    });
    // Without a body the request reaches the server only once the send
    // waits for the answer, so no poll of the send comes after it.
    auto request = Post(server.BaseUrl() + "/", "", progress);
    request->SetPlainHttpAllowed(true);
    EXPECT_EQ(Send(*request)->GetStatus(), 1223) << "awaiting the headers";
    EXPECT_EQ(progress.pollsWhileSilent, 1);
  }
  {
    CancelWhenSilent progress;
    // Once the headers are in, one poll follows the end of the send and one
    // comes before the first read: the third is one while that read waits.
    progress.cancelAt = 3;
    LocalHttpServer server([&progress](const auto&) {
      progress.silent = true;
      ServerReply reply;
      reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n";
      reply.holdMs = 20000;
      return reply;
    });
    auto request = Post(server.BaseUrl() + "/", "", progress);
    request->SetPlainHttpAllowed(true);
    EXPECT_EQ(Send(*request)->GetStatus(), 1223) << "awaiting the body";
    EXPECT_EQ(progress.pollsWhileSilent, 3);
  }
}

#ifdef PLATFORM_INET_TEST_TLS
TEST_F(Win32HttpTest, SecureRequestVerifiesTheServer) {
  LocalHttpServer server([](const auto&) { return ServerReply::Http(200, "tls answer"); },
                         Certificate("server.pem"), Certificate("server.key"));
  ProgressCounter progress;
  unsetenv("KORAVEL_CA_FILE");
  auto untrusted = Post(server.BaseUrl() + "/ofx", "x", progress);
  EXPECT_EQ(Send(*untrusted)->GetStatus(), 12045);
  EXPECT_TRUE(server.Requests().empty());

  setenv("KORAVEL_CA_FILE", Certificate("ca.pem").c_str(), 1);
  auto trusted = Post(server.BaseUrl() + "/ofx", "x", progress);
  auto response = Send(*trusted);
  unsetenv("KORAVEL_CA_FILE");
  EXPECT_EQ(response->GetStatus(), 0);
  EXPECT_EQ(Rest(response->GetBody()), "tls answer");
}
#endif

TEST_F(Win32HttpTest, NoNetworkMeansNoConnection) {
  platform::test::SetNetworkAvailable(false);
  EXPECT_FALSE(http_.Connect());
  platform::test::SetNetworkAvailable(true);
  EXPECT_TRUE(http_.Connect());
  http_.Disconnect();
}

TEST_F(Win32HttpTest, RandomTokenAndCodeHelpers) {
  std::string token = http_.GenerateRandomToken();
  ASSERT_EQ(token.size(), 31u);
  for (char c : token) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
  EXPECT_TRUE(http_.IsCancelled(1223));
  EXPECT_FALSE(http_.IsError(1223));
  EXPECT_FALSE(http_.IsError(0));
  EXPECT_TRUE(http_.IsError(12029));
  EXPECT_EQ(http_.GetUnixEpochOffset(), 2082844800ul);
  std::unique_ptr<Stream> agent(http_.GetUserAgent());
  ASSERT_TRUE(agent);
  EXPECT_EQ(Rest(agent.get()).rfind("User-Agent: Windows-Mobile-6 ", 0), 0u);
}

TEST_F(Win32HttpTest, Iso8601TextsRoundTrip) {
  platform::test::SetTimeZone("CET-1");
  PalmDateTime time = FieldsToPalmDateTime({30, 15, 10, 5, 3, 2024});
  EXPECT_STREQ(http_.FormatIso8601(time, false), "2024-03-05T10:15:30+0100");
  EXPECT_STREQ(http_.FormatIso8601(time, true), "2024-03-05T09:15:30Z");
  EXPECT_EQ(http_.ParseIso8601("2024-03-05T10:15:30+0100"), time);
  EXPECT_EQ(http_.ParseIso8601("2024-03-05T09:15:30Z"), time);
  EXPECT_EQ(http_.ParseIso8601("2024-03-05"), 0u);  // too short for the fixed positions
  platform::test::SetTimeZone("");
}
