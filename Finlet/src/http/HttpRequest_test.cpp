/*
 * Checks how a request splits its URL, how it is written out and how progress reaches the
 * callback, all without a network. Whole requests are compared as text where order matters, so a
 * change to header order, line ends or defaults shows up here. The test of the Host line searches
 * for that one part instead.
 */
#include "http/HttpRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "finlet/ReadOnlyMemoryStream.h"
#include "finlet/Stream.h"

namespace {

// Reads from the current position, so the comparisons also show that Serialize returns its stream
// at the start.
std::string ReadAll(Stream& stream) {
  std::string text;
  char c;
  while (stream.ReadByte(c)) text += c;
  return text;
}

// One URL and the fields it must split into.
struct UrlCase {
  const char* url;
  int secure;
  const char* host;
  int port;
  const char* path;
};

}  // namespace

TEST(HttpRequestUrl, SplitsSchemeHostPortAndPath) {
  // The rows cover the edges: no scheme, a scheme without slashes, an unknown scheme taken as
  // plain HTTP on port 80, and a port that is empty or above 65535, which gives 0. The scheme
  // matches in any case, while the host keeps its spelling.
  const UrlCase cases[] = {
      {"https://ofx.bank.example:8443/cgi/ofx?x=1", 1, "ofx.bank.example", 8443, "/cgi/ofx?x=1"},
      {"http://bank.example", 0, "bank.example", 80, ""},
      {"HTTPS://Bank.Example/ofx", 1, "Bank.Example", 443, "/ofx"},
      {"https:bank.example/a", 1, "bank.example", 443, "/a"},
      {"ftp://files.example/x", 0, "files.example", 80, "/x"},
      {"bank.example/ofx", 0, "bank.example", 80, "/ofx"},
      {"https://bank.example:/p", 1, "bank.example", 0, "/p"},
      {"https://bank.example:99999/p", 1, "bank.example", 0, "/p"},
      {"", 0, "", 80, ""},
  };
  for (const UrlCase& c : cases) {
    // Names the URL of the row in a failure message.
    SCOPED_TRACE(c.url);
    HttpRequest request;
    request.SetUrl(c.url);
    EXPECT_EQ(request.IsSecure(), c.secure);
    EXPECT_EQ(request.GetHost(), c.host);
    EXPECT_EQ(request.GetPort(), c.port);
    EXPECT_EQ(request.GetPath(), c.path);
  }
}

TEST(HttpRequestSerialize, WritesRequestLineHeadersAndBody) {
  HttpRequest request;
  request.SetMethod("POST");
  request.SetVersion("1.0");
  request.SetUrl("https://bank.example/ofx");
  request.SetContentType("application/x-ofx");
  // Four headers fill kMaxExtraHeaders. The fifth is refused and must leave no trace in the text
  // compared below.
  for (const char* header : {"A: 1", "B: 2", "C: 3", "D: 4"}) EXPECT_TRUE(request.AddHeader(header));
  EXPECT_FALSE(request.AddHeader("E: 5"));
  request.SetBody(new ReadOnlyMemoryStream("0123456789"));
  std::unique_ptr<Stream> whole(request.Serialize(false));
  ASSERT_TRUE(whole);
  // Host has no port because 443 is the default for https, and Content-Length 10 counts the ten
  // digits of the body.
  EXPECT_EQ(ReadAll(*whole),
            "POST /ofx HTTP/1.0\r\nHost: bank.example\r\nContent-Type: application/x-ofx\r\n"
            "Content-Length: 10\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\n\r\n0123456789");
  EXPECT_EQ(request.GetBody(), nullptr);  // the body moved into the result
}

TEST(HttpRequestSerialize, AbsoluteFormWithDefaultsAndNoBody) {
  HttpRequest request;
  // Version, content type, body and path are left unset, so the text below shows their defaults:
  // 1.1, "text", length 0 and "/".
  request.SetMethod("GET");
  request.SetUrl("http://bank.example");
  std::unique_ptr<Stream> whole(request.Serialize(true));
  ASSERT_TRUE(whole);
  EXPECT_EQ(ReadAll(*whole),
            "GET http://bank.example/ HTTP/1.1\r\nHost: bank.example\r\nContent-Type: text\r\n"
            "Content-Length: 0\r\nCache-Control: no-store, no-cache\r\nPragma: no-cache\r\n\r\n");
}

TEST(HttpRequestSerialize, HostNamesAPortOtherThanTheSchemesDefault) {
  // 443 under http and 80 under https must be named: a port is dropped only when it is the default
  // of its own scheme.
  const struct {
    const char* url;
    const char* host;
  } cases[] = {
      {"https://127.0.0.1:18403/", "127.0.0.1:18403"},
      {"http://bank.example:443/", "bank.example:443"},
      {"https://bank.example:80/", "bank.example:80"},
      {"https://bank.example:443/", "bank.example"},
      {"http://bank.example:80/", "bank.example"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    HttpRequest request;
    request.SetMethod("POST");
    request.SetUrl(c.url);
    // The same request is written twice, which gives complete results because it has no body to
    // move away.
    std::unique_ptr<Stream> plain(request.Serialize(false));
    ASSERT_TRUE(plain);
    // The line ends on both sides make the match exact, so "bank.example" cannot pass for
    // "bank.example:443".
    EXPECT_NE(ReadAll(*plain).find(std::string("\r\nHost: ") + c.host + "\r\n"), std::string::npos);
    std::unique_ptr<Stream> absolute(request.Serialize(true));
    ASSERT_TRUE(absolute);
    EXPECT_NE(ReadAll(*absolute).find(std::string("://") + c.host + "/ HTTP/1.1"), std::string::npos);
  }
}

TEST(HttpRequestProgress, ForwardsToTheCallbackOrGoesOn) {
  HttpRequest request;
  // Without a callback the answer is to go on.
  EXPECT_TRUE(request.ReportProgress(-1));
  struct Seen {
    long value = 0;
    bool answer = false;
  } seen;
  // A lambda without captures converts to the plain function pointer, so the test's state has to
  // travel through the context.
  request.SetProgressCallback(
      [](void* context, HTTPProgressInfo* info, long value) {
        auto* s = static_cast<Seen*>(context);
        EXPECT_EQ(info, nullptr);
        s->value = value;
        return s->answer;
      },
      &seen);
  // The answer is still false, so this also checks that a cancel comes back to the caller.
  EXPECT_FALSE(request.ReportProgress(-1));
  EXPECT_EQ(seen.value, -1);
}
