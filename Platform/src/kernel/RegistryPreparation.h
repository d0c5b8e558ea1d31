// A device root's new settings database made whole on a thread of its own
// (RegistryStore::MakeWhole), so that the sync it waits for overlaps the
// rest of a program's start; the store's open takes what it made.
#pragma once

#include <string>

namespace platform::detail {

class RegistryPreparation {
 public:
  // Starts making `file` unless a preparation was started already.
  static void Start(const std::string& file);
  // Waits for a preparation started for `file`; true when it made the file.
  static bool TakeMade(const std::string& file);
};

}  // namespace platform::detail
