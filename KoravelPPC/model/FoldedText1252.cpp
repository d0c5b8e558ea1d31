#include "FoldedText1252.h"

#include <cstring>

#include "platform/kernel.h"

const std::array<unsigned char, 256>& FoldedText1252::Table() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> folded{};
    for (int c = 0; c < 256; ++c) folded[static_cast<std::size_t>(c)] = platform::FoldCase1252(static_cast<unsigned char>(c));
    return folded;
  }();
  return table;
}

void FoldedText1252::Into(const char* text, std::string& out) {
  const std::size_t length = text == nullptr ? 0 : std::strlen(text);
  out.resize(length);
  const std::array<unsigned char, 256>& fold = Table();
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<char>(fold[static_cast<unsigned char>(text[i])]);
}

int FoldedText1252::Compare(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  const std::array<unsigned char, 256>& fold = Table();
  for (;; ++a, ++b) {
    const int fa = fold[static_cast<unsigned char>(*a)];
    const int fb = fold[static_cast<unsigned char>(*b)];
    if (fa != fb) return fa - fb;
    if (*a == '\0') return 0;
  }
}
