/*
 * Chooses the server of a request in two steps. The current user's registry is read first; a
 * missing key, a wrong type or an empty string there is not reported but leads on to the server
 * compiled in. A URL that is found sets scheme, host, port and path together, so nothing of the
 * built-in address is mixed into it.
 */
#include "fidb/FidbServerLocation.h"

#include <string>
#include <vector>

#include "http/HttpRequest.h"
#include "platform/registry.h"

#ifndef FINLET_FIDB_SERVER_HOST
// A build can name another host by defining this macro itself.
#define FINLET_FIDB_SERVER_HOST "fidb.koravel.example"
#endif

namespace {

constexpr char16_t kSettingsKey[] = u"Software\\Quillon\\Koravel HandHeld";
constexpr char16_t kServerValue[] = u"Fidb Server";
constexpr char kServerPath[] = "/koravel/FidbServer.exe";

bool ReadServerUrl(std::string& url) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  DWORD type = 0;
  DWORD bytes = 0;
  bool found = false;
  // The first query fetches only type and size, so that the buffer can be made to fit.
  if (RegQueryValueExW(key, kServerValue, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      type == REG_SZ && bytes >= sizeof(char16_t)) {
    // Registry strings may lack their terminator. The extra element stays zero and ends the text:
    // 10 bytes give 5 + 1 elements.
    std::vector<char16_t> text(bytes / sizeof(char16_t) + 1, u'\0');
    if (RegQueryValueExW(key, kServerValue, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                         &bytes) == ERROR_SUCCESS) {
      url = platform::Utf16ToAnsi1252(text.data());
      found = !url.empty();
    }
  }
  RegCloseKey(key);
  return found;
}

}  // namespace

void SetFidbServer(HttpRequest& request) {
  std::string url;
  if (ReadServerUrl(url)) {
    request.SetUrl(url.c_str());
    return;
  }
  request.SetServer(1, FINLET_FIDB_SERVER_HOST, 0, 443, kServerPath);
}
