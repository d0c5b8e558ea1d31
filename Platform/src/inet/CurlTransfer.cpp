/*
 * Drives one HTTP exchange through a libcurl easy handle inside a multi handle, with no thread of
 * its own: bytes move only while a caller is in Start, WriteBody, Finish, Read or Available. These
 * run PumpUntil with a condition of their own, and the libcurl callbacks change the buffers and
 * flags that the condition looks at. A callback with nothing to send or no room to store pauses
 * the transfer, and a later call resumes it. Start comes first, then pieces that add up to the
 * announced body size, then Finish, then reading.
 */
#include "CurlTransfer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CurlErrors.h"
#include "CurlLibrary.h"
#include "TrustedAuthorities.h"
#include "platform/inet.h"
#include "platform/kernel.h"

namespace platform::inet {
namespace {

// Received body bytes kept before the transfer waits for the reader.
constexpr std::size_t kReceiveLimit = 1u << 20;
constexpr int kPollMs = 200;

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  std::size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

CurlTransfer::~CurlTransfer() {
  // The easy handle leaves the multi handle before either is freed. The header list goes after the
  // easy handle, since libcurl keeps only a pointer to it.
  if (multi_ && easy_) curl_->multi_remove_handle(multi_, easy_);
  if (easy_) curl_->easy_cleanup(easy_);
  if (multi_) curl_->multi_cleanup(multi_);
  if (headerList_) curl_->slist_free_all(headerList_);
  std::fill(pendingBody_.begin(), pendingBody_.end(), '\0');
}

DWORD CurlTransfer::Configure(const TransferSettings& settings, std::uint64_t bodySize) {
  curl_->easy_setopt(easy_, CURLOPT_URL, settings.url.c_str());
  curl_->easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
  curl_->easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_->easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
  curl_->easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  // Without this, a proxy's answer to CONNECT would reach OnHeader, and its 200 block would mark
  // the headers complete before the server has answered.
  curl_->easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_->easy_setopt(easy_, CURLOPT_HTTP_VERSION,
                   settings.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
  curl_->easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutMs));
  // No byte at all for the receive time-out ends the transfer.
  long stallSeconds = std::max<long>(1, static_cast<long>((settings.receiveTimeoutMs + 999) / 1000));
  // Whole seconds, rounded up and at least one: 1500 ms gives 2, and 0 gives 1, because a time of
  // 0 would switch the check off.
  curl_->easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_->easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  curl_->easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeoutMs));
  if (!ApplyTrustedAuthorities(*curl_, easy_)) return ERROR_NOT_ENOUGH_MEMORY;

  switch (settings.proxyMode) {
    case TransferSettings::ProxyMode::kEnvironment:
      break;  // libcurl reads http_proxy, https_proxy and no_proxy itself
    case TransferSettings::ProxyMode::kDirect:
      curl_->easy_setopt(easy_, CURLOPT_PROXY, "");
      break;
    case TransferSettings::ProxyMode::kNamed:
      curl_->easy_setopt(easy_, CURLOPT_PROXY, settings.proxy.c_str());
      if (!settings.proxyBypass.empty())
        curl_->easy_setopt(easy_, CURLOPT_NOPROXY, settings.proxyBypass.c_str());
      break;
  }

  const std::string& method = settings.method;
  // POST and PUT count as having a body even at size 0, so that a length of 0 is sent. A GET with
  // a body takes the same branch and keeps its name through CUSTOMREQUEST.
  bool hasBody = bodySize > 0 || method == "POST" || method == "PUT";
  if (method == "GET" && bodySize == 0) {
    curl_->easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_->easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  } else if (hasBody) {
    curl_->easy_setopt(easy_, CURLOPT_POST, 1L);
    curl_->easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodySize));
    curl_->easy_setopt(easy_, CURLOPT_READFUNCTION, &CurlTransfer::OnUpload);
    curl_->easy_setopt(easy_, CURLOPT_READDATA, this);
    if (method != "POST") curl_->easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else {
    curl_->easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  // The body's size is known from the start; a caller's own length header
  // could only disagree with it.
  for (const std::string& header : settings.headers) {
    if (StartsWithNoCase(header, "Content-Length:")) continue;
    headerList_ = curl_->slist_append(headerList_, header.c_str());
    if (!headerList_) return ERROR_NOT_ENOUGH_MEMORY;
  }
  // A name with nothing after the colon tells libcurl to leave out the header it would add by
  // itself. One the caller has given is kept.
  for (const char* suppressed : {"Expect:", "Accept:"}) {
    bool given = std::any_of(settings.headers.begin(), settings.headers.end(),
                             [&](const std::string& h) { return StartsWithNoCase(h, suppressed); });
    if (!given) headerList_ = curl_->slist_append(headerList_, suppressed);
  }
  curl_->easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
  curl_->easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  curl_->easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  curl_->easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  return 0;
}

// With a body, this returns once libcurl first asks OnUpload for bytes. With a size of 0 the last
// condition holds at once, so the connection is made only when Finish pumps.
DWORD CurlTransfer::Start(const TransferSettings& settings, std::uint64_t bodySize) {
  // One object serves one exchange: easy_ stays set even when a later step of Start fails.
  if (easy_) return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
  if (aborted_) return ERROR_INTERNET_OPERATION_CANCELLED;
  DWORD loadError = 0;
  curl_ = CurlLibrary::Process(loadError);
  if (!curl_) return loadError;
  easy_ = curl_->easy_init();
  {
    // Abort may read multi_ from another thread at this moment. curl_ is set already, so Abort can
    // use it whenever it finds a multi_.
    std::lock_guard lock(wakeMutex_);
    multi_ = curl_->multi_init();
  }
  if (!easy_ || !multi_) return ERROR_NOT_ENOUGH_MEMORY;
  bodySize_ = bodySize;
  if (DWORD error = Configure(settings, bodySize)) return error;
  if (curl_->multi_add_handle(multi_, easy_) != CURLM_OK) return ERROR_INTERNET_INTERNAL_ERROR;
  // Connect and send the head; the body waits for the caller's pieces.
  return PumpUntil([this] { return uploadAsked_ || bodySize_ == 0; });
}

DWORD CurlTransfer::WriteBody(const void* bytes, std::size_t count) {
  if (!easy_) return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
  if (finished_) return PumpUntil([] { return true; });  // the transfer's own outcome
  // With a size of 10 and 6 bytes sent, a piece of 5 is refused whole, as 6 + 0 + 5 is over 10.
  if (bodySent_ + (pendingBody_.size() - pendingOffset_) + count > bodySize_)
    return ERROR_INTERNET_INVALID_OPERATION;
  pendingBody_.append(static_cast<const char*>(bytes), count);
  if (DWORD error = Resume()) return error;
  return PumpUntil([this] { return pendingOffset_ >= pendingBody_.size(); });
}

DWORD CurlTransfer::Finish() {
  if (!easy_) return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
  if (bodySent_ + (pendingBody_.size() - pendingOffset_) < bodySize_)
    return ERROR_INTERNET_INVALID_OPERATION;
  if (DWORD error = Resume()) return error;
  DWORD error = PumpUntil([this] { return headersComplete_; });
  if (error) return error;
  // PumpUntil also returns 0 when it stopped before the header block ended, for example because
  // the transfer was over.
  return headersComplete_ ? 0 : ERROR_HTTP_INVALID_SERVER_RESPONSE;
}

DWORD CurlTransfer::Refill() {
  if (receivedOffset_ < received_.size()) return 0;
  received_.clear();
  receivedOffset_ = 0;
  if (DWORD error = Resume()) return error;
  return PumpUntil([this] { return !received_.empty(); });
}

DWORD CurlTransfer::Available(std::size_t& available) {
  available = 0;
  if (!easy_ || !headersComplete_) return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
  if (DWORD error = Refill()) return error;
  available = received_.size() - receivedOffset_;
  return 0;
}

DWORD CurlTransfer::Read(void* buffer, std::size_t size, std::size_t& read) {
  read = 0;
  if (!easy_ || !headersComplete_) return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
  if (DWORD error = Refill()) return error;
  read = std::min(size, received_.size() - receivedOffset_);
  std::memcpy(buffer, received_.data() + receivedOffset_, read);
  receivedOffset_ += read;
  return 0;
}

void CurlTransfer::Abort() {
  // Set before the wake-up, so that PumpUntil finds it when multi_poll returns early. Unlike most
  // libcurl calls, multi_wakeup may come from another thread.
  aborted_ = true;
  std::lock_guard lock(wakeMutex_);
  if (multi_) curl_->multi_wakeup(multi_);
}

DWORD CurlTransfer::Resume() {
  if (!paused_ || finished_) return 0;
  // Cleared first: easy_pause can run the callbacks before it returns, and one that pauses again
  // must leave its flag set.
  paused_ = false;
  if (curl_->easy_pause(easy_, CURLPAUSE_CONT) != CURLE_OK) return ERROR_INTERNET_INTERNAL_ERROR;
  return 0;
}

// Runs libcurl until the condition holds, the transfer ends, or it pauses to wait for the caller.
// A result of 0 therefore doesn't prove the condition, and Finish checks again for itself.
// finished_ and result_ stay set, so a later pump reports the same outcome.
template <typename Predicate>
DWORD CurlTransfer::PumpUntil(Predicate done) {
  while (!finished_ && !done()) {
    if (aborted_) return ERROR_INTERNET_OPERATION_CANCELLED;
    int running = 0;
    if (curl_->multi_perform(multi_, &running) != CURLM_OK) return ERROR_INTERNET_INTERNAL_ERROR;
    int queued = 0;
    while (CURLMsg* message = curl_->multi_info_read(multi_, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
        finished_ = true;
        result_ = message->data.result;
      }
    }
    if (finished_ || done()) break;
    // A paused transfer that waits for the caller makes no progress here.
    if (paused_) break;
    curl_->multi_poll(multi_, nullptr, 0, kPollMs, nullptr);
  }
  if (finished_ && result_ != CURLE_OK) {
    long verifyResult = 0;
    curl_->easy_getinfo(easy_, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
    return MapCurlError(result_, verifyResult, errorText_);
  }
  return 0;
}

std::size_t CurlTransfer::OnUpload(char* buffer, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  transfer->uploadAsked_ = true;
  // Returning 0 tells libcurl that the body is complete, while the pause below keeps it open for
  // the next piece.
  if (transfer->bodySent_ >= transfer->bodySize_) return 0;
  std::size_t available = transfer->pendingBody_.size() - transfer->pendingOffset_;
  if (available == 0) {
    transfer->paused_ = true;
    return CURL_READFUNC_PAUSE;
  }
  std::size_t n = std::min(available, size * count);
  std::memcpy(buffer, transfer->pendingBody_.data() + transfer->pendingOffset_, n);
  transfer->pendingOffset_ += n;
  transfer->bodySent_ += n;
  if (transfer->pendingOffset_ == transfer->pendingBody_.size()) {
    std::fill(transfer->pendingBody_.begin(), transfer->pendingBody_.end(), '\0');
    transfer->pendingBody_.clear();
    transfer->pendingOffset_ = 0;
  }
  return n;
}

std::size_t CurlTransfer::OnHeader(char* buffer, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  transfer->HeaderLine(std::string(buffer, size * count));
  return size * count;
}

void CurlTransfer::HeaderLine(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  rawHeaders_ += line;
  rawHeaders_ += "\r\n";
  // From "HTTP/1.1 404 Not Found" atoi reads 404 after the first blank and stops at the next. A
  // status line without a blank gives 0.
  if (line.rfind("HTTP/", 0) == 0) {
    std::size_t blank = line.find(' ');
    blockStatus_ = blank == std::string::npos ? 0 : std::atoi(line.c_str() + blank + 1);
  } else if (line.empty()) {
    // An interim block such as 100 doesn't end the wait: its lines stay in rawHeaders_, and the
    // next status line sets blockStatus_ again.
    if (blockStatus_ >= 200 || blockStatus_ == 0) {
      status_ = blockStatus_;
      headersComplete_ = true;
    }
  }
}

std::size_t CurlTransfer::OnBody(char* buffer, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  // The limit is checked before the piece is added, so the unread bytes can pass 1 MiB by one
  // piece. A refused piece isn't lost: libcurl delivers it again after Resume.
  if (transfer->received_.size() - transfer->receivedOffset_ >= kReceiveLimit) {
    transfer->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  transfer->received_.append(buffer, size * count);
  return size * count;
}

}  // namespace platform::inet
