// The payee list of the data set ("PayeesList.lst").
#pragma once

#include <cstdint>

#include "CKVNamedList.h"
#include "CKVPayeeItem.h"

class CKVPayeeList : public CKVNamedList {
 public:
  CKVPayeeList();

  int Serialize(CKVArchive& archive) override;

  CKVPayeeItem* FindByName(const char* name) const {
    return static_cast<CKVPayeeItem*>(CKVNamedList::FindByName(name));
  }
  CKVPayeeItem* GetPayeeAt(int index) const { return static_cast<CKVPayeeItem*>(GetAt(index)); }
  std::int64_t GetBudgetAmount(const char* name) const;
  // Adds a payee of that name (sorted) when there is none, then sets its budget.
  int SetBudgetAmount(const char* name, std::int64_t amount);
};
