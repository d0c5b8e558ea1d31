// The payee look-up rules of the data set ("PayeeLookupList.lst").
#pragma once

#include "CKVNamedList.h"
#include "CKVPayeeLookUpItem.h"

class CKVPayeeLookUpList : public CKVNamedList {
 public:
  CKVPayeeLookUpList();

  int Serialize(CKVArchive& archive) override;

  // A new rule after the live items; none when the file holds no more.
  CKVPayeeLookUpItem* Add(const char* downloadedName, const char* payeeName);
  using CKVItemList::Add;
  // The first live rule whose downloaded name equals the text exactly (the
  // text cut as the name field would cut it).
  CKVPayeeLookUpItem* FindByDownloadedName(const char* text) const;
};
