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
  // The text of a field of `size` bytes, which ends at its first zero byte
  // or fills the field, folded into `out` (room for `size` up to a whole
  // word) with zero bytes after it up to a whole word; answers its length.
  // Reads the text and its zero only, the text a word at a time.
  static std::size_t FieldIntoWords(const char* field, std::size_t size, char* out);
  // Below, at or above zero as `platform::CompareNoCase1252`.
  static int Compare(const char* a, const char* b);

 private:
  static const std::array<unsigned char, 256>& Table();
};
