#pragma once

#include <curl/curl.h>

#include "platform/types.h"

namespace platform::inet {

// The WinINet code of a failed transfer; verifyResult is the TLS library's
// certificate verification result and detail libcurl's error text.
DWORD MapCurlError(CURLcode code, long verifyResult, const char* detail);

}  // namespace platform::inet
