// A currency: an id, a short symbol and the value of one unit in the home
// currency.
#pragma once

#include <cstdint>
#include <string>

#include "CKVItem.h"

class CCurrencyItem : public CKVItem {
 public:
  static constexpr std::size_t kSymbolSize = 5;

  CCurrencyItem() = default;

  const char* GetName() const override { return m_symbol; }
  int Serialize(CKVArchive& archive) override;

  std::uint8_t GetId() const { return m_id; }
  double GetRate() const { return m_rate; }
  // The OFX currency code the symbol stands for: one of the default
  // symbols, or a symbol that is itself a three-letter code; empty when the
  // symbol names no code for certain.
  std::string GetOfxCode() const;
  // Each setter marks the item modified only when the value changes.
  void SetId(std::uint8_t id);
  int SetName(const char* symbol);
  void SetRate(double rate);

 private:
  std::uint8_t m_id = 0;
  char m_symbol[kSymbolSize] = {};
  double m_rate = 1.0;
};
