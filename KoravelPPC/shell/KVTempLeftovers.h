// The answers' files an online request leaves in the temporary folder when
// the program is killed: removed at the next start. Only files of the
// program's own name pattern, owned by the user it runs as, go.
#pragma once

#include <string>

class KVTempLeftovers {
 public:
  // Removes them; how many went.
  static int RemoveOwn();
  // A name GetTempFileNameW gives with the prefix "tmp": "tmp", a number
  // of one to four hex digits, ".tmp".
  static bool IsLeftoverName(const std::u16string& name);
};
