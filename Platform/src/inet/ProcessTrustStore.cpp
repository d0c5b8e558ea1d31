#include "ProcessTrustStore.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "CurlLibrary.h"

namespace platform::inet {
namespace {

// The flags libcurl gives a store it verifies peers with
// (X509_V_FLAG_TRUSTED_FIRST, X509_V_FLAG_PARTIAL_CHAIN): set before the
// store is shared, so that libcurl setting them again changes nothing.
constexpr unsigned long kVerifyFlags = 0x8000 | 0x80000;

// OpenSSL's calls, from the copy libcurl uses; the store is opaque here.
struct OpenSsl {
  void* (*storeNew)() = nullptr;
  int (*storeLoadLocations)(void*, const char*, const char*) = nullptr;
  int (*storeSetFlags)(void*, unsigned long) = nullptr;
  void (*storeFree)(void*) = nullptr;
  void (*contextSetStore)(void*, void*) = nullptr;

  template <typename Function>
  static bool Resolve(const CurlLibrary& curl, const char* name, Function& function) {
    function = reinterpret_cast<Function>(curl.Symbol(name));
    return function != nullptr;
  }
  bool Resolve(const CurlLibrary& curl) {
    return Resolve(curl, "X509_STORE_new", storeNew) &&
           Resolve(curl, "X509_STORE_load_locations", storeLoadLocations) &&
           Resolve(curl, "X509_STORE_set_flags", storeSetFlags) && Resolve(curl, "X509_STORE_free", storeFree) &&
           Resolve(curl, "SSL_CTX_set1_cert_store", contextSetStore);
  }
};

// As libcurl keeps a store it loaded itself: a change to the system's
// authorities reaches a program that runs for days.
std::atomic<std::int64_t> lifetimeSeconds{24 * 60 * 60};

// One store: where its certificates come from, and the store built last.
// A connection's context keeps its own reference to the store it was given.
struct Authorities {
  OpenSsl ssl;
  std::string bundle;
  std::string folder;
  std::string extraFile;
  std::mutex mutex;
  void* store = nullptr;
  std::chrono::steady_clock::time_point builtAt;

  void* Build() const;
  // Gives `context` the store, built again once it is older than the
  // lifetime; false when none can be built.
  bool GiveTo(void* context);
};

std::atomic<int> storesBuilt{0};

bool Load(const OpenSsl& ssl, void* store, const char* file, const char* folder) {
  return ssl.storeLoadLocations(store, file, folder) == 1;
}

void* Authorities::Build() const {
  void* built = ssl.storeNew();
  if (built == nullptr) return nullptr;
  // An extra file that is missing or holds no certificate adds nothing; the
  // bundle may be missing only when the extra file stands in for it.
  const bool extraLoaded = !extraFile.empty() && Load(ssl, built, extraFile.c_str(), nullptr);
  const bool bundleLoaded = bundle.empty() || Load(ssl, built, bundle.c_str(), nullptr);
  const bool folderAdded = folder.empty() || Load(ssl, built, nullptr, folder.c_str());
  if (!folderAdded || (!bundleLoaded && !extraLoaded) || ssl.storeSetFlags(built, kVerifyFlags) != 1) {
    ssl.storeFree(built);
    return nullptr;
  }
  ++storesBuilt;
  return built;
}

bool Authorities::GiveTo(void* context) {
  std::lock_guard lock(mutex);
  const auto now = std::chrono::steady_clock::now();
  if (store == nullptr || now - builtAt >= std::chrono::seconds(lifetimeSeconds.load())) {
    void* built = Build();
    if (built == nullptr) return false;
    if (store != nullptr) ssl.storeFree(store);
    store = built;
    builtAt = now;
  }
  ssl.contextSetStore(context, store);
  return true;
}

// The connection's TLS context takes the store, built at the first
// connection that needs it. No store fails the connection.
CURLcode GiveStore(CURL*, void* context, void* data) {
  return static_cast<Authorities*>(data)->GiveTo(context) ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

bool UsesOpenSsl(const CurlLibrary& curl) {
  const curl_version_info_data* version = curl.version_info(CURLVERSION_NOW);
  return version != nullptr && version->ssl_version != nullptr &&
         std::strncmp(version->ssl_version, "OpenSSL/", 8) == 0;
}

std::string DefaultLocation(const CurlLibrary& curl, CURL* easy, CURLINFO info) {
  char* location = nullptr;
  if (curl.easy_getinfo(easy, info, &location) != CURLE_OK || location == nullptr) return {};
  return location;
}

using Key = std::tuple<const CurlLibrary*, std::string, std::string, std::string>;

struct ProcessState {
  std::mutex mutex;
  std::map<Key, Authorities> stores;
};

ProcessState& State() {
  static ProcessState& state = *new ProcessState;
  return state;
}

Authorities* AuthoritiesFor(const CurlLibrary& curl, CURL* easy, const std::string& extraFile) {
  OpenSsl ssl;
  if (!UsesOpenSsl(curl) || !ssl.Resolve(curl)) return nullptr;
  Key key{&curl, DefaultLocation(curl, easy, CURLINFO_CAINFO), DefaultLocation(curl, easy, CURLINFO_CAPATH),
          extraFile};
  ProcessState& state = State();
  std::lock_guard lock(state.mutex);
  auto [entry, added] = state.stores.try_emplace(key);
  Authorities& authorities = entry->second;
  if (added) {
    authorities.ssl = ssl;
    authorities.bundle = std::get<1>(key);
    authorities.folder = std::get<2>(key);
    authorities.extraFile = extraFile;
  }
  return &authorities;
}

}  // namespace

bool ProcessTrustStore::Apply(const CurlLibrary& curl, CURL* easy, const std::string& extraFile) {
  Authorities* authorities = AuthoritiesFor(curl, easy, extraFile);
  if (authorities == nullptr) return false;
  if (curl.easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &GiveStore) != CURLE_OK) return false;
  curl.easy_setopt(easy, CURLOPT_SSL_CTX_DATA, authorities);
  // libcurl loads nothing of its own: the store it is given holds it all.
  curl.easy_setopt(easy, CURLOPT_CAINFO, static_cast<char*>(nullptr));
  curl.easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
  curl.easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  return true;
}

int ProcessTrustStore::StoresBuilt() { return storesBuilt; }

void ProcessTrustStore::SetLifetime(std::chrono::seconds lifetime) { lifetimeSeconds = lifetime.count(); }

}  // namespace platform::inet
