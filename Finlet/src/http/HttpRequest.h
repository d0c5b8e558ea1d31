#pragma once

#include <memory>
#include <string>

#include "finlet/PasswordCriteria.h"

class Stream;

// One HTTP request as the clients describe it: server, path, headers, body
// and the progress callback that also carries the user's cancel.
class HttpRequest {
 public:
  using ProgressCallback = bool (*)(void* context, HTTPProgressInfo* info, long value);
  static constexpr int kMaxExtraHeaders = 4;

  HttpRequest();
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // The method text is not copied; it must outlive the request.
  void SetMethod(const char* method);
  void SetVersion(const char* version);
  void SetServer(int secure, const char* host, int reserved, int port, const char* path);
  // scheme://host[:port][/path]; "https" (any case) makes the request secure.
  void SetUrl(const char* url);
  // The type text is not copied.
  void SetContentType(const char* contentType);
  // Takes ownership; a previous body is deleted.
  void SetBody(Stream* body);
  // One header line without its line end; a fifth header is ignored.
  bool AddHeader(const char* line);
  void SetProgressCallback(ProgressCallback callback, void* context);
  // Requests go over TLS only, unless the client says that this one carries
  // no credentials or other secret.
  void SetPlainHttpAllowed(bool allowed) { plainHttpAllowed_ = allowed; }
  bool PlainHttpAllowed() const { return plainHttpAllowed_; }
  // False when the callback asks to cancel; true when none is set.
  bool ReportProgress(long value);
  // The whole request as a new stream (the caller owns it). The body moves
  // into the result. Host names the port unless it is the scheme's default.
  // Absolute form puts scheme and host in the request line and adds
  // no-cache headers. Null when memory ran out.
  Stream* Serialize(bool absolute);

  const char* GetMethod() const { return method_; }
  const char* GetVersion() const { return version_.c_str(); }
  int IsSecure() const { return secure_; }
  const std::string& GetHost() const { return host_; }
  int GetPort() const { return port_; }
  const std::string& GetPath() const { return path_; }
  const char* GetContentType() const { return contentType_; }
  Stream* GetBody() const { return body_.get(); }
  int GetHeaderCount() const { return headerCount_; }

 private:
  std::string Authority() const;
  bool WriteRequestHead(Stream& out, bool absolute);

  const char* method_ = nullptr;
  std::string version_;
  int secure_ = 0;
  std::string host_;
  int reserved_ = 0;
  int port_ = 80;
  std::string path_;
  std::unique_ptr<Stream> headers_[kMaxExtraHeaders];
  int headerCount_ = 0;
  const char* contentType_ = nullptr;
  std::unique_ptr<Stream> body_;
  ProgressCallback progress_ = nullptr;
  void* progressContext_ = nullptr;
  bool plainHttpAllowed_ = false;
};
