// Reads one topic of an HTML help file: the text from the named anchor to
// the next anchor, without tags.
#pragma once

#include <string>

namespace peghelp {

struct HelpTarget {
  std::u16string file;    // device path of the help file
  std::string anchor;     // empty: the file's first topic
};

// "Name.htm#Anchor": a file without a folder is one of "\Windows".
HelpTarget ParseHelpArgument(const std::u16string& argument);
// The topic's plain text; empty when the anchor is not in the page.
std::string ExtractTopic(const std::string& html, const std::string& anchor);

}  // namespace peghelp
