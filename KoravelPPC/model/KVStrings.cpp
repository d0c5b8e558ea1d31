/*
 * Reads string table texts from the module set beforehand and narrows them to code page 1252.
 */
#include "KVStrings.h"

#include <vector>

#include "platform/kernel.h"

namespace {

HINSTANCE g_instance = nullptr;

}  // namespace

void SetStringsInstance(HINSTANCE instance) { g_instance = instance; }

std::string LoadNarrowString(unsigned id, int maxChars) {
  // LoadStringW counts the terminator in the buffer size, so 49 characters need 50 units; longer
  // texts are cut.
  std::vector<WCHAR> buffer(static_cast<std::size_t>(maxChars) + 1, 0);
  const int length = LoadStringW(g_instance, id, buffer.data(), maxChars + 1);
  if (length <= 0) return std::string();
  return platform::Utf16ToAnsi1252(std::u16string(buffer.data(), static_cast<std::size_t>(length)));
}
