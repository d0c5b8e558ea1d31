/*
 * Copies an edit's text through a stack buffer into an owned heap string in the ANSI code page. A
 * move hands the pointer over and leaves the source null, so one object at a time wipes and frees
 * it.
 */
#include "shell/KVSecretText.h"

#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr int kEditChars = 100;

}  // namespace

void KVSecretText::Wipe(void* buffer, std::size_t bytes) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(buffer);
  while (bytes-- > 0) *p++ = 0;
}

KVSecretText KVSecretText::FromEdit(HWND edit) {
  KVSecretText secret;
  WCHAR typed[kEditChars] = {};
  if (edit != nullptr) GetWindowTextW(edit, typed, kEditChars);
  BOOL usedDefault = FALSE;
  // With a length of -1 the count includes the terminator: an empty edit gives 1 byte and a
  // non-null, empty text.
  int bytes = WideCharToMultiByte(CP_ACP, 0, typed, -1, nullptr, 0, nullptr, &usedDefault);
  if (bytes > 0) secret.narrow_ = new (std::nothrow) char[bytes + 1]();
  if (secret.narrow_ != nullptr) {
    WideCharToMultiByte(CP_ACP, 0, typed, -1, secret.narrow_, bytes, nullptr, &usedDefault);
    secret.exact_ = usedDefault == FALSE;
  }
  Wipe(typed, sizeof typed);
  return secret;
}

KVSecretText::KVSecretText(KVSecretText&& other) noexcept
    : narrow_(std::exchange(other.narrow_, nullptr)), exact_(other.exact_) {}

KVSecretText& KVSecretText::operator=(KVSecretText&& other) noexcept {
  if (this != &other) {
    // The old text goes first, since the next line overwrites the pointer to it.
    Clear();
    narrow_ = std::exchange(other.narrow_, nullptr);
    exact_ = other.exact_;
  }
  return *this;
}

bool KVSecretText::Equals(const KVSecretText& other) const {
  // Two null texts are equal; a null one and an empty one are not.
  if (narrow_ == nullptr || other.narrow_ == nullptr) return narrow_ == other.narrow_;
  return std::strcmp(narrow_, other.narrow_) == 0;
}

void KVSecretText::Clear() {
  if (narrow_ == nullptr) return;
  Wipe(narrow_, std::strlen(narrow_));
  delete[] narrow_;
  narrow_ = nullptr;
}
