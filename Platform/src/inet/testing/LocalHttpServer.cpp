/*
 * Runs a small HTTP server on the loopback address, plain or with TLS, that records each complete
 * request and answers with what the test's handler returns. The constructor binds a port chosen by
 * the system and starts one thread, which takes connections one after the other and closes each
 * after a single exchange. That thread also runs the handler, so a handler shares data with the
 * test thread and must synchronise it. The list of requests is guarded by the mutex, and stopping_
 * tells the loops and waits to end before the destructor joins the thread.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#ifdef PLATFORM_INET_TEST_TLS
#include <openssl/err.h>
#include <openssl/ssl.h>
#endif

namespace platform::test {
namespace {

// Bounds how long an idle server takes to notice stopping_, and with it how long the destructor
// waits.
constexpr int kPollMs = 100;
constexpr int kIdleLimitMs = 30000;

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 can have.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// Walks the CRLF-ended lines of head and returns the value of the first whose name matches in any
// case. For "X-Test: one" the colon is at 6, the value starts at 8 and the result is "one". A
// missing header and an empty one both give an empty string.
std::string ReceivedRequest::Header(const std::string& name) const {
  size_t start = 0;
  while (start < head.size()) {
    size_t end = head.find("\r\n", start);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(start, end - start);
    // Steps over the CRLF. After a last line without one, start lies past the end and the loop
    // stops.
    start = end + 2;
    size_t colon = line.find(':');
    if (colon == std::string::npos || !EqualNoCase(line.substr(0, colon), name)) continue;
    size_t value = line.find_first_not_of(' ', colon + 1);
    return value == std::string::npos ? std::string() : line.substr(value);
  }
  return {};
}

// Builds the complete answer, with the length counted in bytes. "Connection: close" matches the
// server, which serves one request for each connection.
ServerReply ServerReply::Http(int status, const std::string& body, const std::string& contentType) {
  ServerReply reply;
  reply.raw = "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: " + contentType +
              "\r\nContent-Length: " + std::to_string(body.size()) +
              "\r\nConnection: close\r\n\r\n" + body;
  return reply;
}

// One accepted connection, plain or TLS.
class LocalHttpServer::Connection {
 public:
  // Takes over the socket, which the destructor closes. A null tls makes the connection a plain
  // one.
  Connection(int socket, void* tls) : socket_(socket) {
#ifdef PLATFORM_INET_TEST_TLS
    if (tls) {
      ssl_ = SSL_new(static_cast<SSL_CTX*>(tls));
      SSL_set_fd(ssl_, socket_);
    }
#else
    (void)tls;
#endif
  }
  ~Connection() {
#ifdef PLATFORM_INET_TEST_TLS
    if (ssl_) {
      // The TLS closing message is written to the socket, so this has to come before close.
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
#endif
    close(socket_);
  }
  bool Handshake() {
#ifdef PLATFORM_INET_TEST_TLS
    if (ssl_) return SSL_accept(ssl_) == 1;
#endif
    return true;
  }
  // Waits for data up to the idle limit; 0 at the end or on failure.
  long Receive(char* buffer, size_t size) {
#ifdef PLATFORM_INET_TEST_TLS
    if (ssl_) {
      // Bytes the TLS library has already decrypted no longer show on the socket. Without the
      // check for them, poll could wait the full idle limit although data is ready.
      if (SSL_pending(ssl_) == 0 && !WaitReadable()) return 0;
      int n = SSL_read(ssl_, buffer, static_cast<int>(size));
      return n > 0 ? n : 0;
    }
#endif
    if (!WaitReadable()) return 0;
    long n = recv(socket_, buffer, size, 0);
    return n > 0 ? n : 0;
  }
  // Repeats until all is sent, since one call may take only a part. False means that the client
  // has gone or the connection failed.
  bool Send(const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      long n;
#ifdef PLATFORM_INET_TEST_TLS
      if (ssl_)
        n = SSL_write(ssl_, data.data() + sent, static_cast<int>(data.size() - sent));
      else
#endif
        n = send(socket_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  bool WaitReadable() {
    pollfd p{socket_, POLLIN, 0};
    return poll(&p, 1, kIdleLimitMs) > 0;
  }
  int socket_;
#ifdef PLATFORM_INET_TEST_TLS
  SSL* ssl_ = nullptr;
#endif
};

// handler_ is set before Listen starts the thread that calls it.
LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) { Listen(); }

LocalHttpServer::LocalHttpServer(Handler handler, const std::string& certificateFile,
                                 const std::string& keyFile)
    : handler_(std::move(handler)) {
#ifdef PLATFORM_INET_TEST_TLS
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (context && SSL_CTX_use_certificate_chain_file(context, certificateFile.c_str()) == 1 &&
      SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) == 1) {
    // Set before Listen, because the new thread reads it for each connection. If the certificate
    // or key cannot be loaded, the server does not listen at all.
    tls_ = context;
    Listen();
  } else if (context) {
    SSL_CTX_free(context);
  }
#else
  (void)certificateFile;
  (void)keyFile;
#endif
}

// The thread uses the listener and the TLS context, so it is stopped and joined before either is
// released.
LocalHttpServer::~LocalHttpServer() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
#ifdef PLATFORM_INET_TEST_TLS
  if (tls_) SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
#endif
}

void LocalHttpServer::Listen() {
  // A client that drops the connection (a refused certificate) must not
  // end the test process.
  signal(SIGPIPE, SIG_IGN);
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, so tests running side by side do not collide;
  // getsockname then tells which it was.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(s, 16) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(s);
    return;
  }
  // The members are filled in before the thread starts, since Serve polls listener_ at once. On
  // the failures above no thread is started.
  listener_ = s;
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

void LocalHttpServer::Serve() {
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    // Waiting with a limit instead of blocking in accept lets the loop look at stopping_ again.
    if (poll(&p, 1, kPollMs) <= 0) continue;
    int client = accept(listener_, nullptr, nullptr);
    if (client >= 0) HandleConnection(client);
  }
}

// Runs one exchange from start to end; the local Connection closes the socket on every way out.
void LocalHttpServer::HandleConnection(int socket) {
  Connection connection(socket, tls_);
  if (!connection.Handshake()) {
    ++failedHandshakes_;
    return;
  }
  std::string data;
  char buffer[4096];
  size_t headEnd;
  // Searches all the data after each read, because the blank line may be split between two reads.
  // A client that leaves before it arrives is not recorded.
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    long n = connection.Receive(buffer, sizeof(buffer));
    if (n <= 0) return;
    data.append(buffer, static_cast<size_t>(n));
  }
  ReceivedRequest request;
  size_t lineEnd = data.find("\r\n");
  request.requestLine = data.substr(0, lineEnd);
  // Keeps the CRLF of the last header line and drops the blank line. For "GET / HTTP/1.0", "A: b"
  // and a blank line, lineEnd is 14 and headEnd 20, which gives the 6 characters from 16. Without
  // headers the length is 0.
  request.head = data.substr(lineEnd + 2, headEnd + 2 - (lineEnd + 2));
  size_t firstBlank = request.requestLine.find(' ');
  size_t secondBlank = request.requestLine.find(' ', firstBlank + 1);
  request.method = request.requestLine.substr(0, firstBlank);
  // In "POST /ofx/server HTTP/1.0" the blanks are at 4 and 16, so the target is the 11 characters
  // from 5.
  request.target = request.requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1);
  // Without the header the text is empty and converts to 0, so no further body is waited for.
  size_t expected = std::strtoul(request.Header("Content-Length").c_str(), nullptr, 10);
  // The read that completed the head may already have brought the start of the body.
  request.body = data.substr(headEnd + 4);
  while (request.body.size() < expected) {
    long n = connection.Receive(buffer, sizeof(buffer));
    // A body that breaks off is still recorded, as far as it came.
    if (n <= 0) break;
    request.body.append(buffer, static_cast<size_t>(n));
  }
  {
    // Stored before the handler runs, so a test that has seen the handler act or the answer arrive
    // finds the request. The lock ends with the block and is not held during the handler or the
    // waits.
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  ServerReply reply = handler_(request);
  Wait(reply.delayMs);
  if (reply.closeWithoutReply) return;
  if (reply.trickleMs <= 0) {
    // Holding keeps the connection open after the reply, since the client sees it close only when
    // this method returns.
    if (connection.Send(reply.Bytes())) Wait(reply.holdMs);
    return;
  }
  for (char byte : reply.Bytes()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(reply.trickleMs));
    // Checked for every byte, so a slow reply does not hold up the server's end.
    if (stopping_ || !connection.Send(std::string(1, byte))) return;
  }
  Wait(reply.holdMs);
}

// Up to the time given, or until the server ends.
void LocalHttpServer::Wait(int milliseconds) const {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!stopping_ && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

std::string LocalHttpServer::BaseUrl() const {
  return std::string(Secure() ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

// Returns a copy made under the lock, so the caller can go through it while the server's thread
// adds more.
std::vector<ReceivedRequest> LocalHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int LocalHttpServer::UnusedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  int port = ntohs(address.sin_port);
  // Stays bound and never listens, so connections to it are refused.
  return port;
}

std::string LocalHttpServer::CertificateFolder() { return PLATFORM_INET_TEST_CERTS; }

}  // namespace platform::test
