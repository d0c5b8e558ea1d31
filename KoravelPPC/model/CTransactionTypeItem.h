// A transaction type; bits of its identifier tell whether money leaves the
// account (debit) and whether the type is numbered.
#pragma once

#include "CKVNamedItem.h"

class CTransactionTypeItem : public CKVNamedItem {
 public:
  static constexpr int kDebit = 3;
  static constexpr int kCredit = 4;

  CTransactionTypeItem() = default;
  // A built-in type with its fixed identifier.
  CTransactionTypeItem(const char* name, const ItemUid& uid);

  int Serialize(CKVArchive& archive) override;

  int GetKind() const { return IsDebitTypeUid(GetUid()) ? kDebit : kCredit; }
  // Sets or clears the debit bit of the type's own identifier. A new type
  // (no identifier yet) first gets a generated one, so that no two types
  // made by the user share an identifier.
  void SetDebit(bool debit);
};
