// A search started by FindFirstFileW: the matching entries of one folder,
// taken when the search starts, in sorted order.
#pragma once

#include <string>
#include <vector>

#include "HandleTable.h"
#include "platform/kernel.h"

namespace platform::detail {

class FindObject : public KernelObject {
 public:
  // Lists the entries of the folder `folder` (a host descriptor of it)
  // whose names match `pattern`; "." and ".." come first when
  // `withDotEntries`.
  FindObject(int folder, const std::u16string& pattern, bool withDotEntries);

  bool empty() const { return entries_.empty(); }
  // Fills `data` with the next entry; false at the end.
  bool Next(WIN32_FIND_DATAW& data);

  // '*' matches any run of characters, '?' one character, without regard to
  // case; a pattern ending in ".*" also matches names without a dot.
  static bool Matches(std::u16string_view name, std::u16string_view pattern);

 private:
  std::vector<WIN32_FIND_DATAW> entries_;
  size_t next_ = 0;
};

}  // namespace platform::detail
