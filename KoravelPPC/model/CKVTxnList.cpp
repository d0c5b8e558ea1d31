/*
 * Sets up a list that does not own its transactions, and serializes them.
 */
#include "CKVTxnList.h"

#include "CKVArchive.h"

CKVTxnList::CKVTxnList(bool) {
  SetTypeName("CTransaction");
  ClearOwnsItems();
}

int CKVTxnList::Serialize(CKVArchive& archive) {
  return SerializeItems(archive, [] { return CTransaction::CreateForLoad(); });
}
