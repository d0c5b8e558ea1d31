/*
 * Sends one HTTP request through WinINet and returns the raw answer, or the code of the step that
 * failed, in a response object. Connect brings the network up first, directly or else through a
 * proxy, and its outcome decides how Send opens the session. Send then runs checks, handles,
 * headers, body and answer in that order, and the first nonzero code ends it. Calls that may wait
 * on the server go through Exchange::Watched, and progress polls between the steps let the caller
 * cancel. The remaining methods supply date texts, tokens and the program's identification.
 */
#include "http/Win32Http.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "crypto/SecureZero.h"
#include "finlet/CFinlet.h"
#include "finlet/Win32LargeStream.h"
#include "finlet/Win32SmallStream.h"
#include "http/CancellableCalls.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "platform/kernel.h"

namespace {

// The site whose destination network stands for "the internet".
constexpr char16_t kInternetProbeUrl[] = u"http://www.example.com/";
// Applies to each of the two attempts in Connect, so a failing Connect can take about 20 seconds.
constexpr DWORD kConnectTimeoutMs = 10000;
// Every poll made here passes this same value, so it tells the callback nothing about how far the
// send has come.
constexpr long kTransportProgress = -1;
constexpr int kCancelled = 1223;
constexpr int kNoMemory = 8;
constexpr int kNotStored = 14;
// Fixed by the run-time library and never changed by the program.
constexpr long kRuntimeTimeZoneOffset = 28800;

// Closes the internet handles and frees the buffers of one send.
struct HandleCloser {
  void operator()(void* handle) const {
    if (handle) InternetCloseHandle(handle);
  }
};
using InternetHandle = std::unique_ptr<void, HandleCloser>;

// A call can fail without leaving a code. The fallback keeps such a failure from being returned as
// 0, which the callers read as success.
int LastErrorOr(int fallback) {
  DWORD error = GetLastError();
  return error ? static_cast<int>(error) : fallback;
}

std::u16string Wide(const std::string& text) { return platform::Ansi1252ToUtf16(text); }

// The answer could not be kept: a full storage says so.
int StorageFailure(int fallback) { return GetLastError() == ERROR_DISK_FULL ? ERROR_DISK_FULL : fallback; }

// Not owned. While it is null, GetHttp answers with its own Win32Http.
Http* replacementHttp = nullptr;

// A request body: it may hold a password, so it is cleared on every way out.
class WipedBytes {
 public:
  // The size is fixed here and the vector never grows, so no reallocation can leave an uncleared
  // copy behind.
  explicit WipedBytes(std::size_t size) : bytes_(size) {}
  ~WipedBytes() { SecureZero(bytes_.data(), bytes_.size()); }
  WipedBytes(const WipedBytes&) = delete;
  WipedBytes& operator=(const WipedBytes&) = delete;
  char* data() { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::vector<char> bytes_;
};

}  // namespace

// The handles of one send. The calls that wait on the server run watched:
// a cancel closes the request handle, which ends the call under way.
struct Win32Http::Exchange {
  // The two functions given to calls are the poll and the action on cancel. They hold references
  // to the request and to this object, so both must stay in place while a call runs.
  explicit Exchange(HttpRequest& httpRequest)
      : calls([&httpRequest] { return httpRequest.ReportProgress(kTransportProgress); },
              [this] { request.reset(); }) {}

  // 0, the call's error, or kCancelled when a cancel ended it.
  template <typename Call>
  int Watched(Call call) {
    // The last error is kept per thread, so it is cleared and read inside the function, on
    // whichever thread runs the call. After a cancel the call's own error is ignored, since
    // closing the handle under it would make it fail anyway.
    int error = 0;
    const bool ran = calls.Run([&] {
      SetLastError(0);
      if (!call()) error = LastErrorOr(ERROR_INTERNET_INTERNAL_ERROR);
    });
    return ran ? error : kCancelled;
  }
  // 0 or the call's error, for a call that does not wait.
  template <typename Call>
  static int Direct(Call call) {
    // Cleared first, so that a code left by an earlier call is not taken for this one's.
    SetLastError(0);
    return call() ? 0 : LastErrorOr(ERROR_INTERNET_INTERNAL_ERROR);
  }

  // Members are destroyed in reverse order, so the request closes before its connection and the
  // connection before the session.
  InternetHandle internet;
  InternetHandle connection;
  InternetHandle request;
  CancellableCalls calls;  // destroyed first: no call outlives the handles
};

Win32Http::Win32Http() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

Win32Http::~Win32Http() { Disconnect(); }

// Finds the network that leads to the probe address, then asks for a direct connection to it and,
// failing that, for one through an HTTP proxy. True means that connection_ is held until
// Disconnect.
bool Win32Http::Connect() {
  UINT index = 0;
  CONNMGR_DESTINATION_INFO destination{};
  if (FAILED(ConnMgrMapURL(kInternetProbeUrl, &index, nullptr)) ||
      FAILED(ConnMgrEnumDestinations(static_cast<int>(index), &destination)))
    return false;
  CONNMGR_CONNECTIONINFO info{};
  info.cbSize = sizeof(info);
  info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
  info.dwFlags = 0;
  info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
  info.guidDestNet = destination.guid;
  DWORD status = 0;
  // Lets go of a connection from an earlier Connect before its handle is overwritten.
  Disconnect();
  if (SUCCEEDED(ConnMgrEstablishConnectionSync(&info, &connection_, kConnectTimeoutMs, &status)) &&
      status == CONNMGR_STATUS_CONNECTED) {
    proxyInUse_ = false;
    return true;
  }
  // An attempt that did not connect may still have filled in a handle, which must be released
  // before the second attempt reuses the variable.
  Disconnect();
  info.dwFlags = CONNMGR_FLAG_PROXY_HTTP;
  // QueryProxy asks through the new connection, so it has to come last. Without a proxy name the
  // attempt counts as failed.
  if (SUCCEEDED(ConnMgrEstablishConnectionSync(&info, &connection_, kConnectTimeoutMs, &status)) &&
      status == CONNMGR_STATUS_CONNECTED && QueryProxy())
    return true;
  Disconnect();
  return false;
}

bool Win32Http::QueryProxy() {
  PROXY_CONFIG config{};
  if (FAILED(ConnMgrProviderMessage(connection_, &IID_ConnPrv_IProxyExtension, nullptr, 0, 0,
                                    reinterpret_cast<BYTE*>(&config), sizeof(config))))
    return false;
  // Ends the text within the array whatever the provider wrote, because the assignment below reads
  // up to a terminator.
  config.szProxyServer[CMPROXY_PROXYSERVER_LENGTH - 1] = 0;
  proxyServer_ = config.szProxyServer;
  proxyInUse_ = true;
  return true;
}

// Does nothing without a connection, so it can be called repeatedly. The 1 allows the Connection
// Manager to keep the connection cached for later use.
void Win32Http::Disconnect() {
  if (!connection_) return;
  ConnMgrReleaseConnection(connection_, 1);
  connection_ = nullptr;
}

// The caller owns the result. Null means that the response object itself could not be allocated; a
// code returned by Send travels inside the response instead.
HttpResponse* Win32Http::SendRequest(HttpRequest& request) {
  std::unique_ptr<HttpResponse> response(new (std::nothrow) HttpResponse());
  if (!response) return nullptr;
  Exchange exchange(request);
  response->SetTransportError(Send(request, exchange, *response));
  return response.release();
}

int Win32Http::Send(HttpRequest& request, Exchange& exchange, HttpResponse& response) {
  // Credentials and other secrets travel over TLS only.
  if (!request.IsSecure() && !request.PlainHttpAllowed()) return kInsecureTransportRefused;
  if (request.GetHost().empty()) return ERROR_INTERNET_NAME_NOT_RESOLVED;
  // INTERNET_PORT has 16 bits, so without this check port 65537 would silently become port 1.
  if (request.GetPort() <= 0 || request.GetPort() > 65535) return ERROR_INTERNET_INVALID_URL;
  // This call returns its error code directly, not through GetLastError.
  if (DWORD error = InternetAttemptConnect(0)) return static_cast<int>(error);

  SetLastError(0);
  // The proxy name is the one QueryProxy stored during Connect; without it the system's own
  // configuration applies.
  exchange.internet.reset(proxyInUse_
                              ? InternetOpenW(u"", INTERNET_OPEN_TYPE_PROXY, proxyServer_.c_str(), nullptr, 0)
                              : InternetOpenW(u"", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!exchange.internet) return LastErrorOr(ERROR_INTERNET_INTERNAL_ERROR);
  if (!request.ReportProgress(kTransportProgress)) return kCancelled;

  exchange.connection.reset(InternetConnectW(exchange.internet.get(), Wide(request.GetHost()).c_str(),
                                             static_cast<INTERNET_PORT>(request.GetPort()), u"", u"",
                                             INTERNET_SERVICE_HTTP, 0, 0));
  if (!exchange.connection) return LastErrorOr(ERROR_INTERNET_INTERNAL_ERROR);
  // The answer must come from the server and not from a cache, and it is not written to the cache
  // either.
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
  if (request.IsSecure()) flags |= INTERNET_FLAG_SECURE;
  std::u16string path = Wide(request.GetPath().empty() ? "/" : request.GetPath());
  std::u16string method = Wide(request.GetMethod() ? request.GetMethod() : "GET");
  // The version is fixed here. The one in the serialized request line has no effect, because
  // AddHeaders skips that line.
  exchange.request.reset(HttpOpenRequestW(exchange.connection.get(), method.c_str(), path.c_str(),
                                          u"HTTP/1.0", nullptr, nullptr, flags, 0));
  if (!exchange.request) return LastErrorOr(ERROR_INTERNET_INTERNAL_ERROR);
  if (!request.ReportProgress(kTransportProgress)) return kCancelled;

  // One stream holds the request line, the headers and the body. AddHeaders reads up to and
  // including the empty line and leaves the stream at the body, where SendBody goes on, so their
  // order must stay.
  std::unique_ptr<Stream> serialized(request.Serialize(false));
  if (!serialized) return kNoMemory;
  if (int error = AddHeaders(request, *serialized, exchange)) return error;
  if (!request.ReportProgress(kTransportProgress)) return kCancelled;
  if (int error = SendBody(request, *serialized, exchange)) return error;
  return ReceiveResponse(request, exchange, response);
}

// The header lines between the request line and the empty line.
int Win32Http::AddHeaders(HttpRequest& request, Stream& serialized, Exchange& exchange) {
  // The request line is dropped, since HttpOpenRequestW already received the method and path.
  char c;
  while (serialized.ReadByte(c) && c != '\n') {
  }
  std::string headers;
  // Counts the characters of the current line other than '\r', so a bare "\r\n" has length 0. For
  // "A: b\r\n\r\n" the second '\r' has already been appended when its '\n' arrives, so it is taken
  // off again and "A: b\r\n" remains.
  unsigned lineLength = 0;
  while (serialized.ReadByte(c)) {
    if (!request.ReportProgress(kTransportProgress)) return kCancelled;
    if (c == '\n') {
      if (lineLength == 0) {
        if (!headers.empty() && headers.back() == '\r') headers.pop_back();
        break;  // the empty line
      }
      lineLength = 0;
    } else if (c != '\r') {
      ++lineLength;
    }
    headers += c;
  }
  std::u16string wide = Wide(headers);
  // The two flags together replace a header that is already present and add one that is not, so
  // none is sent twice.
  if (!HttpAddRequestHeadersW(exchange.request.get(), wide.c_str(), static_cast<DWORD>(wide.size()),
                              HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE))
    return LastErrorOr(ERROR_INTERNET_INTERNAL_ERROR);
  return 0;
}

int Win32Http::SendBody(HttpRequest& request, Stream& serialized, Exchange& exchange) {
  // The body is what lies between the current position and the end. The min keeps the unsigned
  // subtraction from wrapping if the position were past the end.
  const unsigned size = serialized.Size() - std::min(serialized.Tell(), serialized.Size());
  WipedBytes body(size);
  std::size_t filled = 0;
  const char* chunk = nullptr;
  unsigned length = 0;
  while (serialized.ReadChunk(chunk, length)) {
    // filled never exceeds the size, so the subtraction cannot wrap, and a chunk larger than the
    // remaining room is refused before it is copied.
    if (length > body.size() - filled) return ERROR_INTERNET_INTERNAL_ERROR;
    std::memcpy(body.data() + filled, chunk, length);
    filled += length;
  }

  INTERNET_BUFFERSW buffers{};
  // The total length is announced before the body, which follows in pieces through
  // InternetWriteFile until HttpEndRequestW closes the request.
  buffers.dwStructSize = sizeof(buffers);
  buffers.dwBufferTotal = static_cast<DWORD>(body.size());
  // The watched calls use this plain copy, because a cancel resets exchange.request while one of
  // them may be under way.
  HINTERNET handle = exchange.request.get();
  if (int error = exchange.Watched([&] { return HttpSendRequestExW(handle, &buffers, nullptr, 0, 0); }))
    return error;
  // A body of 5000 bytes goes out as 2048, 2048 and 904, with a poll after each piece. An empty
  // body skips the loop.
  for (size_t sent = 0; sent < body.size();) {
    DWORD piece = static_cast<DWORD>(std::min<size_t>(kPieceSize, body.size() - sent));
    DWORD written = 0;
    if (int error = exchange.Watched([&] { return InternetWriteFile(handle, body.data() + sent, piece, &written); }))
      return error;
    sent += piece;
    if (!request.ReportProgress(kTransportProgress)) return kCancelled;
  }
  if (int error = exchange.Watched([&] { return HttpEndRequestW(handle, nullptr, 0, 0); })) return error;
  if (!request.ReportProgress(kTransportProgress)) return kCancelled;
  return 0;
}

// Writes the headers and then the body into one stream, the form HttpResponse expects. The
// response receives the stream only when everything is stored, so after a failure it has no
// partial answer.
int Win32Http::ReceiveResponse(HttpRequest& request, Exchange& exchange, HttpResponse& response) {
  // StorageFailure looks at the last error, so an old disk-full code must not be left standing.
  SetLastError(0);
  std::unique_ptr<Win32LargeStream> stream(Win32LargeStream::Create());
  if (!stream) return StorageFailure(kNoMemory);
  DWORD size = 0;
  // Asked without a buffer, the call is expected to fail and report the size needed; any other
  // error is a real one.
  if (!HttpQueryInfoA(exchange.request.get(), HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &size, nullptr) &&
      GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return LastErrorOr(ERROR_INTERNET_INTERNAL_ERROR);
  std::string headers(size, '\0');
  if (!HttpQueryInfoA(exchange.request.get(), HTTP_QUERY_RAW_HEADERS_CRLF, headers.data(), &size,
                      nullptr))
    return LastErrorOr(ERROR_INTERNET_INTERNAL_ERROR);
  // The second query has set size to the length without the terminator, so size is written and not
  // headers.size().
  if (!stream->Write(headers.data(), size)) return StorageFailure(kNotStored);

  char buffer[kPieceSize];
  std::size_t bodyBytes = 0;
  HINTERNET handle = exchange.request.get();
  // Bytes that have arrived are read at once; only the calls that may wait
  // for the server are watched.
  DWORD available = 0;
  for (;;) {
    if (!request.ReportProgress(kTransportProgress)) return kCancelled;
    // Asks again only when the announced bytes are used up. With 5000 announced, the reads ask for
    // at most 2048, 2048 and 904 before the next query.
    if (available == 0) {
      if (int error = exchange.Watched([&] { return InternetQueryDataAvailable(handle, &available, 0, 0); }))
        return error;
    }
    // If the query still reports 0, a full buffer is asked for in a watched read, and a read of 0
    // bytes then marks the end of the answer.
    const DWORD piece = available != 0 ? std::min<DWORD>(sizeof(buffer), available) : sizeof(buffer);
    DWORD read = 0;
    const auto readPiece = [&] { return InternetReadFile(handle, buffer, piece, &read); };
    if (int error = available != 0 ? Exchange::Direct(readPiece) : exchange.Watched(readPiece)) return error;
    // A read made while available was 0 can return bytes, and the min keeps the unsigned count
    // from wrapping.
    available -= std::min(available, read);
    if (read == 0) break;
    bodyBytes += read;
    // Checked before the write, so the excess is never stored. Exactly 16777216 body bytes still
    // pass, and the headers are not counted.
    if (bodyBytes > kMaxAnswerBytes) return kFinletAnswerTooLarge;
    if (!stream->Write(buffer, read)) return StorageFailure(kNotStored);
  }
  // The last bytes reach the storage here.
  if (!stream->Seek(0)) return StorageFailure(kNotStored);
  response.SetStream(stream.release());
  return 0;
}

// The caller owns the stream, which is null when it cannot be made or filled. Without a version
// the text ends in a space.
Stream* Win32Http::GetUserAgent() {
  std::unique_ptr<Win32SmallStream> stream(new (std::nothrow) Win32SmallStream());
  if (!stream) return nullptr;
  std::string text = "User-Agent: Windows-Mobile-6 " + ProgramName() + " " + ProgramVersion();
  if (!WriteString(*stream, text.c_str())) return nullptr;
  // Back to the first byte, so the caller reads the text from its start.
  stream->Seek(0);
  return stream.release();
}

// Yields 31 letters and digits: 0 gives 'a', 26 gives 'A', 52 gives '0' and 61 gives '9'. The
// pointer leads into token_, so the next call overwrites the text.
const char* Win32Http::GenerateRandomToken() {
  for (int i = 0; i < 31; ++i) {
    int value = std::rand() % 62;
    token_[i] = value < 26 ? static_cast<char>('a' + value)
                           : value < 52 ? static_cast<char>('A' + value - 26)
                                        : static_cast<char>('0' + value - 52);
  }
  token_[31] = '\0';
  return token_;
}

bool Win32Http::IsCancelled(int code) { return code == kCancelled; }

// A cancel is not an error, so callers can tell success, cancel and failure apart.
bool Win32Http::IsError(int code) { return code != 0 && code != kCancelled; }

// Without the leading :: the method would call itself.
PalmDateTime Win32Http::GetPalmDateTimeNow() { return ::GetPalmDateTimeNow(); }

unsigned long Win32Http::GetUnixEpochOffset() { return kUnixEpochOffset; }

// Does not follow the zone set on the device; FormatIso8601 works out its own offset.
long Win32Http::GetTimeZoneOffset() { return kRuntimeTimeZoneOffset; }

// Writes UTC with a Z, or local time with its offset. The result lies in isoBuffer_ and lasts
// until the next call, so copy it before formatting another time.
const char* Win32Http::FormatIso8601(PalmDateTime time, bool utc) {
  PalmDateTimeFields utcFields{};
  PalmDateTimeToUtcFields(time, utcFields);
  if (utc) {
    std::snprintf(isoBuffer_, sizeof(isoBuffer_), "%d-%02d-%02dT%02d:%02d:%02d%s", utcFields.year,
                  utcFields.month, utcFields.day, utcFields.hour, utcFields.minute, utcFields.second,
                  "Z");
    return isoBuffer_;
  }
  PalmDateTimeFields local{};
  PalmDateTimeToFields(time, local);
  // The offset is the local time minus the same moment's UTC fields read back as a time: 10:15:30
  // against 09:15:30 gives 3600, written +0100. The signed casts allow zones west of UTC to come
  // out negative.
  long difference = static_cast<long>(time) - static_cast<long>(FieldsToPalmDateTime(utcFields));
  char zone[16];
  long magnitude = difference < 0 ? -difference : difference;
  // An offset of 19800 seconds gives 5 hours and 30 minutes, written +0530.
  std::snprintf(zone, sizeof(zone), "%c%02ld%02ld", difference < 0 ? '-' : '+', magnitude / 3600,
                magnitude / 60 % 60);
  std::snprintf(isoBuffer_, sizeof(isoBuffer_), "%d-%02d-%02dT%02d:%02d:%02d%s", local.year,
                local.month, local.day, local.hour, local.minute, local.second, zone);
  return isoBuffer_;
}

// Returns 0 for null or a text under 19 characters. Only a Z directly after the seconds causes a
// conversion to local time; with any other ending the digits are taken as local time already.
PalmDateTime Win32Http::ParseIso8601(const char* text) {
  // Fixed positions; a shorter text has none of them.
  if (!text || std::strlen(text) < 19) return 0;
  auto number = [text](int at, int digits) {
    int value = 0;
    for (int i = 0; i < digits; ++i) value = value * 10 + (text[at + i] - '0');
    return static_cast<std::uint16_t>(value);
  };
  PalmDateTimeFields fields{};
  fields.year = number(0, 4);
  fields.month = number(5, 2);
  fields.day = number(8, 2);
  fields.hour = number(11, 2);
  fields.minute = number(14, 2);
  fields.second = number(17, 2);
  PalmDateTime time = FieldsToPalmDateTime(fields);
  // With at least 19 characters present, index 19 is at worst the terminator.
  if (text[19] != 'Z') return time;
  FILETIME utc{};
  FILETIME local{};
  PalmDateTimeToFileTime(time, utc);
  if (!FileTimeToLocalFileTime(&utc, &local)) return time;
  return FileTimeToPalmDateTime(local);
}

std::string Win32Http::ProgramName() {
  WCHAR path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::string name = platform::Utf16ToAnsi1252(std::u16string(path, length));
  size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  // Searched after the folders are cut off, so a dot in a folder name is not mistaken for the
  // start of the extension.
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// Reads the product version from the program's own version resource, and gives an empty text when
// a lookup fails.
std::string Win32Http::ProgramVersion() {
  WCHAR path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(path, &handle);
  if (size == 0) return {};
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoW(path, handle, size, block.data())) return {};
  void* translation = nullptr;
  UINT translationLength = 0;
  if (!VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &translation, &translationLength) ||
      translationLength < 4)
    return {};
  WORD language, codePage;
  // Language and code page form the key, four hex digits each: 0x0409 and 0x04b0 give 040904b0.
  // Copying avoids relying on the alignment of the block.
  std::memcpy(&language, translation, 2);
  std::memcpy(&codePage, static_cast<BYTE*>(translation) + 2, 2);
  char key[64];
  std::snprintf(key, sizeof(key), "\\StringFileInfo\\%04x%04x\\ProductVersion", language, codePage);
  void* version = nullptr;
  UINT versionLength = 0;
  if (!VerQueryValueW(block.data(), platform::Ansi1252ToUtf16(key).c_str(), &version, &versionLength))
    return {};
  // version points into block, so the text is converted to a string of its own before block is
  // freed.
  return platform::Utf16ToAnsi1252(static_cast<const char16_t*>(version));
}

// The built-in service is constructed on the first call, even when a replacement is set.
Http& GetHttp() {
  static Win32Http service;
  return replacementHttp ? *replacementHttp : service;
}

namespace finlet::test {
// Returns the previous replacement so that a test can put it back; null restores the built-in
// service.
Http* ReplaceHttp(Http* replacement) {
  Http* previous = replacementHttp;
  replacementHttp = replacement;
  return previous;
}
}  // namespace finlet::test
