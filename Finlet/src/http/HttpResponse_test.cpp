/*
 * Raw answers are put into a response through a Win32SmallStream, and the status and body read
 * back are compared with the expected ones, including answers that are empty, cut short or
 * overruled by a transport code.
 */
#include "http/HttpResponse.h"

#include <gtest/gtest.h>

#include <string>

#include "finlet/Win32SmallStream.h"

namespace {

// SetStream takes ownership, so the stream is not deleted here.
void WithRaw(HttpResponse& response, const std::string& raw) {
  auto* stream = new Win32SmallStream();
  stream->Write(raw.data(), static_cast<unsigned>(raw.size()));
  response.SetStream(stream);

}

std::string Rest(Stream* stream) {
  std::string text;
  char c;
  while (stream && stream->ReadByte(c)) text += c;
  return text;
}

}  // namespace

TEST(HttpResponse, StatusAndBodyOfPlainAndContinuedAnswers) {
  struct Case {
    std::string raw;
    int status;
    std::string body;
  };
  // A status line without a number gives the same 0xFFFF as no data at all.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nBODY", 0, "BODY"},
      {"HTTP/1.1 204 No Content\r\n\r\n", 0, ""},
      {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nX: y\r\n\r\n<OFX>", 0, "<OFX>"},
      {"HTTP/1.1 100\r\n\r\nHTTP/1.0 500 Oops\r\n\r\nerr", 500, "err"},
      {"HTTP/1.1 404 Not Found\r\n\r\n", 404, ""},
      {"HTTP/1.1 OK\r\n\r\n", 0xFFFF, ""},
      {"", 0xFFFF, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    HttpResponse response;
    WithRaw(response, c.raw);
    EXPECT_EQ(response.GetStatus(), c.status);
    EXPECT_EQ(Rest(response.GetBody()), c.body);
    EXPECT_EQ(Rest(response.GetBody()), c.body);  // every call starts at the body again
  }
}

TEST(HttpResponse, TransportErrorAndMissingDataWin) {
  HttpResponse failed;
  failed.SetTransportError(12029);
  WithRaw(failed, "HTTP/1.1 200 OK\r\n\r\n");
  EXPECT_EQ(failed.GetStatus(), 12029);

  HttpResponse empty;
  EXPECT_EQ(empty.GetStatus(), 0xFFFF);
  EXPECT_EQ(empty.GetBody(), nullptr);

  // The empty line that ends the headers is absent, so there is no body position and the result is
  // null although a stream is set.
  HttpResponse headersOnly;
  WithRaw(headersOnly, "HTTP/1.1 200 OK\r\nX: y\r\n");
  EXPECT_EQ(headersOnly.GetBody(), nullptr);
}
