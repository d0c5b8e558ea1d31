#include "gdi/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>

namespace platform::gdi {
namespace {

// Grey anti-aliasing with slight hints, DejaVu unhinted below 7.5 pixels (its
// hints are wrong there), outline faces only, and slanted or bold faces
// made from the upright ones where a family has none.
constexpr const char kConfiguration[] = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
  <match target="pattern">
    <edit name="antialias" mode="append"><bool>true</bool></edit>
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
    <edit name="lcdfilter" mode="append"><const>lcddefault</const></edit>
  </match>
  <match target="font">
    <test name="family"><string>DejaVu Sans</string></test>
    <test compare="less" name="pixelsize"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="family"><string>DejaVu Serif</string></test>
    <test compare="less" name="pixelsize"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="family"><string>DejaVu Sans Mono</string></test>
    <test compare="less" name="pixelsize"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
  <selectfont>
    <rejectfont><pattern><patelt name="scalable"><bool>false</bool></patelt></pattern></rejectfont>
  </selectfont>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/90-synthetic.conf</include>
</fontconfig>
)";

void UseOwn() {
  if (std::getenv("FONTCONFIG_FILE") != nullptr) return;
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return;
  const auto* text = reinterpret_cast<const FcChar8*>(kConfiguration);
  // Without it fontconfig loads the system's configuration when first asked.
  if (!FcConfigParseAndLoadFromMemory(config, text, FcTrue) || !FcConfigBuildFonts(config) ||
      !FcConfigSetCurrent(config)) {
    FcConfigDestroy(config);
    return;
  }
  FcConfigDestroy(config);  // the current configuration keeps its own reference
}

}  // namespace

void FontConfiguration::Load() {
  static std::once_flag loaded;
  std::call_once(loaded, UseOwn);
}

const char* FontConfiguration::Text() { return kConfiguration; }

}  // namespace platform::gdi
