// What saves cut short by a crash leave in the data folder: every file is
// written under a temporary name beside it (".<name>.tmp-" and six letters
// or digits) and renamed over it once whole, so such a file never holds
// data that is still needed.
#pragma once

#include <string>

class SaveLeftovers {
 public:
  // True for the temporary file of an account file (also one staged by a
  // password change), of one of the data set's list files or of a save's
  // or a password change's marker.
  static bool IsLeftoverName(const std::string& name);
  // Removes the leftovers of the data folder (ending in a separator) and
  // nothing else; the number removed.
  static int RemoveFrom(const std::string& folder);
};
