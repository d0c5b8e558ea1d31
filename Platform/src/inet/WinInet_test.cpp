/*
 * Tests the WinINet-style calls, the CurlTransfer class and the connection manager calls, with an
 * HTTP server on the loopback address inside the test process as the other side. In the usual
 * pattern a test gives a LocalHttpServer a handler, fills a Target with the server's port, lets
 * Post run the exchange, then compares the Outcome with what the server recorded. Post keeps the
 * order the calls need: open, connect, create the request, send its head, write the body, end the
 * request, then read. Several tests change state of the whole process, such as environment
 * variables, the HTTP library in use or the network switch, and so must put it back for those that
 * follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "CurlLibrary.h"
#include "CurlTransfer.h"
#include "LocalHttpServer.h"
#include "ProcessTrustStore.h"
#include "platform/inet.h"
#include "platform/kernel.h"
#include "platform/testing_freed_memory.h"

using platform::test::LocalHttpServer;
using platform::test::ServerReply;

namespace {

// The result of one Post. After an error the other fields keep what was gathered up to then, so
// body can hold the first part of an answer.
struct Outcome {
  DWORD error = 0;  // 0 when every call succeeded
  std::string rawHeaders;
  std::string body;
  // Counted only while Post reads by the reported amount; otherwise it stays 0.
  int shortReads = 0;  // reads that gave less than was reported available
  DWORD availableAtEnd = 0;  // as reported before the read that gave 0
};

// Where and how Post connects. The defaults suit a plain local server, but port has no usable
// default, so a test has to set it.
struct Target {
  std::u16string host = u"127.0.0.1";
  int port = 0;
  bool secure = false;
  std::u16string path = u"/ofx/server";
  DWORD accessType = INTERNET_OPEN_TYPE_DIRECT;
  // When empty, Post passes a null proxy name instead of an empty one.
  std::u16string proxy;
  // 0 leaves the option untouched, so the library's own time-out applies.
  DWORD receiveTimeoutMs = 0;
  // The body read as InternetQueryDataAvailable reports it: no more than
  // it reports in one piece.
  bool readWhatIsAvailable = false;
};


// Runs one POST the way a client of these calls does, body in pieces.
Outcome Post(const Target& target, const std::string& body, size_t piece = 7) {
  Outcome outcome;
  // Has to run before any other call that may set the last error, which includes the handle
  // closing at the end of Post.
  auto fail = [&] { outcome.error = GetLastError(); };
  HINTERNET internet = InternetOpenW(u"", target.accessType,
                                     target.proxy.empty() ? nullptr : target.proxy.c_str(), nullptr, 0);
  // The comma operator runs fail() first, so the outcome returned already holds the error.
  if (!internet) return fail(), outcome;
  if (target.receiveTimeoutMs) {
    DWORD timeout = target.receiveTimeoutMs;
    InternetSetOptionW(internet, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof(timeout));
  }
  // A null connection is not handled here: the request then stays null, ok becomes false, and with
  // no further call in between the last error is still the one from InternetConnectW.
  HINTERNET connection = InternetConnectW(internet, target.host.c_str(),
                                          static_cast<INTERNET_PORT>(target.port), u"", u"",
                                          INTERNET_SERVICE_HTTP, 0, 0);
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                (target.secure ? INTERNET_FLAG_SECURE : 0);
  HINTERNET request = connection ? HttpOpenRequestW(connection, u"POST", target.path.c_str(),
                                                    u"HTTP/1.0", nullptr, nullptr, flags, 0)
                                 : nullptr;
  // Two headers in one block, each ended by CRLF. The length of -1 passed below means that the
  // text is zero-terminated and its length is to be worked out.
  const char16_t headers[] = u"Content-Type: text/sgml\r\nX-Test: one\r\n";
  INTERNET_BUFFERSW buffers{};
  buffers.dwStructSize = sizeof(buffers);
  // The whole size is announced before the first piece is written, because Content-Length goes out
  // in the head, ahead of the body.
  buffers.dwBufferTotal = static_cast<DWORD>(body.size());
  // The && chain stops at the first failure, so no later call replaces the last error that fail()
  // will read.
  bool ok = request && HttpAddRequestHeadersW(request, headers, static_cast<DWORD>(-1),
                                              HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE) &&
            HttpSendRequestExW(request, &buffers, nullptr, 0, 0);
  for (size_t sent = 0; ok && sent < body.size(); sent += piece) {
    DWORD written = 0;
    // The last piece is shortened to what is left: 5003 bytes in pieces of 7 make 714 full writes,
    // 4998 bytes, and a last one of 5. An empty body skips the loop.
    const size_t length = std::min(piece, body.size() - sent);
    ok = InternetWriteFile(request, body.data() + sent, static_cast<DWORD>(length), &written);
  }
  // Closes the upload; the status, headers and body of the answer are asked for only after this
  // has succeeded.
  ok = ok && HttpEndRequestW(request, nullptr, 0, 0);
  if (ok) {
    DWORD size = 0;
    // Asking with a null buffer must fail and leave the needed size in size, which the second call
    // then uses.
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &size, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::string headerText(size, '\0');
    ok = HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, headerText.data(), &size, nullptr);
    // The second call sets size to the length of the text without its terminator, so this cuts off
    // the spare zero byte at the end.
    headerText.resize(size);
    outcome.rawHeaders = headerText;
  }
  // What is left of the last reported amount. It stays 0 for the whole loop when the target does
  // not ask for readWhatIsAvailable.
  DWORD available = 0;
  while (ok) {
    char buffer[100];
    // Asks again only when the reported amount is used up. A report of 250 is read as 100, 100 and
    // 50 before the next query.
    if (target.readWhatIsAvailable && available == 0) {
      ok = InternetQueryDataAvailable(request, &available, 0, 0);
      if (!ok) break;
    }
    // A report of 0 still leads to a read with the full buffer, since only a successful read of 0
    // bytes ends the loop.
    const DWORD piece = available != 0 ? std::min<DWORD>(sizeof(buffer), available) : sizeof(buffer);
    DWORD read = 0;
    ok = InternetReadFile(request, buffer, piece, &read);
    // Taken before the loop ends, so that a test can compare the last report with the read that
    // found nothing.
    if (ok && read == 0) outcome.availableAtEnd = available;
    if (!ok || read == 0) break;
    if (available != 0 && read != piece) ++outcome.shortReads;
    // The min keeps the unsigned value from wrapping: without a report, available is 0 and read
    // may be 100.
    available -= std::min(available, read);
    outcome.body.append(buffer, read);
  }
  // Before the handles are closed, as closing them could replace the last error.
  if (!ok) fail();
  // Handles are closed from child to parent: request, connection, then the session they came from.
  if (request) InternetCloseHandle(request);
  if (connection) InternetCloseHandle(connection);
  InternetCloseHandle(internet);
  return outcome;
}

std::string Certificate(const char* name) { return LocalHttpServer::CertificateFolder() + "/" + name; }

// Sets an environment variable for the length of a block and then restores the state before it.
// Nested objects for the same name unwind correctly because they are destroyed in reverse order.
// The name is kept as a pointer, so it must outlive the object; string literals do.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, since the pointer from getenv may no longer hold
    // after the variable changes. had_ tells a variable that was set but empty from one that was
    // not set.
    if (const char* old = std::getenv(name)) previous_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() { had_ ? setenv(name_, previous_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::string previous_;
  bool had_ = false;
};

}  // namespace

// The body of 5003 bytes is larger than the server's 4096-byte buffer and no multiple of the
// 7-byte pieces, so both sides have to put it together from parts.
TEST(WinInet, PostsHeadersAndBodyAndReadsTheAnswer) {
  LocalHttpServer server([](const auto&) { return ServerReply::Http(200, "answer body"); });
  ASSERT_TRUE(server.Ok());
  Target target;
  target.port = server.Port();
  std::string body(5000, 'x');
  body += "end";
  Outcome outcome = Post(target, body);
  ASSERT_EQ(outcome.error, 0u);
  EXPECT_EQ(outcome.body, "answer body");
  // rfind with position 0 can match only at the start, so this is a test for a prefix.
  EXPECT_EQ(outcome.rawHeaders.rfind("HTTP/1.1 200 Status\r\n", 0), 0u);
  // The text must end with the blank line that closes the head, with no zero byte behind it.
  EXPECT_EQ(outcome.rawHeaders.substr(outcome.rawHeaders.size() - 4), "\r\n\r\n");

  // The server records a request before it answers, so after a successful Post the entry is
  // already there.
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestLine, "POST /ofx/server HTTP/1.0");
  EXPECT_EQ(requests[0].Header("Content-Type"), "text/sgml");
  EXPECT_EQ(requests[0].Header("X-Test"), "one");
  EXPECT_EQ(requests[0].Header("Content-Length"), std::to_string(body.size()));
  EXPECT_EQ(requests[0].body, body);
}

TEST(WinInet, LargeBodiesArriveWholeInBothDirections) {
  std::string large;
  // Running numbers, "0,1,2,...", up to 3 MiB: a lost, repeated or swapped part changes the text,
  // which a single repeated letter would not always show.
  for (int i = 0; large.size() < 3u * 1024 * 1024; ++i) large += std::to_string(i) + ",";
  // The handler sends the upload back in front of its own text, so one comparison of the answer
  // checks both directions.
  LocalHttpServer server([&](const auto& r) { return ServerReply::Http(200, r.body + large); });
  Target target;
  target.port = server.Port();
  std::string upload(300000, 'u');
  for (bool readWhatIsAvailable : {false, true}) {
    SCOPED_TRACE(readWhatIsAvailable ? "read as available" : "read on");
    target.readWhatIsAvailable = readWhatIsAvailable;
    Outcome outcome = Post(target, upload, 2048);
    ASSERT_EQ(outcome.error, 0u);
    EXPECT_EQ(outcome.body.size(), upload.size() + large.size());
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
    EXPECT_TRUE(outcome.body == upload + large);
    // Says something only in the second pass, where every reported amount must be delivered in
    // full.
    EXPECT_EQ(outcome.shortReads, 0);
  }
}

TEST(WinInet, DataAvailableIsZeroAtTheEndOfTheBody) {
  LocalHttpServer server([](const auto&) { return ServerReply::Http(200, "answer body"); });
  Target target;
  target.port = server.Port();
  target.readWhatIsAvailable = true;
  Outcome outcome = Post(target, "abc");
  ASSERT_EQ(outcome.error, 0u);
  EXPECT_EQ(outcome.body, "answer body");
  EXPECT_EQ(outcome.availableAtEnd, 0u);
  // Starts at a value other than 0, so the check shows that the call clears the result even when
  // it refuses the handle.
  DWORD available = 7;
  EXPECT_FALSE(InternetQueryDataAvailable(nullptr, &available, 0, 0));
  EXPECT_EQ(available, 0u);
  EXPECT_FALSE(InternetQueryDataAvailable(nullptr, nullptr, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(WinInet, RawHeadersKeepAnInterimContinueBlock) {
  LocalHttpServer server([](const auto&) {
    ServerReply reply = ServerReply::Http(200, "B");
    // The interim block has a blank line of its own. The client must not take that for the end of
    // the head, or the real status line would land in the body.
    reply.raw = "HTTP/1.1 100 Continue\r\n\r\n" + reply.raw;
    return reply;
  });
  Target target;
  target.port = server.Port();
  Outcome outcome = Post(target, "abc");
  ASSERT_EQ(outcome.error, 0u);
  EXPECT_EQ(outcome.rawHeaders.rfind("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 Status\r\n", 0), 0u);
  EXPECT_EQ(outcome.body, "B");
}

TEST(WinInet, FailuresGiveTheirInternetCodes) {
  Target refused;
  // Nothing listens on this port, so the connection is refused at once and no time-out is
  // involved.
  refused.port = LocalHttpServer::UnusedPort();
  EXPECT_EQ(Post(refused, "x").error, static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));

  Target unknown;
  // The top-level name "invalid" is reserved and does not resolve, so the failure comes from the
  // name lookup.
  unknown.host = u"no-such-host.invalid";
  unknown.port = 80;
  EXPECT_EQ(Post(unknown, "x").error, static_cast<DWORD>(ERROR_INTERNET_NAME_NOT_RESOLVED));

  LocalHttpServer silent([](const auto&) {
    ServerReply reply = ServerReply::Http(200, "late");
    // Well beyond the 1000 ms receive time-out set below. The server's wait also ends when the
    // server is destroyed, so the test does not sit through all 8 seconds.
    reply.delayMs = 8000;
    return reply;
  });
  Target slow;
  slow.port = silent.Port();
  slow.receiveTimeoutMs = 1000;
  EXPECT_EQ(Post(slow, "x").error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
}

// Closing a request's handle in another thread ends the call that waits on
// it, as the transport's Cancel needs against a server that says nothing.
TEST(WinInet, ClosingTheHandleEndsTheCallThatWaitsForTheAnswer) {
  // Declared before the server, so it outlives the server's thread that fulfils it. A promise can
  // be fulfilled only once, so the handler must run for one request only.
  std::promise<void> received;
  LocalHttpServer silent([&received](const auto&) {
    received.set_value();
    ServerReply reply;
    reply.closeWithoutReply = true;
    reply.delayMs = 30000;  // ended by the server's end
    return reply;
  });
  HINTERNET internet = InternetOpenW(u"", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  HINTERNET connection = InternetConnectW(internet, u"127.0.0.1", static_cast<INTERNET_PORT>(silent.Port()),
                                          u"", u"", INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = HttpOpenRequestW(connection, u"GET", u"/", u"HTTP/1.0", nullptr, nullptr, 0, 0);
  ASSERT_NE(request, nullptr);
  // Without a body the whole exchange happens in HttpEndRequestW.
  ASSERT_TRUE(HttpSendRequestExW(request, nullptr, nullptr, 0, 0));
  // Both start with values the expected result does not have, so a call that never reported
  // anything would fail the checks.
  BOOL ended = TRUE;
  DWORD error = 0;
  std::thread waiting([&] {
    ended = HttpEndRequestW(request, nullptr, 0, 0);
    // Read in the thread that made the call, because the last error is kept for each thread.
    error = GetLastError();
  });
  // Once the handler has run, the request has arrived and no answer has been sent, so the close
  // below meets a call that is waiting.
  const bool arrived = received.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  // EXPECT rather than ASSERT: leaving the test here would destroy a thread that can still be
  // joined, which ends the process.
  EXPECT_TRUE(arrived) << "the request never reached the server";
  EXPECT_TRUE(InternetCloseHandle(request));
  // The join comes before ended and error are read, so the two threads do not touch them at the
  // same time.
  waiting.join();
  EXPECT_FALSE(ended);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED));
  InternetCloseHandle(connection);
  InternetCloseHandle(internet);
}

// The body holds the password: no block the exchange frees still has it.
TEST(WinInet, NoFreedBlockKeepsTheRequestBody) {
  if (!freed_memory_watch::Scope::Available()) GTEST_SKIP() << "the sanitizer owns free";
  LocalHttpServer server([](const auto&) { return ServerReply::Http(200, "ok"); });
  Target target;
  target.port = server.Port();
  // The marker starts at byte 3015. With pieces of 2048 it lies whole in the second one, so no
  // split between writes can hide it from the search.
  const std::string body = std::string(3000, 'x') + "<OFX><USERPASS>s3cr3t-pass</OFX>";
  Outcome outcome;
  {
    // The watch covers Post alone. body is declared outside the block, so its own release comes
    // after the watch has ended.
    freed_memory_watch::Scope watch("s3cr3t-pass");
    outcome = Post(target, body, 2048);
    EXPECT_EQ(watch.Found(), 0);
  }
  EXPECT_EQ(outcome.error, 0u);
  EXPECT_EQ(outcome.body, "ok");
}

// An answer that never stalls long enough for the receive time-out still
// ends at the exchange's total limit.
TEST(CurlTransfer, ATricklingAnswerEndsAtTheTotalLimit) {
  LocalHttpServer server([](const auto&) {
    ServerReply reply = ServerReply::Http(200, std::string(1000, 't'));
    // At 50 ms for each byte, the 1000 bytes of the body alone would take 50 seconds, far beyond
    // the total limit of 1 second, while no gap comes near the receive time-out of 60 seconds.
    reply.trickleMs = 50;
    return reply;
  });
  platform::inet::TransferSettings settings;
  settings.url = server.BaseUrl() + "/ofx";
  settings.method = "POST";
  settings.proxyMode = platform::inet::TransferSettings::ProxyMode::kDirect;
  settings.receiveTimeoutMs = 60000;
  settings.totalTimeoutMs = 1000;
  platform::inet::CurlTransfer transfer;
  // The 1 announces the length of the body, which WriteBody then delivers. Each later step runs
  // only while error is 0, so the time-out counts whichever call reports it.
  DWORD error = transfer.Start(settings, 1);
  if (error == 0) error = transfer.WriteBody("x", 1);
  if (error == 0) error = transfer.Finish();
  char buffer[64];
  // read starts at 1 only to enter the loop. An answer that arrived whole would end it with error
  // 0 and fail the test.
  for (std::size_t read = 1; error == 0 && read != 0;) error = transfer.Read(buffer, sizeof(buffer), read);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
}

TEST(WinInet, NamedProxyReceivesTheAbsoluteTarget) {
  LocalHttpServer proxy([](const auto&) { return ServerReply::Http(200, "via proxy"); });
  Target target;
  // The name cannot be resolved, so a successful answer shows that the client left the host to the
  // proxy and did not look it up.
  target.host = u"bank.example.invalid";
  target.port = 8080;
  target.accessType = INTERNET_OPEN_TYPE_PROXY;
  target.proxy = platform::Utf8ToUtf16("http://127.0.0.1:" + std::to_string(proxy.Port()));
  Outcome outcome = Post(target, "x");
  ASSERT_EQ(outcome.error, 0u);
  EXPECT_EQ(outcome.body, "via proxy");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  // A proxy needs the full URL in the request line, where a server addressed directly gets only
  // the path.
  EXPECT_EQ(proxy.Requests()[0].target, "http://bank.example.invalid:8080/ofx/server");
}

TEST(WinInet, PreconfiguredAccessTakesTheProxyFromTheEnvironment) {
  LocalHttpServer proxy([](const auto&) { return ServerReply::Http(200, "via proxy"); });
  Target target;
  target.host = u"bank.example.invalid";
  target.port = 8080;
  target.accessType = INTERNET_OPEN_TYPE_PRECONFIG;
  ScopedEnvironment proxyVariable("http_proxy", "http://127.0.0.1:" + std::to_string(proxy.Port()));
  {
    // Replaces a no_proxy inherited from the environment of the test run, which could name this
    // host.
    ScopedEnvironment bypass("no_proxy", "");
    Outcome outcome = Post(target, "x");
    ASSERT_EQ(outcome.error, 0u);
    EXPECT_EQ(proxy.Requests().at(0).target, "http://bank.example.invalid:8080/ofx/server");
  }
  // With the host listed here the client goes to it directly, and the lookup of the reserved name
  // fails. The proxy's count staying at 1 confirms that it was passed by.
  ScopedEnvironment bypass("no_proxy", "bank.example.invalid");
  EXPECT_EQ(Post(target, "x").error, static_cast<DWORD>(ERROR_INTERNET_NAME_NOT_RESOLVED));
  EXPECT_EQ(proxy.Requests().size(), 1u);
}

TEST(WinInet, InvalidHandlesAreRefused) {
  // Its address is a valid pointer that is not null but was never given out as a handle.
  int notAHandle = 0;
  EXPECT_FALSE(InternetCloseHandle(&notAHandle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  HINTERNET internet = InternetOpenW(u"", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  ASSERT_NE(internet, nullptr);
  // A request has to be opened on a connection. The session handle is real but of the wrong kind,
  // which gives a different code from an unknown handle.
  EXPECT_EQ(HttpOpenRequestW(internet, u"GET", u"/", nullptr, nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
  EXPECT_TRUE(InternetCloseHandle(internet));
}

// The HTTP library is opened at the first internet call: when it cannot be,
// that call and every transfer fail with the reason, and a later call tries
// again.
TEST(WinInet, AnHttpLibraryThatCannotBeOpenedFailsTheCallsWithTheReason) {
  // The first name cannot be found at all; the second opens but lacks the needed functions. The
  // two must stay distinguishable by their codes.
  struct Case {
    const char* soname;
    DWORD error;
  } const cases[] = {{"libkoravel-no-such-library.so.4", ERROR_MOD_NOT_FOUND},
                     {"libc.so.6", ERROR_PROC_NOT_FOUND}};  // none of libcurl's entry points
  LocalHttpServer server([](const auto&) { return ServerReply::Http(200, "ok"); });
  Target target;
  target.port = server.Port();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.soname);
    platform::inet::CurlLibrary::UseInstead(test.soname);
    // This call returns the code itself, while InternetOpenW returns null and leaves the code as
    // the last error.
    EXPECT_EQ(InternetAttemptConnect(0), test.error);
    EXPECT_EQ(InternetOpenW(u"", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), test.error);
    platform::inet::TransferSettings settings;
    settings.url = server.BaseUrl() + "/";
    settings.method = "GET";
    platform::inet::CurlTransfer transfer;
    EXPECT_EQ(transfer.Start(settings, 0), test.error);
    EXPECT_FALSE(transfer.Started());
  }
  // Has to be reached whatever the loop finds, or the replaced library would stay in use for the
  // Post below. The loop therefore uses EXPECT only, which does not leave the test.
  platform::inet::CurlLibrary::UseInstead("");
  const Outcome outcome = Post(target, "x");
  EXPECT_EQ(outcome.error, 0u);
  EXPECT_EQ(outcome.body, "ok");
}

#ifdef PLATFORM_INET_TEST_TLS
TEST(WinInetTls, TrustsTheExtraAuthorityAndNothingElse) {
  LocalHttpServer server([](const auto&) { return ServerReply::Http(200, "secret"); },
                         Certificate("server.pem"), Certificate("server.key"));
  ASSERT_TRUE(server.Ok());
  Target target;
  target.port = server.Port();
  target.secure = true;
  {
    ScopedEnvironment ca("KORAVEL_CA_FILE", Certificate("ca.pem"));
    Outcome outcome = Post(target, "hello");
    ASSERT_EQ(outcome.error, 0u);
    EXPECT_EQ(outcome.body, "secret");
    // Checked with back(), the latest request, as the server keeps all it has received in order.
    EXPECT_EQ(server.Requests().back().body, "hello");
  }
  {
    // A file that holds some other certificate: the server stays untrusted.
    ScopedEnvironment ca("KORAVEL_CA_FILE", Certificate("wrongname.pem"));
    EXPECT_EQ(Post(target, "hello").error, static_cast<DWORD>(ERROR_INTERNET_INVALID_CA));
  }
  // Also removes a value that was set before the test and that the scopes above have restored.
  unsetenv("KORAVEL_CA_FILE");
  EXPECT_EQ(Post(target, "hello").error, static_cast<DWORD>(ERROR_INTERNET_INVALID_CA));
  // Only the first Post counts: a client that rejects the certificate sends no request, so the
  // server has nothing to record.
  EXPECT_EQ(server.Requests().size(), 1u);
}

// The authorities are loaded once for the process, not for each connection.
TEST(WinInetTls, ConnectionsShareOneTrustStore) {
  LocalHttpServer server([](const auto&) { return ServerReply::Http(200, "x"); }, Certificate("server.pem"),
                         Certificate("server.key"));
  ASSERT_TRUE(server.Ok());
  // A name of ca.pem no other test uses, so that its store is new here.
  ScopedEnvironment ca("KORAVEL_CA_FILE", LocalHttpServer::CertificateFolder() + "/./ca.pem");
  Target target;
  target.port = server.Port();
  target.secure = true;
  // The counter runs for the whole process and earlier tests may have raised it, so only
  // differences are compared.
  const int before = platform::inet::ProcessTrustStore::StoresBuilt();
  for (int connection = 0; connection < 3; ++connection) EXPECT_EQ(Post(target, "x").error, 0u);
  EXPECT_EQ(platform::inet::ProcessTrustStore::StoresBuilt() - before, 1);

  // One that has served its time is built again, and the next ones share that one.
  platform::inet::ProcessTrustStore::SetLifetime(std::chrono::seconds(0));
  EXPECT_EQ(Post(target, "x").error, 0u);
  EXPECT_EQ(Post(target, "x").error, 0u);
  platform::inet::ProcessTrustStore::SetLifetime(std::chrono::hours(24));
  EXPECT_EQ(Post(target, "x").error, 0u);
  EXPECT_EQ(platform::inet::ProcessTrustStore::StoresBuilt() - before, 3);
  EXPECT_EQ(server.Requests().size(), 6u);
}

TEST(WinInetTls, CertificateForAnotherNameIsRefused) {
  LocalHttpServer server([](const auto&) { return ServerReply::Http(200, "x"); },
                         Certificate("wrongname.pem"), Certificate("wrongname.key"));
  // The authority is trusted here, so the name is what the expected error code must point to.
  ScopedEnvironment ca("KORAVEL_CA_FILE", Certificate("ca.pem"));
  Target target;
  target.port = server.Port();
  target.secure = true;
  EXPECT_EQ(Post(target, "x").error, static_cast<DWORD>(ERROR_INTERNET_SEC_CERT_CN_INVALID));
  // The refusal has to come before the request is sent, so that none of its content reaches the
  // wrong server.
  EXPECT_TRUE(server.Requests().empty());
}
#endif

TEST(ConnectionManager, ReportsAConnectionAtOnceUnlessTheNetworkIsOff) {
  // A start value that the mapping has to replace with the index of a destination, which is then
  // used to fetch the GUID for the connection request.
  UINT index = 99;
  ASSERT_EQ(ConnMgrMapURL(u"http://www.example.com/", &index, nullptr), S_OK);
  CONNMGR_DESTINATION_INFO destination{};
  ASSERT_EQ(ConnMgrEnumDestinations(static_cast<int>(index), &destination), S_OK);
  CONNMGR_CONNECTIONINFO info{};
  info.cbSize = sizeof(info);
  info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
  info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
  info.guidDestNet = destination.guid;
  HANDLE connection = nullptr;
  DWORD status = 0;
  ASSERT_EQ(ConnMgrEstablishConnectionSync(&info, &connection, 10000, &status), S_OK);
  EXPECT_EQ(status, static_cast<DWORD>(CONNMGR_STATUS_CONNECTED));
  EXPECT_EQ(ConnMgrReleaseConnection(connection, 1), S_OK);

  // Applies beyond this call, so it is switched on again at the end. The checks in between are
  // EXPECT, which cannot skip that step.
  platform::test::SetNetworkAvailable(false);
  EXPECT_TRUE(FAILED(ConnMgrEstablishConnectionSync(&info, &connection, 10000, &status)));
  // status still holds the connected value from the first call, so this shows that the failing
  // call writes it too.
  EXPECT_NE(status, static_cast<DWORD>(CONNMGR_STATUS_CONNECTED));
  platform::test::SetNetworkAvailable(true);
}

TEST(ConnectionManager, ProxyConfigurationComesFromTheEnvironment) {
  // A made-up value that is not null; no connection is established for this query.
  HANDLE connection = reinterpret_cast<HANDLE>(0x10);
  PROXY_CONFIG config{};
  // Proxy settings inherited from the test run would make the first query succeed, so they are
  // removed before E_FAIL is expected.
  unsetenv("https_proxy");
  unsetenv("HTTPS_PROXY");
  unsetenv("http_proxy");
  EXPECT_EQ(ConnMgrProviderMessage(connection, &IID_ConnPrv_IProxyExtension, nullptr, 0, 0,
                                   reinterpret_cast<BYTE*>(&config), sizeof(config)),
            E_FAIL);
  ScopedEnvironment proxy("http_proxy", "proxy.example.invalid:3128");
  ASSERT_EQ(ConnMgrProviderMessage(connection, &IID_ConnPrv_IProxyExtension, nullptr, 0, 0,
                                   reinterpret_cast<BYTE*>(&config), sizeof(config)),
            S_OK);
  EXPECT_EQ(std::u16string(config.szProxyServer), u"proxy.example.invalid:3128");
}
