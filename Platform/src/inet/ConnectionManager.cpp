// The Connection Manager: the network is there at once, or not at all when a
// test says so. The HTTP proxy comes from the environment.
#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/inet.h"
#include "platform/kernel.h"

namespace {

// Atomic because a test may flip it while other threads ask for a connection or its status.
std::atomic<bool> networkAvailable{true};

// A distinct non-null handle for each established connection.
std::atomic<std::uintptr_t> nextConnection{0x1000};


// The first variable that is set and not empty wins, so an empty https_proxy falls through to the
// next name. An empty result means no proxy.
std::string EnvironmentHttpProxy() {
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

}  // namespace

HRESULT ConnMgrMapURL(LPCWSTR url, UINT* index, DWORD*) {
  if (!url || !index) return E_INVALIDARG;
  *index = 0;
  return S_OK;
}

HRESULT ConnMgrEnumDestinations(int index, CONNMGR_DESTINATION_INFO* info) {
  if (!info) return E_INVALIDARG;
  // There is one destination, at index 0; failing for any other index ends a caller's enumeration
  // loop.
  if (index != 0) return E_FAIL;
  *info = CONNMGR_DESTINATION_INFO{};
  info->guid = IID_DestNetInternet;
  const char16_t description[] = u"The Internet";
  // The array's size counts the terminator, so 13 units are copied for 12 characters.
  for (size_t i = 0; i < sizeof(description) / sizeof(description[0]); ++i)
    info->szDescription[i] = description[i];
  return S_OK;
}

// The output handle is null on a failed connection. Successful calls hand out 0x1000, 0x1010 and
// so on; these are only numbers and must not be dereferenced.
HRESULT ConnMgrEstablishConnectionSync(CONNMGR_CONNECTIONINFO* info, HANDLE* connection, DWORD,
                                       DWORD* status) {
  if (!info || !connection || !status) return E_INVALIDARG;
  *connection = nullptr;
  if (!networkAvailable) {
    *status = CONNMGR_STATUS_DISCONNECTED;
    return E_FAIL;
  }
  *connection = reinterpret_cast<HANDLE>(nextConnection.fetch_add(0x10));
  *status = CONNMGR_STATUS_CONNECTED;
  return S_OK;
}

// The status comes from the current network flag, not from the handle, so an established
// connection reads as disconnected once the flag is cleared.
HRESULT ConnMgrConnectionStatus(HANDLE connection, DWORD* status) {
  if (!connection || !status) return E_INVALIDARG;
  *status = networkAvailable ? CONNMGR_STATUS_CONNECTED : CONNMGR_STATUS_DISCONNECTED;
  return S_OK;
}

// Nothing is stored per connection, so there is nothing to free.
HRESULT ConnMgrReleaseConnection(HANDLE connection, LONG) {
  return connection ? S_OK : E_INVALIDARG;
}

HRESULT ConnMgrProviderMessage(HANDLE connection, const GUID* provider, DWORD*, DWORD, DWORD,
                               BYTE* params, ULONG paramSize) {
  if (!connection || !provider || !params) return E_INVALIDARG;
  // The size check must come before the cast below, since the whole PROXY_CONFIG is written into
  // the caller's buffer.
  if (!(*provider == IID_ConnPrv_IProxyExtension) || paramSize < sizeof(PROXY_CONFIG))
    return E_INVALIDARG;
  std::string proxy = EnvironmentHttpProxy();
  // Without a proxy the call fails and leaves the caller's buffer untouched.
  if (proxy.empty()) return E_FAIL;
  auto* config = reinterpret_cast<PROXY_CONFIG*>(params);
  *config = PROXY_CONFIG{};
  config->dwType = CONNMGR_PROXY_TYPE_HTTP;
  config->dwEnable = TRUE;
  std::u16string wide = platform::Utf8ToUtf16(proxy);
  // The length includes the terminator, so a longer proxy text is cut to fit.
  lstrcpynW(config->szProxyServer, wide.c_str(), CMPROXY_PROXYSERVER_LENGTH);
  // The override stays zeroed from the reset above when no_proxy is not set.
  if (const char* bypass = std::getenv("no_proxy")) {
    std::u16string wideBypass = platform::Utf8ToUtf16(bypass);
    lstrcpynW(config->szProxyOverride, wideBypass.c_str(), CMPROXY_PROXYOVERRIDE_LENGTH);
  }
  return S_OK;
}

namespace platform::test {
void SetNetworkAvailable(bool available) { networkAvailable = available; }
}  // namespace platform::test
