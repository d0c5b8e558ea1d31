// The transaction types of the data set ("TransTypes.lst").
#pragma once

#include "CKVNamedList.h"
#include "CTransactionTypeItem.h"

class CTransactionTypeList : public CKVNamedList {
 public:
  CTransactionTypeList();

  int CreateDefaults() override;
  int Serialize(CKVArchive& archive) override;

  // 1 and the identifier of the first live type of that name; 0 when none.
  int FindIdByName(const char* name, ItemUid* out) const;
  // The name of the type; an empty text when none.
  const char* GetNameById(const ItemUid& uid) const;
  CTransactionTypeItem* GetTypeAt(int index) const {
    return static_cast<CTransactionTypeItem*>(GetAt(index));
  }
};
