// The programs and libraries without windows load no display, font or
// sound library: the desktop-sync host and its hook library, the control
// tool and the OFX library start with the kernel's services alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing_programs.h"

namespace {

// What the loader lists for the binary (a program or a shared library).
std::string LoadedLibraries(const std::string& binary) {
  const std::string list = ::testing::TempDir() + "loaded-libraries.txt";
  const std::string command = "ldd '" + binary + "' > '" + list + "' 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  std::ifstream in(list);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(list.c_str());
  return text;
}

TEST(LoadedLibraries, ProgramsWithoutWindowsLoadNoDisplayFontOrSoundLibrary) {
  const std::string bin = platform::test::BuiltProgramFolder();
  const std::string lib = bin + "/../lib";
  struct Binary {
    std::string path;
    bool online;
  } const binaries[] = {{bin + "/rapihost", false},
                        {bin + "/koravel-ctl", false},
                        {lib + "/libKoravelSyncDV.so", false},
                        {lib + "/libFinlet.so", true}};
  for (const Binary& binary : binaries) {
    SCOPED_TRACE(binary.path);
    const std::string loaded = LoadedLibraries(binary.path);
    ASSERT_NE(loaded.find("libplatform_core.so"), std::string::npos) << loaded;
    for (const char* shown : {"libSDL2", "libcairo", "libfontconfig", "libfreetype", "libpulse", "libX11",
                              "libwayland", "libasound", "libplatform.so"})
      EXPECT_EQ(loaded.find(shown), std::string::npos) << shown << " in\n" << loaded;
    // The internet client only where something goes online.
    EXPECT_EQ(loaded.find("libcurl") != std::string::npos, binary.online) << loaded;
  }
}

}  // namespace
