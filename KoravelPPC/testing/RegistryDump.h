// A sorted text dump of a registry tree for tests: one line per key
// ("path") and per value ("path | name | data"). Binary values show their
// size and their non-zero bytes as offset=hex; texts are shown as UTF-8.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "platform/registry.h"

namespace registry_dump {

// Turns one value into text by its type. Types other than the three handled show just their type
// number, without their data.
inline std::string DescribeValue(DWORD type, const std::vector<BYTE>& data) {
  char text[32];
  switch (type) {
    case REG_DWORD: {
      // A wrong size is reported as such, which also keeps the four byte reads below in range.
      if (data.size() != 4) return "dword(size " + std::to_string(data.size()) + ")";
      // The bytes are little-endian: 2C 01 00 00 gives 300.
      const DWORD value = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24);
      return "dword " + std::to_string(value);
    }
    case REG_SZ: {
      std::u16string wide;
      // An odd last byte has no partner and is left out of the text.
      for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        wide.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
      // Just one ending zero is taken off: 41 00 00 00 shows as "A", while 41 00 shows as "A"
      // unterminated.
      const bool terminated = !wide.empty() && wide.back() == 0;
      if (terminated) wide.pop_back();
      return std::string("sz \"") + platform::Utf16ToUtf8(wide) + "\"" + (terminated ? "" : " unterminated");
    }
    case REG_BINARY: {
      // The size comes first because zero bytes are skipped: 00 05 00 gives "bin 3: 1=05".
      std::string out = "bin " + std::to_string(data.size()) + ":";
      for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == 0) continue;
        std::snprintf(text, sizeof text, " %zu=%02X", i, data[i]);
        out += text;
      }
      return out;
    }
    default:
      return "type " + std::to_string(type);
  }
}

// Adds the key, its values and then its subkeys, depth first. A key that can't be opened adds no
// line.
inline void DumpKey(HKEY parent, const std::u16string& path, std::vector<std::string>& lines) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  const std::string pathText = platform::Utf16ToUtf8(path);
  lines.push_back(pathText);
  for (DWORD index = 0;; ++index) {
    WCHAR name[256];
    DWORD nameChars = 256, type = 0, size = 0;
    // This call fetches the name, type and data size; the query below then reads the data into a
    // buffer of that size.
    if (RegEnumValueW(key, index, name, &nameChars, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      break;
    std::vector<BYTE> data(size);
    DWORD read = size;
    RegQueryValueExW(key, name, nullptr, &type, data.data(), &read);
    data.resize(read);
    lines.push_back(pathText + " | " + platform::Utf16ToUtf8(name) + " | " + DescribeValue(type, data));
  }
  // The child names are gathered first so that this key is closed before the recursion opens the
  // next one.
  std::vector<std::u16string> children;
  for (DWORD index = 0;; ++index) {
    WCHAR name[256];
    DWORD nameChars = 256;
    if (RegEnumKeyExW(key, index, name, &nameChars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    children.emplace_back(name);
  }
  RegCloseKey(key);
  for (const std::u16string& child : children) DumpKey(parent, path + u"\\" + child, lines);
}

// Sorting makes the result independent of the order in which the registry lists keys and values.
inline std::vector<std::string> Dump(HKEY root, const std::u16string& path) {
  std::vector<std::string> lines;
  DumpKey(root, path, lines);
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace registry_dump
