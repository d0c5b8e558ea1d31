#include "CTransactionTypeItem.h"

#include "CKVArchive.h"

CTransactionTypeItem::CTransactionTypeItem(const char* name, const ItemUid& uid) {
  SetName(name);
  SetUid(uid);
}

namespace {

// Only the direction bit set, if anything: a type made by the user that has
// no identifier of its own yet.
bool IsUnassigned(const ItemUid& uid) {
  ItemUid bare = uid;
  SetDebitTypeUid(bare, false);
  return ItemUid::IsZero(bare);
}

// A generated identifier whose flag bits say credit and not numbered, and
// which cannot be taken for a built-in one (six leading zero bytes).
ItemUid NewUserTypeUid() {
  ItemUid uid;
  do {
    ItemUid::Generate(uid);
    uid.bytes[6] &= static_cast<std::uint8_t>(~(kDebitTypeBit | kNumberedTypeBit));
  } while (uid.bytes[0] == 0 && uid.bytes[1] == 0 && uid.bytes[2] == 0 && uid.bytes[3] == 0 &&
           uid.bytes[4] == 0 && uid.bytes[5] == 0);
  return uid;
}

}  // namespace

void CTransactionTypeItem::SetDebit(bool debit) {
  if (IsUnassigned(GetUid())) SetUid(NewUserTypeUid());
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
