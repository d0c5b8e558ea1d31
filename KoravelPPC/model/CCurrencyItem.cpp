/*
 * Keeps one currency's id, symbol and rate, and moves them to and from the archive. The setters
 * compare with the stored value first, so the modified mark follows real changes only. The OFX
 * code is worked out from the symbol on each call and is not stored.
 */
#include "CCurrencyItem.h"

#include <algorithm>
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
  // Cutting before comparing means that setting "ABCDE" over a stored "ABCD" changes nothing and
  // leaves the item unmarked.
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
  // Loaded bytes may fill the whole field, and the string functions used on the symbol need a
  // terminator.
  TerminateField(m_symbol, kSymbolSize);
  return archive.SerializeDword(closing);
}

std::string CCurrencyItem::GetOfxCode() const {
  // The default symbols, in the narrow code page.
  static const struct {
    const char* symbol;
    const char* code;
  } kCodes[] = {{"$", "USD"},  {"\xA3", "GBP"}, {"\x80", "EUR"}, {"\xA5", "JPY"},
                {"DM", "DEM"}, {"F", "FRF"},     {"C$", "CAD"},   {"AU$", "AUD"}};
  for (const auto& row : kCodes)
    if (std::strcmp(m_symbol, row.symbol) == 0) return row.code;
  // The length test comes first so that the scan reads exactly three characters.
  const bool isCode = std::strlen(m_symbol) == 3 &&
                      std::all_of(m_symbol, m_symbol + 3, [](char c) { return c >= 'A' && c <= 'Z'; });
  return isCode ? m_symbol : "";
}
