// The tests' own font set (platform::test::PinFontSet).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/test_hooks.h"

namespace platform::test {
namespace {

namespace fs = std::filesystem;

// Source of the copies: each name in kFiles is looked up directly in this folder.
constexpr const char* kReferenceFolder = "/usr/share/fonts/truetype/dejavu";
// The faces of the reference set every DejaVu installation has.
constexpr const char* kFiles[] = {"DejaVuSans.ttf",      "DejaVuSans-Bold.ttf",     "DejaVuSerif.ttf",
                                  "DejaVuSerif-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"};

// An empty path means that nothing is pinned yet. PinFontSet calls this before it registers the
// exit handler, so the static is destroyed only after RemovePinnedFolder has run.
fs::path& PinnedFolder() {
  static fs::path folder;
  return folder;
}

void RemovePinnedFolder() {
  // The error_code overload keeps a failed removal from throwing while the process exits.
  std::error_code ignored;
  if (!PinnedFolder().empty()) fs::remove_all(PinnedFolder(), ignored);
}

}  // namespace

void PinFontSet() {
  // A second call stops here, so the exit handler is registered once.
  if (!PinnedFolder().empty()) return;
  // The process id keeps test programs running at the same time out of each other's folders.
  const fs::path folder = fs::temp_directory_path() / ("koravel-fonts-" + std::to_string(::getpid()));
  std::error_code error;
  fs::create_directories(folder / "fonts", error);
  for (const char* file : kFiles)
    fs::copy_file(fs::path(kReferenceFolder) / file, folder / "fonts" / file, fs::copy_options::overwrite_existing,
                  error);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // FONTCONFIG_FILE names it. The cache lies in the same folder and is removed with it.
  std::ofstream(folder / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (folder / "fonts").string()
                                       << "</dir><cachedir>" << (folder / "cache").string()
                                       << "</cachedir>"
                                       // Slanted faces are made from the upright ones.
                                       << "<include ignore_missing=\"yes\">/etc/fonts/conf.d/90-synthetic.conf</include>"
                                       << "</fontconfig>\n";
  ::setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1);
  PinnedFolder() = folder;
  std::atexit(RemovePinnedFolder);
}

}  // namespace platform::test
