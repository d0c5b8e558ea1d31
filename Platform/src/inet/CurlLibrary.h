#pragma once

#include <curl/curl.h>

#include <string>

#include "platform/types.h"

namespace platform::inet {

// libcurl's entry points, opened at the first transfer, so that a process
// that never goes online neither maps libcurl nor its thirty libraries.
// A library once opened stays for the life of the process, as its global
// state does.
class CurlLibrary {
 public:
  // The process's library, opened and set up at the first call; null with
  // the reason (ERROR_MOD_NOT_FOUND, ERROR_PROC_NOT_FOUND) as `error` when
  // it cannot be. A failed open is tried again at the next call.
  static const CurlLibrary* Process(DWORD& error);
  // Opens `soname` in place of libcurl from the next call of Process on;
  // empty returns to libcurl. For tests.
  static void UseInstead(const std::string& soname);

  decltype(&curl_global_init_mem) global_init_mem = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_pause) easy_pause = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_version_info) version_info = nullptr;

  // An entry point of libcurl or of a library it uses (its TLS library),
  // the copy libcurl itself calls; null when there is none.
  void* Symbol(const char* name) const;

 private:
  CurlLibrary() = default;
  // Null with the reason when the library or one of its entry points is missing.
  static CurlLibrary* Open(const std::string& soname, DWORD& error);
  bool ResolveEntryPoints(void* handle);

  void* handle_ = nullptr;
};

}  // namespace platform::inet
