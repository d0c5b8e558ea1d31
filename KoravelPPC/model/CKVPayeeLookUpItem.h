// A payee look-up rule: the payee text a bank sends and the payee name the
// user chose for it.
#pragma once

#include <cstddef>
#include <new>

#include "CKVNamedItem.h"

class CKVPayeeLookUpItem : public CKVNamedItem {
 public:
  CKVPayeeLookUpItem() = default;
  // A new rule with both names and a new identifier.
  CKVPayeeLookUpItem(const char* downloadedName, const char* payeeName);

  int Serialize(CKVArchive& archive) override;

  // A statement learns its payees by the thousand: the rules come from a
  // pool of their own, side by side in the order made.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept;
  static void operator delete(void* memory);
  static void operator delete(void* memory, const std::nothrow_t& tag) noexcept;

  // The downloaded name is the item's name (GetName).
  const char* GetPayeeName() const { return m_payeeName; }

 private:
  char m_payeeName[kNameSize] = {};
};
