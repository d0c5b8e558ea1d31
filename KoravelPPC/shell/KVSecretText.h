// A password typed into an edit, as narrow text for the model. Every
// buffer that held it is wiped: the wide copy at once, the narrow one when
// the object goes.
#pragma once

#include <cstddef>

#include "platform/win32.h"

class KVSecretText {
 public:
  // The edit's text (at most 99 characters).
  static KVSecretText FromEdit(HWND edit);
  // Zeroes the bytes; the compiler may not drop the writes.
  static void Wipe(void* buffer, std::size_t bytes);

  KVSecretText() = default;
  ~KVSecretText() { Clear(); }
  KVSecretText(KVSecretText&& other) noexcept;
  KVSecretText& operator=(KVSecretText&& other) noexcept;
  KVSecretText(const KVSecretText&) = delete;
  KVSecretText& operator=(const KVSecretText&) = delete;

  // Null when the text could not be converted.
  const char* Get() const { return narrow_; }
  bool IsEmpty() const { return narrow_ == nullptr || narrow_[0] == '\0'; }
  // False when a character has no narrow form (it became '?').
  bool IsExact() const { return exact_; }
  bool Equals(const KVSecretText& other) const;

 private:
  void Clear();

  char* narrow_ = nullptr;
  bool exact_ = true;
};
