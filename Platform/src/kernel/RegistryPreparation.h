// A device root's settings database made whole on a thread of its own when
// there is none (RegistryStore::MakeWhole) and opened there
// (RegistryStore::OpenPrepared), so that the sync and the open overlap the
// rest of a program's start; the store's open takes what it made.
#pragma once

#include <string>

struct sqlite3;

namespace platform::detail {

class RegistryPreparation {
 public:
  // Starts making `file` unless a preparation was started already.
  static void Start(const std::string& file);
  struct Prepared {
    bool made = false;                // this made the file
    sqlite3* connection = nullptr;    // the taker's to close; null when it could not be opened at once
  };
  // Waits for a preparation started for `file` and hands over what it
  // made, once.
  static Prepared Take(const std::string& file);
};

}  // namespace platform::detail
