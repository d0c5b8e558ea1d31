// A wrapper of one open registry key, and one-shot operations that open a
// key, do one thing and close it again. Failures are silent: reads give their
// defaults and writes report false. Only Create makes a key.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"

class CKVRegistry {
 public:
  CKVRegistry();
  CKVRegistry(HKEY root, const std::u16string& path);
  virtual ~CKVRegistry();
  CKVRegistry(const CKVRegistry&) = delete;
  CKVRegistry& operator=(const CKVRegistry&) = delete;

  bool Create();
  bool Create(HKEY root, const std::u16string& path);
  bool Open();
  bool Open(HKEY root, const std::u16string& path);
  bool Close();
  bool IsOpen() const { return key_ != nullptr; }

  bool SetValue(const char16_t* name, const void* data, DWORD size, DWORD type);
  // `size` holds the buffer size and comes back with the stored size.
  bool QueryValue(const char16_t* name, void* buffer, DWORD& size, DWORD& type);
  // The stored size in bytes; 0 when the value is missing.
  DWORD GetValueSize(const char16_t* name);

  bool SetString(const char16_t* name, const std::u16string& text);
  bool SetBinary(const char16_t* name, const void* data, DWORD size);
  bool SetDWord(const char16_t* name, DWORD value);
  bool QueryBinary(const char16_t* name, void* buffer, DWORD& size);
  // Fails for a missing value, a value that is not text, and an empty text.
  bool QueryString(const char16_t* name, std::u16string& text);
  bool QueryDWord(const char16_t* name, DWORD& value);

  // One-shot operations; none creates a key.
  static std::u16string ReadString(HKEY root, const std::u16string& path, const char16_t* name,
                                   const std::u16string& defaultText);
  static bool WriteString(HKEY root, const std::u16string& path, const char16_t* name,
                          const std::u16string& text);
  static DWORD ReadDWord(HKEY root, const std::u16string& path, const char16_t* name,
                         DWORD defaultValue);
  static bool WriteDWord(HKEY root, const std::u16string& path, const char16_t* name,
                         DWORD value);
  // True when read; `size` comes back as stored.
  static bool ReadBinary(HKEY root, const std::u16string& path, const char16_t* name,
                         void* buffer, DWORD& size);
  static bool WriteBinary(HKEY root, const std::u16string& path, const char16_t* name,
                          const void* data, DWORD size);
  static bool KeyExists(HKEY root, const std::u16string& path);

 private:
  HKEY root_;
  HKEY key_;
  std::u16string path_;
};
