#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::test {

// A request as the server received it.
struct ReceivedRequest {
  std::string requestLine;  // "POST /path HTTP/1.0"
  std::string method;
  std::string target;
  std::string head;  // header lines, each with CR LF, without the request line
  std::string body;
  // The value of a header (first match, name without regard to case), or
  // empty.
  std::string Header(const std::string& name) const;
};

// What the server sends back: the raw bytes, or nothing and close.
struct ServerReply {
  std::string raw;
  // Bytes kept elsewhere, sent in place of `raw` when set: a large reply
  // given many times is not copied for each.
  std::shared_ptr<const std::string> sharedRaw;
  bool closeWithoutReply = false;
  int delayMs = 0;  // wait before replying
  int trickleMs = 0;  // the reply byte by byte, waiting this long before each
  int holdMs = 0;  // after the reply, the connection stays open and silent
  // A well-formed HTTP/1.1 answer with Content-Length.
  static ServerReply Http(int status, const std::string& body,
                          const std::string& contentType = "text/plain");
  const std::string& Bytes() const { return sharedRaw ? *sharedRaw : raw; }
};

// An HTTP or HTTPS server on 127.0.0.1 and an ephemeral port, answering one
// connection at a time from its handler on a thread of its own.
class LocalHttpServer {
 public:
  using Handler = std::function<ServerReply(const ReceivedRequest&)>;

  // Plain HTTP.
  explicit LocalHttpServer(Handler handler);
  // HTTPS with a PEM certificate chain and key.
  LocalHttpServer(Handler handler, const std::string& certificateFile, const std::string& keyFile);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  bool Ok() const { return listener_ >= 0; }
  int Port() const { return port_; }
  bool Secure() const { return tls_ != nullptr; }
  // "http://127.0.0.1:port" or "https://...".
  std::string BaseUrl() const;
  std::vector<ReceivedRequest> Requests() const;
  // Connections that failed the TLS handshake.
  int FailedHandshakes() const { return failedHandshakes_; }

  // A free port that nothing listens on (for refused connections).
  static int UnusedPort();
  // Folder of the test certificates (ca.pem, server.pem, wrongname.pem, with keys).
  static std::string CertificateFolder();

 private:
  class Connection;
  void Listen();
  void Serve();
  void HandleConnection(int socket);
  void Wait(int milliseconds) const;

  Handler handler_;
  void* tls_ = nullptr;  // the TLS context, when secure
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> failedHandshakes_{0};
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> requests_;
  std::thread thread_;
};

}  // namespace platform::test
