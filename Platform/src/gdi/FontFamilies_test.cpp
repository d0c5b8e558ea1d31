/*
 * Checks the merging of family names on a hand-written list, then listing and mapping against the
 * pinned font set. The pinning runs during static initialization, before any test can make
 * fontconfig load another configuration.
 */
#include "gdi/FontFamilies.h"

#include <gtest/gtest.h>

#include "platform/test_hooks.h"

namespace {

using platform::gdi::FontFamilies;

// Fontconfig reads its configuration once: the pinned one, before any font is used.
const bool kPinned = (platform::test::PinFontSet(), true);

TEST(FontFamilies, InstalledFamiliesJoinTheMappedFacesOnceInOrder) {
  // The 36-character name and the empty one are left out, "dejavu sans" yields to the spelling met
  // before it, and "tahoma" to the mapped face. Four installed names and three mapped ones remain.
  const std::vector<std::u16string> faces = FontFamilies::FromFamilies(
      {"Noto Sans", "DejaVu Sans", "DejaVu Sans Condensed", "dejavu sans", "tahoma", "Ünïcode Face",
       "A Family Name Longer Than Thirty-One", ""});
  EXPECT_EQ(faces, (std::vector<std::u16string>{u"Courier New", u"DejaVu Sans", u"DejaVu Sans Condensed",
                                                u"Noto Sans", u"Tahoma", u"Times New Roman", u"Ünïcode Face"}));
}

TEST(FontFamilies, ThePinnedSetIsListedAndDrawnByName) {
  EXPECT_EQ(FontFamilies::Listed(), (std::vector<std::u16string>{u"Courier New", u"DejaVu Sans", u"DejaVu Sans Mono",
                                                                u"DejaVu Serif", u"Tahoma", u"Times New Roman"}));
  struct Case {
    const char16_t* face;
    const char* drawn;
  } const cases[] = {{u"DejaVu Serif", "DejaVu Serif"},   {u"dejavu sans mono", "DejaVu Sans Mono"},
                     {u"Times New Roman", "DejaVu Serif"}, {u"courier new", "DejaVu Sans Mono"},
                     {u"Tahoma", "DejaVu Sans"},           {u"Not Installed", "DejaVu Sans"},
                     {u"", "DejaVu Sans"}};
  // Prints the expected family on failure to help find the failing row.
  for (const Case& c : cases) EXPECT_EQ(c.drawn, FontFamilies::Drawn(c.face)) << c.drawn;
}

}  // namespace
