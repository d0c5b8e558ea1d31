#include "CCurrencyItem.h"

#include <cstring>

#include "CKVArchive.h"
#include "KVText.h"

void CCurrencyItem::SetId(std::uint8_t id) {
  if (id == m_id) return;
  m_id = id;
  SetModified();
}

int CCurrencyItem::SetName(const char* symbol) {
  if (symbol == nullptr) return 1;
  char cut[kSymbolSize] = {};
  CopyToField(cut, kSymbolSize, symbol);
  if (std::strcmp(cut, m_symbol) != 0) {
    std::memcpy(m_symbol, cut, kSymbolSize);
    SetModified();
  }
  return 0;
}

void CCurrencyItem::SetRate(double rate) {
  if (rate == m_rate) return;
  m_rate = rate;
  SetModified();
}

int CCurrencyItem::Serialize(CKVArchive& archive) {
  std::uint32_t closing = 0;
  if (CKVItem::Serialize(archive) != 0 || archive.SerializeByte(m_id) != 0 ||
      archive.SerializeBytes(m_symbol, kSymbolSize) != 0 || archive.SerializeDouble(m_rate) != 0)
    return 1;
  TerminateField(m_symbol, kSymbolSize);
  return archive.SerializeDword(closing);
}
