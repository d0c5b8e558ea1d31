// The layer's own fontconfig configuration: the system's font folders and
// caches with the handheld's rendering rules, loaded from memory. The
// system's configuration (about a hundred files, parsed at every start)
// would make the same faces look as the user's desktop wants them; the
// handheld's pictures are the same on every machine. FONTCONFIG_FILE, when
// set, is taken as fontconfig takes it.
#pragma once

namespace platform::gdi {

class FontConfiguration {
 public:
  // Makes it fontconfig's current configuration, once; before anything
  // asks fontconfig for a face.
  static void Load();
  // The configuration's text.
  static const char* Text();
};

}  // namespace platform::gdi
