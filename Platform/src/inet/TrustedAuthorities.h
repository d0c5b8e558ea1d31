#pragma once

#include <curl/curl.h>

namespace platform::inet {

class CurlLibrary;

// Makes a transfer trust the system's authorities and, when KORAVEL_CA_FILE
// names a readable file, the certificates in it as well: from the store the
// process keeps when libcurl's TLS library can take it. Verification itself
// is never switched off. Returns false when memory ran out.
bool ApplyTrustedAuthorities(const CurlLibrary& curl, CURL* easy);

}  // namespace platform::inet
