/*
 * Turns typed text into a code-page name through three checks, for blanks only, forbidden
 * characters and the code page; the first to fail decides the fault.
 */
#include "screens/KVTypedName.h"

#include "resources/KoravelIds.h"
#include "screens/KVText.h"

bool KVTypedName::IsValidFileName(const std::u16string& text) {
  return text.find_first_of(u"\\/:*?\"<>|") == std::u16string::npos;
}

NameFault KVTypedName::Read(const std::u16string& typed, std::string* narrow) {
  // Cleared first, so the early returns below leave no old text behind.
  if (narrow != nullptr) narrow->clear();
  const std::size_t first = typed.find_first_not_of(u" \t");
  // Without this return, substr would get npos as its start and throw.
  if (first == std::u16string::npos) return NameFault::kEmpty;
  const std::u16string name = typed.substr(first, typed.find_last_not_of(u" \t") - first + 1);
  if (!IsValidFileName(name)) return NameFault::kForbiddenCharacter;
  return kv::ToCodePage(name, narrow) ? NameFault::kNone : NameFault::kOutsideCodePage;
}

UINT KVTypedName::FaultMessageId(NameFault fault) {
  switch (fault) {
    case NameFault::kForbiddenCharacter: return kInvalidNameCharactersTextId;
    case NameFault::kOutsideCodePage: return kNameOutsideCodePageStringId;
    default: return 0;
  }
}
