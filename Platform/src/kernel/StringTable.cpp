// LoadStringW from the string table that the program registers.
#include <mutex>
#include <unordered_map>

#include "platform/kernel.h"

namespace {

// Holds the one table shared by registration and lookup, both under the mutex. It keeps pointers
// and not copies, so registered texts must outlive their use here and in callers that were given a
// pointer.
class StringTable {
 public:
  static StringTable& Instance() {
    static StringTable table;
    return table;
  }

  void Register(const platform::StringResource* entries, size_t count) {
    std::lock_guard lock(mutex_);
    // A new registration replaces the former table as a whole.
    texts_.clear();
    for (size_t i = 0; i < count; ++i)
      if (entries[i].text) texts_.emplace(entries[i].id, entries[i].text);  // first one wins
  }

  const char16_t* Find(UINT id) {
    std::lock_guard lock(mutex_);
    auto it = texts_.find(id);
    return it == texts_.end() ? nullptr : it->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<UINT, const char16_t*> texts_;
};

}  // namespace

namespace platform {

void RegisterStringTable(const StringResource* table, size_t count) {
  StringTable::Instance().Register(table, count);
}

}  // namespace platform

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int bufferChars) {
  if (!buffer || bufferChars < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char16_t* text = StringTable::Instance().Find(id);
  // An empty string is no string, as in a compiled string table.
  if (!text || !*text) {
    if (bufferChars > 0) buffer[0] = 0;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  int length = lstrlenW(text);
  // With size 0 the buffer argument is the address of a pointer, which receives the registered
  // text itself, uncopied.
  if (bufferChars == 0) {
    *reinterpret_cast<LPCWSTR*>(buffer) = text;
    return length;
  }
  // One place is kept for the terminator: "Hello" in a buffer of 5 copies 4 characters and returns
  // 4.
  int copied = length < bufferChars - 1 ? length : bufferChars - 1;
  for (int i = 0; i < copied; ++i) buffer[i] = text[i];
  buffer[copied] = 0;
  return copied;
}
