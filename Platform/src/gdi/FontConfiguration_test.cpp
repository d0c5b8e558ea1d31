/*
 * Compares the layer's in-memory fontconfig configuration with the system's on the machine running
 * the test. Both are loaded as separate FcConfig objects and passed explicitly to each query, so
 * neither becomes the current configuration. Drawn reduces a match to a comparable string and
 * Families collects the listed names in a set, where order and repeats do not count.
 */
#include "gdi/FontConfiguration.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

namespace {

using platform::gdi::FontConfiguration;

// The caller owns the result and must destroy it. A configuration that fails to parse or to build
// its fonts is destroyed here and reported as null.
FcConfig* OwnConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (config != nullptr &&
      (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(FontConfiguration::Text()), FcTrue) ||
       !FcConfigBuildFonts(config))) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

// The system's configuration, as fontconfig loads it without FONTCONFIG_FILE.
FcConfig* SystemConfiguration() {
  const char* pinned = std::getenv("FONTCONFIG_FILE");
  // Copied before unsetenv, which may invalidate the pointer getenv returned.
  const std::optional<std::string> kept = pinned ? std::optional<std::string>(pinned) : std::nullopt;
  unsetenv("FONTCONFIG_FILE");
  FcConfig* config = FcInitLoadConfigAndFonts();
  // Put back so that later tests in the process still see the pinned file.
  if (kept) setenv("FONTCONFIG_FILE", kept->c_str(), 1);
  return config;
}

// What a face asked for is drawn with: its file and the rules that change
// its pixels.
std::string Drawn(FcConfig* config, const char* name) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  // The configuration's rules must run before the defaults, which fill in only what is still
  // unset; FcFontMatch expects both to have been applied.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return "no match";
  const char* const properties[] = {FC_FILE, FC_INDEX, FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT,
                                    FC_EMBOLDEN, FC_MATRIX, FC_EMBEDDED_BITMAP, FC_LCD_FILTER};
  FcObjectSet* wanted = FcObjectSetCreate();
  for (const char* property : properties) FcObjectSetAdd(wanted, property);
  // Other properties, such as family name lists, could differ between the configurations without
  // changing a pixel, so they are left out of the comparison.
  FcPattern* kept = FcPatternFilter(match, wanted);
  FcChar8* text = FcNameUnparse(kept);
  const std::string drawn = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  // FcNameUnparse hands over a malloc'd string; free accepts the null of a failed call too.
  free(text);
  FcPatternDestroy(kept);
  FcObjectSetDestroy(wanted);
  FcPatternDestroy(match);
  return drawn;
}

std::set<std::string> Families(FcConfig* config) {
  std::set<std::string> families;
  FcPattern* any = FcPatternCreate();
  FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(config, any, wanted);
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    // One font can carry several family names, read by index until fontconfig reports no further
    // match.
    for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
      families.insert(reinterpret_cast<const char*>(family));
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(wanted);
  FcPatternDestroy(any);
  return families;
}

// The layer's configuration draws the faces the program asks for as the
// system's does, and lists the same families.
TEST(FontConfiguration, DrawsAndListsAsTheSystemsConfiguration) {
  if (access("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", R_OK) != 0) GTEST_SKIP() << "DejaVu is not installed";
  FcConfig* own = OwnConfiguration();
  FcConfig* system = SystemConfiguration();
  ASSERT_NE(own, nullptr);
  ASSERT_NE(system, nullptr);
  // Sizes 7 and 6 fall below the 7.5 pixel limit and reach the rules that turn hinting off; the
  // others stay above it.
  for (const char* face : {"DejaVu Sans:pixelsize=12", "DejaVu Sans:bold:pixelsize=12", "DejaVu Sans:pixelsize=7",
                           "DejaVu Sans:italic:pixelsize=16", "DejaVu Serif:pixelsize=12",
                           "DejaVu Sans Mono:bold:pixelsize=24", "DejaVu Serif:pixelsize=6"}) {
    SCOPED_TRACE(face);
    EXPECT_EQ(Drawn(system, face), Drawn(own, face));
  }
  EXPECT_EQ(Families(system), Families(own));
  FcConfigDestroy(own);
  FcConfigDestroy(system);
}

}  // namespace
