#include "CTransactionTypeItem.h"

#include "CKVArchive.h"

CTransactionTypeItem::CTransactionTypeItem(const char* name, const ItemUid& uid) {
  SetName(name);
  SetUid(uid);
}

void CTransactionTypeItem::SetDebit(bool debit) {
  SetDebitTypeUid(MutableUid(), debit);
  SetModified();
}

int CTransactionTypeItem::Serialize(CKVArchive& archive) {
  std::uint32_t closing = 0;
  std::uint8_t closingByte = 0;
  if (CKVItem::Serialize(archive) != 0 || SerializeIdAndName(archive) != 0 ||
      archive.SerializeDword(closing) != 0)
    return 1;
  return archive.SerializeByte(closingByte);
}
