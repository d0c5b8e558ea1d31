// Why the data folder (or the settings beside it) could not be written,
// so that the user is told the cause: read from the failure a file call
// carried, or looked for after a failure that carried none.
#pragma once

#include <string>

#include "CKVFileStatus.h"

class CKVStorageCheck {
 public:
  enum class Problem {
    kUnknown,        // none of the ones below
    kFull,           // no room left on the storage
    kReadOnly,       // the folder cannot be written
    kDamagedMarker,  // a save marker that cannot be read stays in the folder
    kHeld,           // another program kept the settings past the wait
  };
  // Writes and removes a small file in the folder (a device path ending in
  // a backslash), or in the nearest folder above it that exists, and looks
  // at the folder's save marker.
  static Problem Diagnose(const std::string& folder);
  // The problem a failed file call names (kUnknown for a success).
  static Problem ProblemOf(const CKVFileStatus& failure);
};
