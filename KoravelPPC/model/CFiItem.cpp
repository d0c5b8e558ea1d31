#include "CFiItem.h"

#include <algorithm>

#include "CKVArchive.h"

CFiItem::CFiItem(std::uint32_t uid, const char* name) : m_uid(uid) {
  SetName(name);
}

void CFiItem::SetName(const char* name) {
  m_name = name != nullptr ? name : "";
}

void CFiItem::SetLastError(int code, const char* text) {
  m_lastError = code;
  m_lastErrorText = text != nullptr ? text : "";
}

int CFiItem::Serialize(CKVArchive& archive) {
  if (!archive.IsLoading()) {
    const std::size_t length = std::min(m_name.size(), kMaxNameBytes);
    archive.WriteDword(m_uid);
    archive.WriteByte(static_cast<std::uint8_t>(length));
    return archive.Write(m_name.data(), length);
  }
  std::uint8_t length = 0;
  char bytes[kMaxNameBytes];
  if (archive.SerializeDword(m_uid) != 0 || archive.SerializeByte(length) != 0 ||
      archive.Read(bytes, length) != 0)
    return 1;
  m_name.assign(bytes, length);
  return 0;
}
