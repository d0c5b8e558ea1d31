// Context help: the help file's anchor for each view.
#pragma once

#include <string>

#include "shell/KVViewTable.h"

inline constexpr char16_t kHelpFileName[] = u"Koravel.htm";
inline constexpr char16_t kHelpViewerName[] = u"peghelp.exe";

class KVHelpTopics {
 public:
  // The anchor of a view id 0 to 76 (id 1, unused, gets the contents); null above.
  static const char16_t* AnchorFor(ViewId id);
  // "Koravel.htm#<anchor>"; empty for an id without an anchor.
  static std::u16string CommandLineFor(ViewId id);
  // Every anchor the help file must have, once each.
  static const char16_t* const* AllAnchors(std::size_t* count);
};
