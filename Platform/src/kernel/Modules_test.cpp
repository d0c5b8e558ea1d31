/*
 * Exercises loading, lookup, reference counting and freeing of modules against a temporary device
 * root. Real host libraries are linked into that root under invented names, so that a successful
 * load can be proved by calling or looking up a known export. The cases also cover the fallback
 * folder, the error codes, the name of the running program and a folder replaced between finding a
 * library and loading it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "DeviceProgram.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace {

using MathFunction = double (*)(double);

// The host library that holds cos(): a real library to load under another name.
std::string MathLibrary() {
  // dladdr names the file that contains an address. The inner cast selects the double version of
  // cos, which <cmath> overloads.
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(static_cast<MathFunction>(&::cos)), &info);
  return info.dli_fname != nullptr ? info.dli_fname : "";
}

// Makes the missing parent folders first; create_symlink throws if `place` already exists.
void Link(const std::filesystem::path& place, const std::string& target) {
  std::filesystem::create_directories(place.parent_path());
  std::filesystem::create_symlink(target, place);
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = MathLibrary();
    // An empty path would make every link dangle, so the test stops here rather than fail later
    // for a misleading reason.
    ASSERT_FALSE(library_.empty());
  }
  platform::test::ScopedDeviceRoot root_;
  std::string library_;
};

TEST_F(ModuleTest, LoadsLibraryOfTheDeviceFolder) {
  Link(std::filesystem::path(root_.path()) / "Windows" / "libMathLib.so", library_);
  HMODULE module = LoadLibraryW(u"\\Windows\\MathLib.dll");
  ASSERT_NE(module, nullptr);
  auto cosine = reinterpret_cast<MathFunction>(GetProcAddressA(module, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_NE(GetProcAddressW(module, u"sqrt"), nullptr);
  // Clears the error left by earlier calls, so the value checked below comes from this lookup.
  SetLastError(0);
  EXPECT_EQ(GetProcAddressA(module, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

  WCHAR path[MAX_PATH];
  // "\Windows\" has 9 characters and "MathLib.dll" 11; the terminator is not counted.
  EXPECT_EQ(GetModuleFileNameW(module, path, MAX_PATH), 20u);
  EXPECT_EQ(std::u16string(path), u"\\Windows\\MathLib.dll");
  EXPECT_EQ(GetModuleHandleW(u"mathlib.dll"), module);
  // A bare name is looked for in \Windows; loading again counts a reference.
  EXPECT_EQ(LoadLibraryW(u"MathLib.dll"), module);
  // Two loads were made, so two frees succeed and the third finds no entry for the handle.
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetModuleHandleW(u"MathLib.dll"), nullptr);
}

TEST_F(ModuleTest, FallsBackToTheBuiltLibraries) {
  const std::filesystem::path build = std::filesystem::path(root_.path()) / "host-build";
  Link(build / "lib" / "libHook.so", library_);
  std::filesystem::create_directories(build / "bin");
  const char* saved = std::getenv("KORAVEL_BIN_DIR");
  // Copied before setenv, which may invalidate the pointer getenv returned. The variable belongs
  // to the whole process, so the old value, or its absence, is restored at the end.
  const std::string previous = saved != nullptr ? saved : "";
  setenv("KORAVEL_BIN_DIR", (build / "bin").c_str(), 1);
  // The device folder named here does not exist in the root, so the library can only come from
  // "bin/../lib" of the build folder.
  HMODULE module = LoadLibraryW(u"\\Program Files\\Sync\\Hook.dll");
  EXPECT_NE(module, nullptr);
  if (module != nullptr) FreeLibrary(module);
  if (saved != nullptr)
    setenv("KORAVEL_BIN_DIR", previous.c_str(), 1);
  else
    unsetenv("KORAVEL_BIN_DIR");
}

// Tells apart the two ways a load fails: no file at all, and a file that is found but that dlopen
// rejects.
TEST_F(ModuleTest, MissingLibraryIsNotFound) {
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(u"\\Windows\\Absent.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  std::filesystem::create_directories(std::filesystem::path(root_.path()) / "Windows");
  std::FILE* junk = std::fopen((root_.path() + "/Windows/libJunk.so").c_str(), "w");
  std::fputs("not a library", junk);
  std::fclose(junk);
  EXPECT_EQ(LoadLibraryW(u"Junk.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
}

TEST_F(ModuleTest, ProgramOutsideTheRootIsAWindowsProgram) {
  EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
  WCHAR path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::u16string(path), u"\\Windows\\" + platform::Utf8ToUtf16(program_invocation_short_name) + u".exe");
  WCHAR shortBuffer[5];
  // Five characters hold "\Win" and the terminator; the return value is the buffer's size, not the
  // length of the full path.
  EXPECT_EQ(GetModuleFileNameW(nullptr, shortBuffer, 5), 5u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::u16string(shortBuffer), u"\\Win");
}

// The library found is the one loaded: its folder swapped for a link to
// another folder afterwards changes nothing.
TEST_F(ModuleTest, TheLibraryFoundIsTheOneLoadedWhateverItsFolderBecame) {
  namespace fs = std::filesystem;
  Dl_info other{};
  // SQLite serves as the second library because its version function is absent from the maths
  // library, so looking up that symbol reveals which of the two was loaded.
  dladdr(reinterpret_cast<void*>(&::sqlite3_libversion), &other);
  ASSERT_NE(nullptr, other.dli_fname);
  char beyond[] = "/tmp/koravel-beyond-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(beyond));
  const fs::path folder = fs::path(root_.path()) / "Windows" / "Picks";
  Link(folder / "libPick.so", library_);
  Link(fs::path(beyond) / "Picks" / "libPick.so", other.dli_fname);

  const std::string path = platform::detail::DeviceLibraryPath(u"\\Windows\\Picks\\libPick.so");
  ASSERT_FALSE(path.empty());
  // The swap happens between the lookup and dlopen: the real folder moves aside and a link to the
  // outside folder takes its name. The path obtained earlier must still lead to the first library.
  fs::rename(folder, folder.string() + ".old");
  fs::create_symlink(fs::path(beyond) / "Picks", folder);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, handle) << dlerror();
  EXPECT_EQ(nullptr, dlsym(handle, "sqlite3_libversion")) << "the library found was loaded, not the one beyond the link";
  dlclose(handle);
  // A fresh lookup now passes through the link out of the root and must give an empty path.
  EXPECT_EQ(platform::detail::DeviceLibraryPath(u"\\Windows\\Picks\\libPick.so"), "")
      << "a folder link leading out is refused";
  fs::remove_all(beyond);
}

}  // namespace
