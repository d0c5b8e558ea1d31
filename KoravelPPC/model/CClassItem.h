// A class: a free tag a transaction or split line may carry, with a
// monthly budget.
#pragma once

#include <cstdint>

#include "CKVNamedItem.h"

class CClassItem : public CKVNamedItem {
 public:
  CClassItem() = default;
  // A new class with the name and a new identifier.
  explicit CClassItem(const char* name);
  // A built-in class with a given identifier.
  CClassItem(const char* name, const ItemUid& uid);

  int Serialize(CKVArchive& archive) override;

  std::int64_t GetBudget() const { return m_budget; }
  void SetBudget(std::int64_t amount);

 private:
  std::uint8_t m_reserved = 0;
  std::int64_t m_budget = 0;
};
