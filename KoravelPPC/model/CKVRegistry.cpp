/*
 * Wraps one Win32 registry key. A root and a path name the key, Create or Open turns them into a
 * handle, and the value methods use that handle until Close or the destructor releases it. The
 * typed setters and getters go through SetValue and QueryValue, which refuse to work while no key
 * is open. The static functions build a temporary object, open it, do one operation and leave the
 * closing to its destructor.
 */
#include "model/CKVRegistry.h"

#include <vector>

CKVRegistry::CKVRegistry() : root_(nullptr), key_(nullptr) {}

CKVRegistry::CKVRegistry(HKEY root, const std::u16string& path)
    : root_(root), key_(nullptr), path_(path) {}

CKVRegistry::~CKVRegistry() { Close(); }

bool CKVRegistry::Create() {
  // Releases a key still held, because the call below overwrites key_ and the old handle would be
  // lost.
  Close();
  if (root_ == nullptr || path_.empty()) return false;
  DWORD disposition = 0;
  return RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                         KEY_ALL_ACCESS, nullptr, &key_, &disposition) == ERROR_SUCCESS;
}

bool CKVRegistry::Create(HKEY root, const std::u16string& path) {
  Close();
  // The new root and path stay stored even when creating fails, so a later Create() or Open()
  // without arguments tries the same key.
  root_ = root;
  path_ = path;
  return Create();
}

bool CKVRegistry::Open() {
  Close();
  // An empty path would open the root itself.
  if (root_ == nullptr || path_.empty()) return false;
  if (RegOpenKeyExW(root_, path_.c_str(), 0, KEY_ALL_ACCESS, &key_) == ERROR_SUCCESS) return true;
  // Keeps IsOpen false and the value methods refusing after a failed open.
  key_ = nullptr;
  return false;
}

bool CKVRegistry::Open(HKEY root, const std::u16string& path) {
  Close();
  root_ = root;
  path_ = path;
  return Open();
}

bool CKVRegistry::Close() {
  // False also means that nothing was open, so it is not by itself a sign of failure.
  if (key_ == nullptr) return false;
  const bool closed = RegCloseKey(key_) == ERROR_SUCCESS;
  // Cleared even when closing failed, so that the same handle is not closed twice.
  key_ = nullptr;
  return closed;
}

bool CKVRegistry::SetValue(const char16_t* name, const void* data, DWORD size, DWORD type) {
  if (key_ == nullptr) return false;
  return RegSetValueExW(key_, name, 0, type, static_cast<const BYTE*>(data), size) ==
         ERROR_SUCCESS;
}

bool CKVRegistry::QueryValue(const char16_t* name, void* buffer, DWORD& size, DWORD& type) {
  if (key_ == nullptr) return false;
  return RegQueryValueExW(key_, name, nullptr, &type, static_cast<BYTE*>(buffer), &size) ==
         ERROR_SUCCESS;
}

DWORD CKVRegistry::GetValueSize(const char16_t* name) {
  if (key_ == nullptr) return 0;
  DWORD type = 0, size = 0;
  // Without a buffer the call only reports the byte count.
  if (RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return 0;
  return size;
}

bool CKVRegistry::SetString(const char16_t* name, const std::u16string& text) {
  // REG_SZ data is sized in bytes and includes the terminator: "Hi" gives (2 + 1) * 2 = 6.
  const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
  return SetValue(name, text.c_str(), bytes, REG_SZ);
}

bool CKVRegistry::SetBinary(const char16_t* name, const void* data, DWORD size) {
  return SetValue(name, data, size, REG_BINARY);
}

bool CKVRegistry::SetDWord(const char16_t* name, DWORD value) {
  // Lowest byte first, as REG_DWORD is stored: 0x12345678 becomes 78 56 34 12.
  const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                         static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  return SetValue(name, bytes, sizeof bytes, REG_DWORD);
}

bool CKVRegistry::QueryBinary(const char16_t* name, void* buffer, DWORD& size) {
  // The type is dropped, so a value of any type is read as raw bytes.
  DWORD type = 0;
  return QueryValue(name, buffer, size, type);
}

bool CKVRegistry::QueryString(const char16_t* name, std::u16string& text) {
  DWORD type = 0;
  const DWORD size = GetValueSize(name);
  if (size < 3) return false;  // missing or an empty text
  std::vector<BYTE> bytes(size);
  // A value that grew since the size query no longer fits and the read fails; one that shrank is
  // decoded only up to `read`.
  DWORD read = size;
  if (!QueryValue(name, bytes.data(), read, type)) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  std::u16string value;
  // Joins byte pairs, low byte first: 48 00 69 00 00 00 gives "Hi" and stops at the zero. An odd
  // last byte is ignored.
  for (DWORD i = 0; i + 1 < read; i += 2) {
    const char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    value.push_back(c);
  }
  if (value.empty()) return false;
  // Assigned only here, so the caller's text is unchanged on every failure.
  text = value;
  return true;
}

bool CKVRegistry::QueryDWord(const char16_t* name, DWORD& value) {
  BYTE bytes[4] = {};
  DWORD size = sizeof bytes, type = 0;
  if (!QueryValue(name, bytes, size, type) || type != REG_DWORD || size != 4) return false;
  // Each byte is widened before shifting; as a plain int, a top byte of 0x80 or more would shift
  // into the sign bit.
  value = static_cast<DWORD>(bytes[0]) | (static_cast<DWORD>(bytes[1]) << 8) |
          (static_cast<DWORD>(bytes[2]) << 16) | (static_cast<DWORD>(bytes[3]) << 24);
  return true;
}

std::u16string CKVRegistry::ReadString(HKEY root, const std::u16string& path,
                                       const char16_t* name, const std::u16string& defaultText) {
  CKVRegistry key(root, path);
  std::u16string text;
  // A stored empty text also gives the default, because QueryString rejects it.
  if (key.Open() && key.QueryString(name, text)) return text;
  return defaultText;
}

bool CKVRegistry::WriteString(HKEY root, const std::u16string& path, const char16_t* name,
                              const std::u16string& text) {
  CKVRegistry key(root, path);
  return key.Open() && key.SetString(name, text);
}

DWORD CKVRegistry::ReadDWord(HKEY root, const std::u16string& path, const char16_t* name,
                             DWORD defaultValue) {
  CKVRegistry key(root, path);
  DWORD value = 0;
  if (key.Open() && key.QueryDWord(name, value)) return value;
  return defaultValue;
}

bool CKVRegistry::WriteDWord(HKEY root, const std::u16string& path, const char16_t* name,
                             DWORD value) {
  CKVRegistry key(root, path);
  return key.Open() && key.SetDWord(name, value);
}

bool CKVRegistry::ReadBinary(HKEY root, const std::u16string& path, const char16_t* name,
                             void* buffer, DWORD& size) {
  CKVRegistry key(root, path);
  return key.Open() && key.QueryBinary(name, buffer, size);
}

bool CKVRegistry::WriteBinary(HKEY root, const std::u16string& path, const char16_t* name,
                              const void* data, DWORD size) {
  CKVRegistry key(root, path);
  return key.Open() && key.SetBinary(name, data, size);
}

// True when the key opens with the full access Open asks for; a null root or an empty path gives
// false.
bool CKVRegistry::KeyExists(HKEY root, const std::u16string& path) {
  CKVRegistry key(root, path);
  return key.Open();
}
