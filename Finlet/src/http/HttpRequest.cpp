/*
 * Gathers the parts of a request and writes them out as one stream. SetUrl and SetServer fill the
 * same server fields, so the later call wins. Serialize has WriteRequestHead build the head in
 * memory and then joins the body to it. The body leaves the request on success, so serializing
 * again gives a request without one, while the extra headers stay and are written again.
 */
#include "http/HttpRequest.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "finlet/CompoundStream.h"
#include "finlet/Win32SmallStream.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only the text is folded to lower case, so the word must be given in lower case. The length is
// passed because the text runs on after the scheme.
bool EqualsNoCase(const char* text, size_t length, const char* word) {
  if (std::strlen(word) != length) return false;
  for (size_t i = 0; i < length; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

}  // namespace

HttpRequest::HttpRequest() = default;
HttpRequest::~HttpRequest() = default;

void HttpRequest::SetMethod(const char* method) { method_ = method; }

void HttpRequest::SetVersion(const char* version) { version_ = version ? version : ""; }

void HttpRequest::SetServer(int secure, const char* host, int reserved, int port,
                            const char* path) {
  secure_ = secure;
  host_ = host ? host : "";
  reserved_ = reserved;
  port_ = port;
  path_ = path ? path : "";
}

void HttpRequest::SetUrl(const char* url) {
  const char* p = url ? url : "";
  secure_ = 0;
  const char* letters = p;
  while (IsAsciiLetter(*letters)) ++letters;
  // Letters count as a scheme only when a colon follows: in "bank.example/ofx" they stop at the
  // dot, and the host is read from the start.
  if (letters != p && *letters == ':') {
    if (EqualsNoCase(p, static_cast<size_t>(letters - p), "https")) secure_ = 1;
    // Any number of slashes is skipped, even none, so "https:bank.example/a" has the host
    // bank.example.
    p = letters + 1;
    while (*p == '/') ++p;
  }
  // The scheme's default holds unless a colon follows the host.
  port_ = secure_ ? 443 : 80;
  const char* hostEnd = p;
  while (*hostEnd && *hostEnd != ':' && *hostEnd != '/') ++hostEnd;
  host_.assign(p, hostEnd);
  p = hostEnd;
  if (*p == ':') {
    ++p;
    long port = 0;
    bool tooLarge = false;
    while (IsDigit(*p)) {
      port = port * 10 + (*p - '0');
      // Holding the value at 65536 keeps further digits from overflowing it. The flag is needed
      // because a long run of digits is still being read: 99999 sets it on the fifth digit.
      if (port > 65535) tooLarge = true, port = 65536;
      ++p;
    }
    // A colon without digits gives 0 as well.
    port_ = tooLarge ? 0 : static_cast<int>(port);  // 0 is refused when sent
  }
  // The rest is kept as it stands, query included. It may be empty; the slash is put in when the
  // head is written.
  path_ = p;
}

void HttpRequest::SetContentType(const char* contentType) { contentType_ = contentType; }

void HttpRequest::SetBody(Stream* body) { body_.reset(body); }

bool HttpRequest::AddHeader(const char* line) {
  if (headerCount_ >= kMaxExtraHeaders || !line) return false;
  std::unique_ptr<Win32SmallStream> stream(new (std::nothrow) Win32SmallStream());
  // On failure the count is unchanged, so the slot stays free for the next header.
  if (!stream || !WriteString(*stream, line)) return false;
  headers_[headerCount_++] = std::move(stream);
  return true;
}

void HttpRequest::SetProgressCallback(ProgressCallback callback, void* context) {
  progress_ = callback;
  progressContext_ = context;
}

bool HttpRequest::ReportProgress(long value) {
  return progress_ ? progress_(progressContext_, nullptr, value) : true;
}

// The host, and its port unless it is the scheme's default.
std::string HttpRequest::Authority() const {
  const int defaultPort = secure_ ? 443 : 80;
  // A secure request on 443 gives "host", but on 80 it gives "host:80".
  return port_ == defaultPort ? host_ : host_ + ":" + std::to_string(port_);
}

bool HttpRequest::WriteRequestHead(Stream& out, bool absolute) {
  const std::string authority = Authority();
  std::string prefix;
  if (absolute) prefix = std::string(secure_ ? "https" : "http") + "://" + authority;
  const char* path = path_.empty() ? "/" : path_.c_str();
  const char* version = version_.empty() ? "1.1" : version_.c_str();
  const char* contentType = contentType_ ? contentType_ : "text";
  long length = body_ ? static_cast<long>(body_->Size()) : 0;
  // This first pass only measures. Its format and arguments must match those of the second pass,
  // or the buffer size would be wrong.
  int size = std::snprintf(nullptr, 0, "%s %s%s HTTP/%s\r\nHost: %s\r\nContent-Type: %s\r\nContent-Length: %ld\r\n",
                           method_ ? method_ : "", prefix.c_str(), path, version, authority.c_str(),
                           contentType, length);
  // One more for the terminator that snprintf writes; pop_back removes it again.
  std::string line(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(line.data(), line.size(), "%s %s%s HTTP/%s\r\nHost: %s\r\nContent-Type: %s\r\nContent-Length: %ld\r\n",
                method_ ? method_ : "", prefix.c_str(), path, version, authority.c_str(), contentType,
                length);
  line.pop_back();
  if (!WriteString(out, line.c_str())) return false;
  for (int i = 0; i < headerCount_; ++i) {
    // The stream stands at its end after being written or copied, so without the rewind nothing
    // would be copied.
    headers_[i]->Seek(0);
    if (!CopyStream(out, *headers_[i]) || !WriteString(out, "\r\n")) return false;
  }
  if (absolute && !WriteString(out, "Cache-Control: no-store, no-cache\r\nPragma: no-cache\r\n"))
    return false;
  // The empty line ends the head; the body must follow directly.
  return WriteString(out, "\r\n");
}

Stream* HttpRequest::Serialize(bool absolute) {
  std::unique_ptr<Win32SmallStream> head(new (std::nothrow) Win32SmallStream());
  if (!head || !WriteRequestHead(*head, absolute)) return nullptr;
  head->Seek(0);
  if (!body_) return head.release();
  body_->Seek(0);
  // Both parts stay owned here until the new stream exists. If memory runs out, the head is freed
  // and the body remains with the request; otherwise the releases below keep the parts from being
  // deleted twice.
  Stream* whole = new (std::nothrow) CompoundStream(head.get(), body_.get());
  if (!whole) return nullptr;
  head.release();
  body_.release();
  return whole;
}
