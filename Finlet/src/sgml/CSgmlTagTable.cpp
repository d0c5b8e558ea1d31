#include "sgml/CSgmlTagTable.h"

#include <cstring>

namespace {

unsigned char UpperCase(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

// Byte order of the upper-case names; a prefix sorts before the longer name.
int Compare(const char* name, std::size_t length, const char* rowName) {
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char a = UpperCase(name[i]);
    const unsigned char b = UpperCase(rowName[i]);
    if (b == 0) return 1;
    if (a != b) return a < b ? -1 : 1;
  }
  return rowName[length] == 0 ? 0 : -1;
}

}  // namespace

const CSgmlTag* CSgmlTagTable::Find(const char* name, std::size_t length) const {
  const CSgmlTag* rows = GetTags();
  int low = 0;
  int high = GetTagCount() - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int order = Compare(name, length, rows[middle].name);
    if (order == 0) return &rows[middle];
    if (order < 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return nullptr;
}

bool CSgmlTagTable::IsSameName(const char* name, std::size_t length, const char* other) {
  return Compare(name, length, other) == 0;
}

int CSgmlTagTable::Lookup(const char* name) const {
  const CSgmlTag* row = Find(name, std::strlen(name));
  return row != nullptr ? row->kind : kUnknown;
}
