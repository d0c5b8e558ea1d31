/*
 * Converts text between the system code page and UTF-16, reads window texts and formats dates.
 * Wide and Narrow call the API twice, once to measure and once to fill, and give an empty string
 * for null, empty or unmeasurable input. ToCodePage refuses characters the code page lacks, where
 * Narrow lets them be replaced.
 */
#include "screens/KVText.h"

namespace kv {

std::u16string Wide(const char* text) {
  if (text == nullptr) return {};
  const int chars = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, nullptr, 0);
  // The count includes the terminator because the length passed is -1, so 1 means empty text and 0
  // a failure.
  if (chars <= 1) return {};
  std::u16string wide(static_cast<std::size_t>(chars), u'\0');
  MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, wide.data(), chars);
  wide.resize(static_cast<std::size_t>(chars) - 1);
  return wide;
}

std::string Narrow(const WCHAR* text) {
  if (text == nullptr) return {};
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string narrow(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), bytes, nullptr, nullptr);
  narrow.resize(static_cast<std::size_t>(bytes) - 1);
  return narrow;
}

bool ToCodePage(const std::u16string& text, std::string* narrow) {
  if (narrow != nullptr) narrow->clear();
  if (text.empty()) return true;
  const int length = static_cast<int>(text.size());
  // Room for two bytes per UTF-16 unit; a result needing more makes the call return 0, which
  // counts as a refusal.
  std::string converted(static_cast<std::size_t>(length) * 2, '\0');
  BOOL lost = FALSE;
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, converted.data(),
                                        static_cast<int>(converted.size()), nullptr, &lost);
  if (bytes <= 0 || lost) return false;
  converted.resize(static_cast<std::size_t>(bytes));
  if (narrow != nullptr) *narrow = converted;
  return true;
}

std::u16string WindowText(HWND window, int maxChars) {
  std::u16string buffer(static_cast<std::size_t>(maxChars) + 1, u'\0');
  int length = GetWindowTextW(window, buffer.data(), maxChars + 1);
  buffer.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return buffer;
}

std::u16string ShortDate(int day, int month, int year, bool showYear) {
  std::string text = std::to_string(month) + "/" + std::to_string(day);
  // Years 5 and 2005 both give "/05".
  if (showYear) text += "/" + std::to_string(year / 10 % 10) + std::to_string(year % 10);
  return std::u16string(text.begin(), text.end());
}

}  // namespace kv
