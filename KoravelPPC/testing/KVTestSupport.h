// Small helpers shared by the model's tests. For tests only.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "model/CKVBackgroundCommit.h"
#include "model/CKVFileAccess.h"
#include "platform/kernel.h"

using ByteVector = std::vector<unsigned char>;

// Reads a device file through the data-folder access, once a commit left
// running has ended, as the helpers below; empty when missing.
inline ByteVector ReadDeviceFile(const std::string& path) {
  CKVBackgroundCommit::WaitUnlessCommitting();
  CKVFileAccess::ReadBytes bytes;
  CKVFileAccess::Get().ReadWhole(path, bytes);
  return ByteVector(bytes.begin(), bytes.end());
}

inline bool WriteDeviceFile(const std::string& path, const ByteVector& bytes) {
  CKVBackgroundCommit::WaitUnlessCommitting();
  return CKVFileAccess::Get().WriteWhole(path, bytes).IsOk();
}

// The files of a device folder (ending with a backslash) by name.
inline std::map<std::string, ByteVector> FolderFiles(const std::string& folder) {
  std::map<std::string, ByteVector> files;
  std::vector<std::u16string> names;
  CKVBackgroundCommit::WaitUnlessCommitting();
  CKVFileAccess::Get().ListFolder(folder, names);
  for (const std::u16string& name : names) {
    const std::string narrow = platform::Utf16ToAnsi1252(name);
    files[narrow] = ReadDeviceFile(folder + narrow);
  }
  return files;
}

// Builds expected bytes from pieces: numbers as little-endian fields,
// texts as their bytes, zero runs.
class ByteBuilder {
 public:
  ByteBuilder& U8(unsigned value) { return Put(value, 1); }
  ByteBuilder& U16(unsigned value) { return Put(value, 2); }
  ByteBuilder& U32(unsigned long value) { return Put(value, 4); }
  ByteBuilder& I64(long long value) { return Put(static_cast<unsigned long long>(value), 8); }
  ByteBuilder& Bytes(std::initializer_list<unsigned> values) {
    for (unsigned v : values) m_bytes.push_back(static_cast<unsigned char>(v));
    return *this;
  }
  ByteBuilder& Text(const std::string& text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
  }
  // The text padded with zeros to `width` bytes.
  ByteBuilder& Field(const std::string& text, std::size_t width) {
    Text(text.substr(0, width));
    return Zeros(width - std::min(width, text.size()));
  }
  ByteBuilder& Zeros(std::size_t count) {
    m_bytes.insert(m_bytes.end(), count, 0);
    return *this;
  }
  ByteBuilder& Append(const ByteVector& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
  }
  const ByteVector& Get() const { return m_bytes; }
  operator ByteVector() const { return m_bytes; }

 private:
  ByteBuilder& Put(unsigned long long value, int size) {
    for (int i = 0; i < size; ++i) m_bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return *this;
  }
  ByteVector m_bytes;
};
