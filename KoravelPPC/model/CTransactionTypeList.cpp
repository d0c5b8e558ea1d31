/*
 * Fills the list of transaction types with seven built-in ones, saves and loads it, and translates
 * between a type's name and its identifier. Names come from the string table, while identifiers
 * are fixed in kDefaults.
 */
#include "CTransactionTypeList.h"

#include "CKVArchive.h"
#include "KVStrings.h"

namespace {

struct DefaultType {
  unsigned stringId;
  std::uint8_t byte6;
  std::uint8_t byte7;
};

constexpr DefaultType kDefaults[] = {{10235, 0xC0, 0x01}, {10236, 0x80, 0x02}, {10238, 0x00, 0x03},
                                     {10240, 0x80, 0x04}, {10242, 0x00, 0x05}, {10244, 0x80, 0x06},
                                     {10246, 0x80, 0x07}};

}  // namespace

CTransactionTypeList::CTransactionTypeList() {
  SetTypeName("CTransactionType");
  SetHeaderWords(0xFFFF, 0);
}

int CTransactionTypeList::CreateDefaults() {
  for (const DefaultType& row : kDefaults) {
    // The two bytes join into one number, 0xC0 and 0x01 giving 0xC001; the high byte carries the
    // debit and numbered bits.
    const ItemUid uid = DefaultItemUid(static_cast<std::uint16_t>((row.byte6 << 8) | row.byte7));
    Add(new CTransactionTypeItem(LoadNarrowString(row.stringId).c_str(), uid));
  }
  return 0;
}

int CTransactionTypeList::Serialize(CKVArchive& archive) {
  return SerializeItems(archive, [] { return new CTransactionTypeItem(); });
}

int CTransactionTypeList::FindIdByName(const char* name, ItemUid* out) const {
  const CKVNamedItem* item = FindByName(name);
  // When nothing is found, out is left untouched.
  if (item == nullptr) return 0;
  item->GetId(out);
  return 1;
}

const char* CTransactionTypeList::GetNameById(const ItemUid& uid) const {
  const CKVNamedItem* item = FindByUid(uid);
  return item != nullptr ? item->GetName() : "";
}
