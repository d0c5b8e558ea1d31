#include "gdi/FontFamilies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using platform::gdi::FontFamilies;
namespace fs = std::filesystem;

// Fontconfig reads its configuration once: this one, set before any font is
// used, holds three files of the DejaVu reference set.
const fs::path kFonts = [] {
  const fs::path folder = fs::temp_directory_path() / ("koravel-fonts-" + std::to_string(::getpid()));
  fs::create_directories(folder / "fonts");
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSerif.ttf", "DejaVuSansMono.ttf"})
    fs::copy_file(fs::path("/usr/share/fonts/truetype/dejavu") / file, folder / "fonts" / file,
                  fs::copy_options::overwrite_existing);
  std::ofstream(folder / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (folder / "fonts").string()
                                       << "</dir><cachedir>" << (folder / "cache").string()
                                       << "</cachedir></fontconfig>\n";
  ::setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1);
  return folder;
}();

struct Cleanup : ::testing::Environment {
  void TearDown() override { fs::remove_all(kFonts); }
};
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new Cleanup);

TEST(FontFamilies, InstalledFamiliesJoinTheMappedFacesOnceInOrder) {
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
  for (const Case& c : cases) EXPECT_EQ(c.drawn, FontFamilies::Drawn(c.face)) << c.drawn;
}

}  // namespace
