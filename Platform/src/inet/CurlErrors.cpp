/*
 * Translates the outcome of a libcurl transfer into the single WinINet error code that callers
 * expect. Most results map directly by code, several to one. A failed peer verification goes
 * through a second step that tells a wrong name, a wrong date and an untrusted issuer apart. The
 * functions keep no state.
 */
#include "CurlErrors.h"

#include <cstring>

#include "platform/inet.h"
#include "platform/kernel.h"

namespace platform::inet {
namespace {

// Certificate verification results of the TLS library.
constexpr long kCertNotYetValid = 9;
constexpr long kCertHasExpired = 10;
constexpr long kHostnameMismatch = 62;
constexpr long kIpAddressMismatch = 64;

// The text is tested before the number, because a host name mismatch found by libcurl need not
// show in verifyResult. With no matching text, result 10 gives the date error and 62 the name
// error.
DWORD MapCertificateError(long verifyResult, const char* detail) {
  // libcurl checks the host name itself and says so only in its text.
  if (detail && std::strstr(detail, "subject name")) return ERROR_INTERNET_SEC_CERT_CN_INVALID;
  switch (verifyResult) {
    case kCertNotYetValid:
    case kCertHasExpired:
      return ERROR_INTERNET_SEC_CERT_DATE_INVALID;
    case kHostnameMismatch:
    case kIpAddressMismatch:
      return ERROR_INTERNET_SEC_CERT_CN_INVALID;
    // Any other result, zero included, is reported as a problem with the issuer.
    default:
      return ERROR_INTERNET_INVALID_CA;
  }
}

}  // namespace

DWORD MapCurlError(CURLcode code, long verifyResult, const char* detail) {
  switch (code) {
    case CURLE_OK:
      return 0;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    // The one case that reads verifyResult and detail; for the others their values do not matter.
    case CURLE_PEER_FAILED_VERIFICATION:
      return MapCertificateError(verifyResult, detail);
    case CURLE_SSL_CACERT_BADFILE:
      return ERROR_INTERNET_INVALID_CA;
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CLIENTCERT:
      return ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    // A callback of the program stopped the transfer, so this counts as a cancellation and not as
    // a network fault.
    case CURLE_ABORTED_BY_CALLBACK:
      return ERROR_INTERNET_OPERATION_CANCELLED;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    // A body that ends early is treated like a connection that broke off.
    case CURLE_PARTIAL_FILE:
      return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_BAD_CONTENT_ENCODING:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_URL_MALFORMAT:
      return ERROR_INTERNET_INVALID_URL;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_OUT_OF_MEMORY:
      return ERROR_NOT_ENOUGH_MEMORY;
    // Codes not listed above still yield a non-zero error, so a failure is never mistaken for
    // success.
    default:
      return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

}  // namespace platform::inet
