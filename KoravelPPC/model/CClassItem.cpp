/*
 * Creates class items, with a generated or a given identifier, and passes their fields through an
 * archive.
 */
#include "CClassItem.h"

#include "CKVArchive.h"

CClassItem::CClassItem(const char* name) {
  SetName(name);
  ItemUid::Generate(MutableUid());
  SetModified();
}

CClassItem::CClassItem(const char* name, const ItemUid& uid) {
  SetName(name);
  SetUid(uid);
}

void CClassItem::SetBudget(std::int64_t amount) {
  m_budget = amount;
  SetModified();
}

int CClassItem::Serialize(CKVArchive& archive) {
  std::uint32_t closing = 0;
  // The order of these calls is the layout of the record, and the first failure ends it with 1.
  if (CKVItem::Serialize(archive) != 0 || SerializeIdAndName(archive) != 0 ||
      archive.SerializeByte(m_reserved) != 0 || archive.SerializeInt64(m_budget) != 0)
    return 1;
  return archive.SerializeDword(closing);
}
