/*
 * Builds the list of font faces offered to programs and maps a requested face to the family drawn
 * for it. InstalledFamilies reads the names from fontconfig, FromFamilies merges them with the
 * mapped faces, and Listed keeps the result for the life of the process. Drawn tries the mapped
 * faces first and builds that list only when none of them fits.
 */
#include "gdi/FontFamilies.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "gdi/FontConfiguration.h"
#include "platform/kernel.h"

namespace platform::gdi {
namespace {

// With its terminator, such a name exactly fills the 32 units of lfFaceName.
constexpr std::size_t kMaxFaceChars = 31;
constexpr const char* kDefaultFamily = "DejaVu Sans";

struct MappedFace {
  const char16_t* face;
  const char* family;
};
constexpr MappedFace kMapped[] = {
    {u"Courier New", "DejaVu Sans Mono"},
    {u"Tahoma", "DejaVu Sans"},
    {u"Times New Roman", "DejaVu Serif"},
};

bool SameFace(const std::u16string& a, const std::u16string& b) {
  return platform::CompareNoCaseWide(a.c_str(), b.c_str()) == 0;
}

std::vector<std::string> InstalledFamilies() {
  // The null configuration passed to FcFontList below means the current one, so ours must be
  // installed first.
  FontConfiguration::Load();
  std::vector<std::string> families;
  FcPattern* any = FcPatternCreate();
  FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = any != nullptr && wanted != nullptr ? FcFontList(nullptr, any, wanted) : nullptr;
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
      families.emplace_back(reinterpret_cast<const char*>(family));
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  if (wanted != nullptr) FcObjectSetDestroy(wanted);
  if (any != nullptr) FcPatternDestroy(any);
  return families;
}

}  // namespace

std::vector<std::u16string> FontFamilies::FromFamilies(const std::vector<std::string>& installed) {
  std::vector<std::u16string> faces;
  // Added ahead of the installed names so that their spelling wins: an installed "tahoma" is
  // dropped in favour of "Tahoma".
  for (const MappedFace& mapped : kMapped) faces.emplace_back(mapped.face);
  for (const std::string& family : installed) {
    std::u16string face = platform::Utf8ToUtf16(family);
    if (!face.empty() && face.size() <= kMaxFaceChars) faces.push_back(std::move(face));
  }
  // Stable, so that of two spellings of one family the first kept is the first met.
  std::stable_sort(faces.begin(), faces.end(), [](const std::u16string& a, const std::u16string& b) {
    return platform::CompareNoCaseWide(a.c_str(), b.c_str()) < 0;
  });
  faces.erase(std::unique(faces.begin(), faces.end(), SameFace), faces.end());
  return faces;
}

const std::vector<std::u16string>& FontFamilies::Listed() {
  // Computed once, so fonts installed later do not appear until the program restarts.
  static const std::vector<std::u16string> faces = FromFamilies(InstalledFamilies());
  return faces;
}

std::string FontFamilies::Drawn(const std::u16string& face) {
  // No listed face is empty: the default needs no list.
  if (face.empty()) return kDefaultFamily;
  // Must precede the search of Listed(), which also contains these faces and would return "Tahoma"
  // itself as the family.
  for (const MappedFace& mapped : kMapped)
    if (SameFace(face, mapped.face)) return mapped.family;
  // Returns the listed spelling, so "dejavu sans mono" yields "DejaVu Sans Mono".
  for (const std::u16string& listed : Listed())
    if (SameFace(face, listed)) return platform::Utf16ToUtf8(listed);
  return kDefaultFamily;
}

}  // namespace platform::gdi
