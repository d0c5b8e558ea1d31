// Case folding of code page 1252 text through a table made once from the
// platform's own rule, for loops that fold many texts: a folded copy to
// look a text up by, and the comparison `platform::CompareNoCase1252` makes.
#pragma once

#include <array>
#include <cstddef>
#include <string>

class FoldedText1252 {
 public:
  // `text` folded into `out` (null is the empty text).
  static void Into(const char* text, std::string& out);
  // `text` folded into `out`, with zero bytes after it up to a whole
  // word, when it is shorter than `room` bytes (a whole number of words):
  // answers its length, else `room` (and `out` is unset).
  static std::size_t IntoWords(const char* text, char* out, std::size_t room);
  // Below, at or above zero as `platform::CompareNoCase1252`.
  static int Compare(const char* a, const char* b);

 private:
  static const std::array<unsigned char, 256>& Table();
};
