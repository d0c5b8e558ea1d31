// A payee look-up rule: the payee text a bank sends and the payee name the
// user chose for it.
#pragma once

#include "CKVNamedItem.h"

class CKVPayeeLookUpItem : public CKVNamedItem {
 public:
  CKVPayeeLookUpItem() = default;
  // A new rule with both names and a new identifier.
  CKVPayeeLookUpItem(const char* downloadedName, const char* payeeName);

  int Serialize(CKVArchive& archive) override;

  // The downloaded name is the item's name (GetName).
  const char* GetPayeeName() const { return m_payeeName; }

 private:
  char m_payeeName[kNameSize] = {};
};
