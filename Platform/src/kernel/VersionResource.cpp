// Version resources of the running program, registered by its resources.
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel.h"

namespace {

// BuildBlock writes this value at the start of each block, and VerQueryValueW requires it before
// it follows any offset stored there.
constexpr DWORD kBlockMagic = 0x52455631;  // "1VER"
// The pair also appears as the text 040904B0 in the string prefix of VerQueryValueW, so a change
// here needs the same change there.
constexpr WORD kLanguage = 0x0409;
constexpr WORD kCodePage = 0x04B0;

// Plain functions rather than member pointers: GCC's bounds sanitizer
// misreads an index into an array of pointers to members.
struct Field {
  const char16_t* name;
  const char16_t* (*text)(const platform::VersionResource&);
};
// The position in this table is also the index into BlockHeader::textOffset, and the texts lie in
// the block in this order.
constexpr Field kFields[] = {
    {u"ProductName", [](const platform::VersionResource& v) { return v.productName; }},
    {u"ProductVersion", [](const platform::VersionResource& v) { return v.productVersion; }},
    {u"FileVersion", [](const platform::VersionResource& v) { return v.fileVersion; }},
    {u"CompanyName", [](const platform::VersionResource& v) { return v.companyName; }},
    {u"FileDescription", [](const platform::VersionResource& v) { return v.fileDescription; }},
};
constexpr size_t kFieldCount = std::size(kFields);

// The block handed to callers: this header, then the texts.
struct BlockHeader {
  DWORD magic;
  DWORD size;
  // Language first, then code page; VerQueryValueW hands out a pointer straight to these four
  // bytes.
  WORD translation[2];
  VS_FIXEDFILEINFO fixed;
  DWORD textOffset[kFieldCount];  // bytes from the block start; 0 = absent
};

// Not owned. Each query loads the pointer and reads the texts through it, so the resource must
// stay valid while it is registered. Null means the program has no version resource.
std::atomic<const platform::VersionResource*> registered{nullptr};

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Case is ignored, so "Game.EXE" becomes "Game". A name that is nothing but ".exe" stays as it is,
// because the length must exceed four.
std::u16string WithoutExe(std::u16string name) {
  if (name.size() > 4 && platform::CompareNoCaseWide(name.c_str() + name.size() - 4, u".exe") == 0)
    name.resize(name.size() - 4);
  return name;
}

// Both separators count, and a path that ends in one gives an empty name.
std::u16string BaseName(const std::u16string& path) {
  size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string ProgramBaseName() {
  char path[4096];
  // readlink writes no terminator, so the string below is built from the returned length. A failed
  // read yields an empty name.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return u"";
  return WithoutExe(BaseName(platform::Utf8ToUtf16(std::string(path, static_cast<size_t>(n)))));
}

// Only the last path component is compared, without its .exe ending; the folder plays no part. An
// empty name is refused first, since ProgramBaseName also returns an empty one on failure and the
// two would match.
bool IsOwnProgram(LPCWSTR fileName) {
  std::u16string base = WithoutExe(BaseName(fileName));
  return !base.empty() && platform::CompareNoCaseWide(base.c_str(), ProgramBaseName().c_str()) == 0;
}

// "1.2.3.4" (or "1, 2, 3, 4") as the two DWORDs of a fixed version.
void ParseVersion(const char16_t* text, DWORD& ms, DWORD& ls) {
  DWORD parts[4] = {};
  int index = 0;
  for (const char16_t* p = text; p && *p && index < 4; ++p) {
    if (*p >= u'0' && *p <= u'9')
      parts[index] = parts[index] * 10 + (*p - u'0');
    else if (*p == u'.' || *p == u',')
      ++index;
  }
  ms = (parts[0] << 16) | (parts[1] & 0xFFFF);
  ls = (parts[2] << 16) | (parts[3] & 0xFFFF);
}

// The block is built afresh for each call, so the size query and the copy that follows agree as
// long as the same resource stays registered.
std::vector<unsigned char> BuildBlock(const platform::VersionResource& version) {
  // Zeroed, so the offset of a field without text remains 0, the mark for absent.
  BlockHeader header{};
  header.magic = kBlockMagic;
  header.translation[0] = kLanguage;
  header.translation[1] = kCodePage;
  VS_FIXEDFILEINFO& fixed = header.fixed;
  fixed.dwSignature = 0xFEEF04BD;
  fixed.dwStrucVersion = 0x00010000;
  ParseVersion(version.fileVersion, fixed.dwFileVersionMS, fixed.dwFileVersionLS);
  ParseVersion(version.productVersion, fixed.dwProductVersionMS, fixed.dwProductVersionLS);
  fixed.dwFileFlagsMask = 0x3F;
  fixed.dwFileType = VFT_APP;
  std::u16string texts;
  for (size_t i = 0; i < kFieldCount; ++i) {
    const char16_t* text = kFields[i].text(version);
    if (!text) continue;
    // Taken before the text is appended, so it points at its first character. After a 12-character
    // ProductName and its terminator, the next text starts 13 * 2 = 26 bytes further on.
    header.textOffset[i] = static_cast<DWORD>(sizeof header + texts.size() * sizeof(char16_t));
    texts += text;
    // The terminator goes into the block too; VerQueryValueW measures the text by it.
    texts.push_back(0);
  }
  header.size = static_cast<DWORD>(sizeof header + texts.size() * sizeof(char16_t));
  std::vector<unsigned char> block(header.size);
  std::memcpy(block.data(), &header, sizeof header);
  std::memcpy(block.data() + sizeof header, texts.data(), texts.size() * sizeof(char16_t));
  return block;
}

// The registered resource when `fileName` is the running program's file.
const platform::VersionResource* ResourceOf(LPCWSTR fileName) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const platform::VersionResource* version = registered.load();
  if (!version || !IsOwnProgram(fileName)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  return version;
}

bool EqualNoCase(const std::u16string& a, const char16_t* b) {
  return platform::CompareNoCaseWide(a.c_str(), b) == 0;
}

}  // namespace

namespace platform {

// Passing null withdraws the resource, after which size and data queries fail.
void RegisterVersionResource(const VersionResource* version) { registered = version; }

}  // namespace platform

// Returns 0 on failure, with the error set by ResourceOf. The handle is cleared in either case and
// carries no information.
DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle) {
  if (handle) *handle = 0;
  const platform::VersionResource* version = ResourceOf(fileName);
  return version ? static_cast<DWORD>(BuildBlock(*version).size()) : 0;
}

BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD, DWORD size, LPVOID data) {
  if (!data) return Fail(ERROR_INVALID_PARAMETER);
  const platform::VersionResource* version = ResourceOf(fileName);
  if (!version) return FALSE;
  std::vector<unsigned char> block = BuildBlock(*version);
  // A larger buffer is accepted; a shorter one is left untouched.
  if (size < block.size()) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(data, block.data(), block.size());
  return TRUE;
}

BOOL VerQueryValueW(const LPVOID block, LPCWSTR subBlock, LPVOID* buffer, UINT* length) {
  if (!block || !subBlock || !buffer || !length) return Fail(ERROR_INVALID_PARAMETER);
  auto bytes = static_cast<unsigned char*>(block);
  auto header = static_cast<BlockHeader*>(block);
  if (header->magic != kBlockMagic) return Fail(ERROR_INVALID_PARAMETER);
  *buffer = nullptr;
  *length = 0;
  std::u16string path = subBlock;
  if (path.empty() || path == u"\\") {
    *buffer = &header->fixed;
    *length = sizeof header->fixed;
    return TRUE;
  }
  if (EqualNoCase(path, u"\\VarFileInfo\\Translation")) {
    *buffer = header->translation;
    *length = sizeof header->translation;
    return TRUE;
  }
  const std::u16string prefix = u"\\StringFileInfo\\040904B0\\";
  // A path that ends right after the prefix names no field and falls through to the error at the
  // end.
  if (path.size() > prefix.size() && EqualNoCase(path.substr(0, prefix.size()), prefix.c_str())) {
    std::u16string name = path.substr(prefix.size());
    for (size_t i = 0; i < kFieldCount; ++i) {
      // A known field without text is treated like an unknown name, so the caller gets the
      // not-found error and not an empty string.
      if (!EqualNoCase(name, kFields[i].name) || header->textOffset[i] == 0) continue;
      auto text = reinterpret_cast<char16_t*>(bytes + header->textOffset[i]);
      *buffer = text;
      *length = static_cast<UINT>(lstrlenW(text) + 1);
      return TRUE;
    }
  }
  return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
}
