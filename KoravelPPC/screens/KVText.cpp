#include "screens/KVText.h"

#include <memory>

#include "shell/CKVUIHelper.h"

namespace kv {

std::u16string TakeWide(WCHAR* text) {
  std::unique_ptr<WCHAR[]> owned(text);
  return owned ? std::u16string(owned.get()) : std::u16string();
}

std::u16string Wide(const char* text) { return TakeWide(CKVUIHelper::AnsiToWide(text ? text : "")); }

std::string Narrow(const WCHAR* text) {
  std::unique_ptr<char[]> owned(CKVUIHelper::WideToAnsi(text ? text : u""));
  return owned ? std::string(owned.get()) : std::string();
}

std::u16string WindowText(HWND window, int maxChars) {
  std::u16string buffer(static_cast<std::size_t>(maxChars) + 1, u'\0');
  int length = GetWindowTextW(window, buffer.data(), maxChars + 1);
  buffer.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return buffer;
}

}  // namespace kv
