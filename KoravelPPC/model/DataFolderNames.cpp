/*
 * Makes and recognises file names by plain, case-sensitive text comparison. IsRetiredFileName
 * takes apart the form RetiredFileName writes, and both depend on the two lengths below, so they
 * have to change together.
 */
#include "DataFolderNames.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// 22 'X', 4 digits and the 4 characters of ".kvd" make 30.
constexpr int kRetiredNameLength = 30;
constexpr int kRetiredPrefixLength = 22;

}  // namespace

bool DataFolderNames::EndsWith(const std::string& name, const std::string& ending) {
  return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

bool DataFolderNames::IsListFileName(const std::string& name) {
  for (const char* list : kListFiles)
    if (name == list) return true;
  return false;
}

std::string DataFolderNames::RetiredFileName(unsigned number) {
  char name[kRetiredNameLength + 1];
  std::snprintf(name, sizeof name, "%s%04X.%s", std::string(kRetiredPrefixLength, 'X').c_str(), number,
                kAccountExtension);
  return name;
}

bool DataFolderNames::IsRetiredFileName(const char* fileName) {
  // The length is settled first, which keeps the fixed offsets below inside the string.
  if (fileName == nullptr || std::strlen(fileName) != kRetiredNameLength) return false;
  for (int i = 0; i < kRetiredPrefixLength; ++i)
    if (fileName[i] != 'X') return false;
  // Lower-case digits pass too, though RetiredFileName writes upper case.
  for (int i = kRetiredPrefixLength; i < kRetiredPrefixLength + 4; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(fileName[i]))) return false;
  return std::strcmp(fileName + kRetiredPrefixLength + 4, kAccountEnding) == 0;
}
