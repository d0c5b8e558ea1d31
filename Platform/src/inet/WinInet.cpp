// The internet client calls on libcurl.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "CurlLibrary.h"
#include "InternetHandles.h"
#include "platform/inet.h"
#include "platform/kernel.h"

using platform::inet::ConnectionObject;
using platform::inet::CurlLibrary;
using platform::inet::InternetHandles;
using platform::inet::InternetObject;
using platform::inet::RequestObject;
using platform::inet::SessionObject;
using platform::inet::TransferSettings;

namespace {

std::string Narrow(LPCWSTR text) { return text ? platform::Utf16ToUtf8(text) : std::string(); }

// A length of -1 means that the text ends at its null character. Otherwise exactly that many
// UTF-16 units are taken, and no terminator is needed.
std::string Narrow(LPCWSTR text, DWORD length) {
  if (!text) return {};
  if (length == static_cast<DWORD>(-1)) return platform::Utf16ToUtf8(text);
  return platform::Utf16ToUtf8(std::u16string(text, length));
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

HINTERNET FailHandle(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// The child gets copies, so an option set later on the parent doesn't reach handles already opened
// from it.
void InheritSettings(const InternetObject& parent, InternetObject& child) {
  child.proxyMode = parent.proxyMode;
  child.proxy = parent.proxy;
  child.proxyBypass = parent.proxyBypass;
  child.connectTimeoutMs = parent.connectTimeoutMs;
  child.receiveTimeoutMs = parent.receiveTimeoutMs;
}

// Splits CR LF separated header lines; empty lines are dropped.
void AppendHeaderLines(const std::string& text, bool replace, std::vector<std::string>& headers) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    std::string name = line.substr(0, line.find(':'));
    if (replace) {
      // The colon must follow the name directly: a new Accept line removes "accept: x" but not
      // "Accept-Language: x". Lines added earlier in the same call go too, so the last of several
      // with one name stays.
      std::erase_if(headers, [&](const std::string& h) {
        return h.size() > name.size() && h[name.size()] == ':' &&
               platform::CompareNoCase1252(h.substr(0, name.size()).c_str(), name.c_str()) == 0;
      });
    }
    headers.push_back(line);
  }
}

// Without brackets the address's colons would run into the one HttpOpenRequestW puts before the
// port. A host that already starts with a bracket stays as it is.
std::string HostForUrl(const std::string& host) {
  // A literal IPv6 address goes in brackets.
  if (host.find(':') != std::string::npos && host.front() != '[') return "[" + host + "]";
  return host;
}

// A copy taken when the request is sent, so options changed afterwards don't reach the running
// transfer. totalTimeoutMs keeps its default, as no handle carries a value for it.
TransferSettings SettingsOf(const RequestObject& request) {
  TransferSettings settings;
  settings.url = request.url;
  settings.method = request.method;
  settings.http10 = request.http10;
  settings.headers = request.headers;
  settings.proxyMode = request.proxyMode;
  settings.proxy = request.proxy;
  settings.proxyBypass = request.proxyBypass;
  settings.connectTimeoutMs = request.connectTimeoutMs;
  settings.receiveTimeoutMs = request.receiveTimeoutMs;
  return settings;
}

}  // namespace

// The HTTP library is opened here, at the first internet call, and not at
// the process's start.
DWORD InternetAttemptConnect(DWORD) {
  DWORD error = ERROR_SUCCESS;
  CurlLibrary::Process(error);
  return error;
}

HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass,
                        DWORD) {
  // A library that can't be opened is reported here, before any handle exists.
  if (DWORD error = InternetAttemptConnect(0)) return FailHandle(error);
  auto session = std::make_unique<SessionObject>();
  switch (accessType) {
    case INTERNET_OPEN_TYPE_PRECONFIG:
      session->proxyMode = TransferSettings::ProxyMode::kEnvironment;
      break;
    case INTERNET_OPEN_TYPE_DIRECT:
      session->proxyMode = TransferSettings::ProxyMode::kDirect;
      break;
    case INTERNET_OPEN_TYPE_PROXY:
      // A named proxy needs a name. The bypass list may be null, which Narrow turns into an empty
      // string.
      if (!proxy || !*proxy) return FailHandle(ERROR_INVALID_PARAMETER);
      session->proxyMode = TransferSettings::ProxyMode::kNamed;
      session->proxy = Narrow(proxy);
      session->proxyBypass = Narrow(proxyBypass);
      break;
    default:
      return FailHandle(ERROR_INVALID_PARAMETER);
  }
  (void)agent;  // the request's own User-Agent header names the program
  return InternetHandles::Instance().Add(std::move(session));
}

HINTERNET InternetConnectW(HINTERNET internet, LPCWSTR serverName, INTERNET_PORT port, LPCWSTR,
                           LPCWSTR, DWORD service, DWORD, DWORD_PTR) {
  // FindAs has set the last error when it returns null, so the calls here just return. The shared
  // pointer keeps the object alive until the call ends, even if another thread closes the handle.
  auto session =
      InternetHandles::Instance().FindAs<SessionObject>(internet, InternetObject::Kind::kSession);
  if (!session) return nullptr;
  if (service != INTERNET_SERVICE_HTTP) return FailHandle(ERROR_INTERNET_INVALID_OPERATION);
  std::string host = Narrow(serverName);
  if (host.empty()) return FailHandle(ERROR_INTERNET_NAME_NOT_RESOLVED);
  // The host is pasted into the URL later, so characters that would end it or start another part
  // are refused: "host/x" or "user@host" would change what the URL means.
  if (host.find_first_of("/?#@ \t\r\n") != std::string::npos)
    return FailHandle(ERROR_INTERNET_INVALID_URL);
  // The connection holds copies and no link to the session, so closing the session leaves it
  // usable.
  auto connection = std::make_unique<ConnectionObject>();
  InheritSettings(*session, *connection);
  connection->host = host;
  connection->port = port;
  return InternetHandles::Instance().Add(std::move(connection));
}

HINTERNET HttpOpenRequestW(HINTERNET connectionHandle, LPCWSTR verb, LPCWSTR objectName,
                           LPCWSTR version, LPCWSTR, LPCWSTR*, DWORD flags, DWORD_PTR) {
  auto connection =
 InternetHandles::Instance().FindAs<ConnectionObject>(
      connectionHandle, InternetObject::Kind::kConnection);
  if (!connection) return nullptr;
  std::string path = Narrow(objectName);
  // An empty name asks for the root, and "a?b=1" becomes "/a?b=1". Blanks and line breaks are
  // refused, not encoded, because they would break up the request line.
  if (path.empty()) path = "/";
  if (path.front() != '/') path.insert(path.begin(), '/');
  if (path.find_first_of(" \t\r\n") != std::string::npos)
    return FailHandle(ERROR_INTERNET_INVALID_URL);
  auto request = std::make_unique<RequestObject>();
  InheritSettings(*connection, *request);
  bool secure = (flags & INTERNET_FLAG_SECURE) != 0;
  // The port is written even when it is the scheme's default.
  request->url = std::string(secure ? "https://" : "http://") + HostForUrl(connection->host) + ":" +
                 std::to_string(connection->port) + path;
  request->method = verb && *verb ? Narrow(verb) : "GET";
  // Any version other than exactly HTTP/1.0, a null one included, leaves the request at HTTP/1.1.
  request->http10 = Narrow(version) == "HTTP/1.0";
  return InternetHandles::Instance().Add(std::move(request));
}

BOOL HttpAddRequestHeadersW(HINTERNET requestHandle, LPCWSTR headers, DWORD length,
                            DWORD modifiers) {
  auto request =
      InternetHandles::Instance().FindAs<RequestObject>(requestHandle, InternetObject::Kind::kRequest);
  if (!request) return FALSE;
  // Start copies the headers into libcurl's list, so lines added later would never be sent.
  if (request->transfer.Started()) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  if (!headers) return Fail(ERROR_INVALID_PARAMETER);
  AppendHeaderLines(Narrow(headers, length), (modifiers & HTTP_ADDREQ_FLAG_REPLACE) != 0,
                    request->headers);
  return TRUE;
}

BOOL HttpSendRequestExW(HINTERNET requestHandle, LPINTERNET_BUFFERSW buffersIn,
                        LPINTERNET_BUFFERSW, DWORD, DWORD_PTR) {
  auto request =
      InternetHandles::Instance().FindAs<RequestObject>(requestHandle, InternetObject::Kind::kRequest);
  if (!request) return FALSE;
  std::uint64_t total = 0;
  if (buffersIn) {
    if (buffersIn->lpcszHeader)
      AppendHeaderLines(Narrow(buffersIn->lpcszHeader, buffersIn->dwHeadersLength), false,
                        request->headers);
    // Of the body only the announced size is taken here. The bytes have to come through
    // InternetWriteFile, in pieces that add up to it.
    total = buffersIn->dwBufferTotal;
  }
  if (DWORD error = request->transfer.Start(SettingsOf(*request), total)) return Fail(error);
  return TRUE;
}

// Sends a whole request by the steps a caller could take itself: head, one body write, end. The
// step that fails has set the last error.
BOOL HttpSendRequestW(HINTERNET requestHandle, LPCWSTR headers, DWORD headersLength,
                      LPVOID optional, DWORD optionalLength) {
  INTERNET_BUFFERSW buffers{};
  buffers.dwStructSize = sizeof(buffers);
  buffers.lpcszHeader = headers;
  buffers.dwHeadersLength = headersLength;
  buffers.dwBufferTotal = optional ? optionalLength : 0;
  if (!HttpSendRequestExW(requestHandle, &buffers, nullptr, 0, 0)) return FALSE;
  if (buffers.dwBufferTotal) {
    DWORD written = 0;
    if (!InternetWriteFile(requestHandle, optional, optionalLength, &written)) return FALSE;
  }
  return HttpEndRequestW(requestHandle, nullptr, 0, 0);
}

BOOL InternetWriteFile(HINTERNET file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD written) {
  // Zeroed before the checks, so that a failed call reports no bytes. Success reports the full
  // count, as there are no partial writes.
  if (written) *written = 0;
  auto request =
 InternetHandles::Instance().FindAs<RequestObject>(file, InternetObject::Kind::kRequest);
  if (!request) return FALSE;
  if (bytesToWrite && !buffer) return Fail(ERROR_INVALID_PARAMETER);
  if (DWORD error = request->transfer.WriteBody(buffer, bytesToWrite)) return Fail(error);
  if (written) *written = bytesToWrite;
  return TRUE;
}

BOOL HttpEndRequestW(HINTERNET requestHandle, LPINTERNET_BUFFERSW, DWORD, DWORD_PTR) {
  auto request =
      InternetHandles::Instance().FindAs<RequestObject>(requestHandle, InternetObject::Kind::kRequest);
  if (!request) return FALSE;
  // Returns once the final header block is in. Body bytes that came along with it wait in the
  // transfer for InternetReadFile.
  if (DWORD error = request->transfer.Finish()) return Fail(error);
  return TRUE;
}

// For text, a missing or short buffer fails with the needed size including the terminator, and
// success reports the length without it: 4, then 3, for status 404. A caller can therefore ask
// with a null buffer first.
BOOL HttpQueryInfoA(HINTERNET requestHandle, DWORD infoLevel, LPVOID buffer,
                    LPDWORD bufferLength, LPDWORD) {
  auto request =
      InternetHandles::Instance().FindAs<RequestObject>(requestHandle, InternetObject::Kind::kRequest);
  if (!request) return FALSE;
  if (!bufferLength) return Fail(ERROR_INVALID_PARAMETER);
  if (!request->transfer.HeadersComplete()) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  // The low 16 bits say what is asked for. HTTP_QUERY_FLAG_NUMBER lies above them and is tested on
  // infoLevel itself.
  DWORD level = infoLevel & 0xFFFF;
  if (level == HTTP_QUERY_STATUS_CODE) {
    int status = request->transfer.FinalStatus();
    if (infoLevel & HTTP_QUERY_FLAG_NUMBER) {
      if (*bufferLength < sizeof(DWORD) || !buffer) {
        *bufferLength = sizeof(DWORD);
        return Fail(ERROR_INSUFFICIENT_BUFFER);
      }
      DWORD value = static_cast<DWORD>(status);
      std::memcpy(buffer, &value, sizeof(value));
      *bufferLength = sizeof(DWORD);
      return TRUE;
    }
    std::string text = std::to_string(status);
    if (*bufferLength < text.size() + 1 || !buffer) {
      *bufferLength = static_cast<DWORD>(text.size() + 1);
      return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *bufferLength = static_cast<DWORD>(text.size());
    return TRUE;
  }
  if (level != HTTP_QUERY_RAW_HEADERS_CRLF) return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
  // Holds the blocks of interim answers too, so it may begin with a 100 status line while
  // FinalStatus is 200.
  const std::string& headers = request->transfer.RawHeaders();
  if (!buffer || *bufferLength < headers.size() + 1) {
    *bufferLength = static_cast<DWORD>(headers.size() + 1);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, headers.c_str(), headers.size() + 1);
  *bufferLength = static_cast<DWORD>(headers.size());
  return TRUE;
}

BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD bytesToRead, LPDWORD read) {
  if (!read) return Fail(ERROR_INVALID_PARAMETER);
  *read = 0;
  auto request =
 InternetHandles::Instance().FindAs<RequestObject>(file, InternetObject::Kind::kRequest);
  if (!request) return FALSE;
  if (bytesToRead && !buffer) return Fail(ERROR_INVALID_PARAMETER);
  std::size_t got = 0;
  // Waits only when nothing is buffered, and may hand out fewer bytes than asked for. At the end
  // of the body it succeeds with 0 bytes.
  if (DWORD error = request->transfer.Read(buffer, bytesToRead, got)) return Fail(error);
  *read = static_cast<DWORD>(got);
  return TRUE;
}

BOOL InternetQueryDataAvailable(HINTERNET file, LPDWORD bytesAvailable, DWORD flags, DWORD_PTR context) {
  if (!bytesAvailable || flags != 0 || context != 0) return Fail(ERROR_INVALID_PARAMETER);
  *bytesAvailable = 0;
  auto request =
      InternetHandles::Instance().FindAs<RequestObject>(file, InternetObject::Kind::kRequest);
  if (!request) return FALSE;
  // Counted in size_t and capped below at the largest DWORD. What a cap leaves out stays buffered
  // for later calls.
  std::size_t available = 0;
  if (DWORD error = request->transfer.Available(available)) return Fail(error);
  *bytesAvailable = static_cast<DWORD>(std::min<std::size_t>(available, std::numeric_limits<DWORD>::max()));
  return TRUE;
}

BOOL InternetSetOptionW(HINTERNET internet, DWORD option, LPVOID buffer, DWORD bufferLength) {
  // Handles of each kind are accepted. A session or connection passes the value on to handles
  // opened after this, and a request uses what it holds when it is sent.
  std::shared_ptr<InternetObject> object = InternetHandles::Instance().Find(internet);
  if (!object) return FALSE;
  if (!buffer || bufferLength < sizeof(DWORD)) return Fail(ERROR_INVALID_PARAMETER);
  DWORD value = 0;
  std::memcpy(&value, buffer, sizeof(value));
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
      object->connectTimeoutMs = value;
      return TRUE;
    // Both options write one field, so the later call wins. The transfer has a single stall limit
    // for both directions.
    case INTERNET_OPTION_SEND_TIMEOUT:
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
      object->receiveTimeoutMs = value;
      return TRUE;
    default:
      return Fail(ERROR_INTERNET_INVALID_OPTION);
  }
}

// Closing also wakes a call that is waiting on this handle in another thread. Handles opened from
// it stay open.
BOOL InternetCloseHandle(HINTERNET internet) { return InternetHandles::Instance().Close(internet) ? TRUE : FALSE; }
