// The font families the layer draws: the installed ones fontconfig lists,
// and the three faces the programs name that map to the DejaVu reference
// set (Courier New, Tahoma, Times New Roman), so that stored choices of
// them stay listed.
#pragma once

#include <string>
#include <vector>

namespace platform::gdi {

class FontFamilies {
 public:
  // Each family once (without regard to case), names of at most 31
  // characters, in ascending order without regard to case.
  static const std::vector<std::u16string>& Listed();
  // The installed family drawn for a face name: a listed installed family
  // is drawn as itself, the mapped faces by their DejaVu family, anything
  // else as DejaVu Sans.
  static std::string Drawn(const std::u16string& face);

  // What Listed() makes of fontconfig's family names (a pattern may carry
  // several): the mapped faces added, long names left out, sorted, once.
  static std::vector<std::u16string> FromFamilies(const std::vector<std::string>& installed);
};

}  // namespace platform::gdi
