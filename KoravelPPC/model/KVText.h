// Helpers for the fixed-size, zero-terminated text fields of the records.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

// Copies at most size - 1 characters of `source` into the field and
// terminates it; the rest of the field is left as it was.
inline void CopyToField(char* field, std::size_t size, const char* source) {
  if (size == 0) return;
  std::size_t length = 0;
  if (source != nullptr)
    while (length + 1 < size && source[length] != '\0') ++length;
  if (length > 0) std::memmove(field, source, length);
  field[length] = '\0';
}

// Length of a field's text, never reading past the field.
inline std::size_t FieldLength(const char* field, std::size_t size) {
  std::size_t length = 0;
  while (length < size && field[length] != '\0') ++length;
  return length;
}

// Makes sure a field read from a file is terminated within its size.
inline void TerminateField(char* field, std::size_t size) {
  if (size > 0 && FieldLength(field, size) == size) field[size - 1] = '\0';
}

// The text without the blanks (spaces and tabs) at either end.
inline std::string TrimBlanks(const char* text) {
  if (text == nullptr) return std::string();
  const std::string whole(text);
  const std::size_t first = whole.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return whole.substr(first, whole.find_last_not_of(" \t") - first + 1);
}
