// Modules: the running program and shared libraries loaded by device path.
//
// LoadLibraryW("<folder>\Name.dll") loads the host library "libName.so"
// from that device folder, else from "$KORAVEL_BIN_DIR/../lib"; a name
// without a folder is looked for in "\Windows" first.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "DeviceProgram.h"
#include "platform/kernel.h"

namespace {

// `references` counts the loads of one handle not yet freed; the entry goes when it reaches zero.
struct LoadedModule {
  std::u16string devicePath;
  int references = 0;
};

// Keyed by the dlopen handle, which is the same for repeated loads of one library. The mutex
// guards the whole map and is not recursive.
struct Modules {
  std::mutex mutex;
  std::map<void*, LoadedModule> loaded;
};

// The table is never deleted, so calls made while static objects are being destroyed at exit still
// find it.
Modules& State() {
  static Modules* modules = new Modules;
  return *modules;
}

// A null name makes dlopen return the handle of the main program. It is opened once, never closed
// and never entered in the table.
void* ProgramHandle() {
  static void* self = dlopen(nullptr, RTLD_NOW);
  return self;
}

// stat follows links, so a link to a regular file counts as a file.
bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool EndsWithNoCase(const std::u16string& text, const char16_t* suffix) {
  const size_t n = std::char_traits<char16_t>::length(suffix);
  return text.size() >= n && platform::CompareNoCaseWide(text.c_str() + text.size() - n, suffix) == 0;
}

// Device path with folder and ".dll" completed; `stem` receives "Name".
std::u16string CompleteLibraryPath(std::u16string path, std::u16string& stem) {
  if (path.find_first_of(u"\\/") == std::u16string::npos) path = u"\\Windows\\" + path;
  if (!EndsWithNoCase(path, u".dll")) {
    const size_t dot = path.rfind(u'.');
    const size_t separator = path.find_last_of(u"\\/");
    // A dot before the last separator belongs to a folder: "\My.Apps\Hook" has its dot at 3 and
    // its separator at 8, so ".dll" is added. Another extension in the last part is kept.
    if (dot == std::u16string::npos || dot < separator) path += u".dll";
  }
  const size_t separator = path.find_last_of(u"\\/");
  const size_t dot = path.rfind(u'.');
  // For "\Windows\MathLib.dll" the separator is at 8 and the dot at 16, so the stem is the 7
  // characters from 9, "MathLib".
  stem = path.substr(separator + 1, dot - separator - 1);
  return path;
}

// The device folder wins over the host's library folder. The second lookup uses the stem alone, so
// there the requested folder does not matter. Empty means neither place has the library.
std::string FindLibrary(const std::u16string& devicePath, const std::u16string& stem) {
  const std::u16string folder = devicePath.substr(0, devicePath.find_last_of(u"\\/") + 1);
  const std::u16string hostName = u"lib" + stem + u".so";
  if (std::string path = platform::detail::DeviceLibraryPath(folder + hostName); !path.empty()) return path;
  if (const char* bin = std::getenv("KORAVEL_BIN_DIR"); bin != nullptr && bin[0] != 0) {
    const std::string host = std::string(bin) + "/../lib/" + platform::Utf16ToUtf8(hostName);
    if (IsFile(host)) return host;
  }
  return {};
}

// Text fits only with room for its terminator: 20 characters need a buffer of 21. Otherwise the
// buffer gets the first `chars` - 1 characters and a terminator, and the return value equals
// `chars`, which tells the caller of the cut.
DWORD CopyOut(const std::u16string& text, LPWSTR out, DWORD chars) {
  if (out == nullptr || chars == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (text.size() < chars) {
    text.copy(out, text.size());
    out[text.size()] = 0;
    return static_cast<DWORD>(text.size());
  }
  text.copy(out, chars - 1);
  out[chars - 1] = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return chars;
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD chars) {
  void* handle = module;
  if (handle == nullptr || handle == ProgramHandle())
    return CopyOut(platform::detail::CurrentProgramDevicePath(), fileName, chars);
  Modules& modules = State();
  std::u16string path;
  {
    std::lock_guard lock(modules.mutex);
    auto it = modules.loaded.find(handle);
    if (it == modules.loaded.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    // Copied under the lock, because a FreeLibrary on another thread may erase the entry once the
    // lock is released.
    path = it->second.devicePath;
  }
  return CopyOut(path, fileName, chars);
}

// Finds only modules that LoadLibraryW has entered, and adds no reference. A name without a folder
// matches the last part of a loaded path in whatever folder it is; a name with one must match the
// whole path. Both ignore case.
HMODULE GetModuleHandleW(LPCWSTR name) {
  if (name == nullptr) return static_cast<HMODULE>(ProgramHandle());
  std::u16string stem;
  const std::u16string wanted = CompleteLibraryPath(name, stem);
  const bool byName = std::u16string(name).find_first_of(u"\\/") == std::u16string::npos;
  Modules& modules = State();
  std::lock_guard lock(modules.mutex);
  for (const auto& [handle, module] : modules.loaded) {
    const std::u16string& path = module.devicePath;
    const std::u16string leaf = path.substr(path.find_last_of(u"\\/") + 1);
    const std::u16string wantedLeaf = wanted.substr(wanted.find_last_of(u"\\/") + 1);
    if (byName ? platform::CompareNoCaseWide(leaf.c_str(), wantedLeaf.c_str()) == 0
               : platform::CompareNoCaseWide(path.c_str(), wanted.c_str()) == 0)
      return static_cast<HMODULE>(handle);
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE LoadLibraryW(LPCWSTR fileName) {
  if (fileName == nullptr || fileName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::u16string stem;
  const std::u16string devicePath = CompleteLibraryPath(fileName, stem);
  const std::string host = FindLibrary(devicePath, stem);
  if (host.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // Called before the lock is taken: a library's initialisers run inside dlopen and would deadlock
  // if they called back into these functions.
  void* handle = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  Modules& modules = State();
  std::lock_guard lock(modules.mutex);
  LoadedModule& module = modules.loaded[handle];
  // Only the first load records the path, so a library reached again by another path keeps its
  // first name.
  if (module.references++ == 0) module.devicePath = devicePath;
  return static_cast<HMODULE>(handle);
}

// Each successful load made one dlopen call, so each free makes one dlclose, whether or not the
// table entry goes. The program's own handle is not in the table and is refused.
BOOL FreeLibrary(HMODULE module) {
  void* handle = module;
  Modules& modules = State();
  {
    std::lock_guard lock(modules.mutex);
    auto it = modules.loaded.find(handle);
    if (it == modules.loaded.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (--it->second.references == 0) modules.loaded.erase(it);
  }
  // Outside the lock, since the library's finalisers may run here and call back into this file.
  dlclose(handle);
  return TRUE;
}

void* GetProcAddressA(HMODULE module, LPCSTR procName) {
  void* handle = module != nullptr ? static_cast<void*>(module) : ProgramHandle();
  // Exports by ordinal do not exist here.
  if (procName == nullptr || reinterpret_cast<uintptr_t>(procName) < 0x10000) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  {
    Modules& modules = State();
    std::lock_guard lock(modules.mutex);
    // The program's handle is exempt from the lookup because it never enters the table.
    if (handle != ProgramHandle() && modules.loaded.count(handle) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
  }
  void* address = dlsym(handle, procName);
  if (address == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
  return address;
}

void* GetProcAddressW(HMODULE module, LPCWSTR procName) {
  // Tested here as well as in GetProcAddressA, because the conversion to UTF-8 would read through
  // a small ordinal value as if it were a pointer.
  if (procName == nullptr || reinterpret_cast<uintptr_t>(procName) < 0x10000) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return GetProcAddressA(module, platform::Utf16ToUtf8(procName).c_str());
}
