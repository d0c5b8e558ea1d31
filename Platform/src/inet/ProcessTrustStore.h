#pragma once

#include <curl/curl.h>

#include <chrono>
#include <string>

namespace platform::inet {

class CurlLibrary;

// The authorities a TLS connection trusts, loaded once per process and
// given to every connection, when libcurl's TLS library is OpenSSL; libcurl
// would otherwise parse its whole bundle again for each connection. The
// store holds what libcurl would load itself: its bundle and folder of
// authorities, and the certificates of `extraFile` when it is readable.
// A store older than a day is built again for the next connection, as
// libcurl's own cache of a store does.
class ProcessTrustStore {
 public:
  // Makes `easy` take the process's store; false when this libcurl's TLS
  // library cannot take it, and nothing was changed.
  static bool Apply(const CurlLibrary& curl, CURL* easy, const std::string& extraFile);
  // Stores built so far in this process. For tests.
  static int StoresBuilt();
  // How long a store serves before it is built again. For tests.
  static void SetLifetime(std::chrono::seconds lifetime);
};

}  // namespace platform::inet
