// A list of transactions. It never deletes the transactions it holds: one
// transaction can stand in several lists at once (register, find results,
// a reconcile list); the account owns them.
#pragma once

#include "CKVItemList.h"
#include "CTransaction.h"

class CKVTxnList : public CKVItemList {
 public:
  explicit CKVTxnList(bool unused = false);

  int Serialize(CKVArchive& archive) override;

  CTransaction* GetTransactionAt(int index) const { return static_cast<CTransaction*>(GetAt(index)); }
};
