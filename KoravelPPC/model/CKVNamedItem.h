// Base of the records that begin with an identifier and a 33-byte name:
// classes, categories, payees, payee look-ups and transaction types.
#pragma once

#include <cstddef>
#include <string>

#include "CKVItem.h"
#include "ItemUid.h"

class CKVNamedItem : public CKVItem {
 public:
  static constexpr std::size_t kNameSize = 33;

  const char* GetName() const override { return m_name; }
  // Copies the identifier out and returns the out pointer.
  ItemUid* GetId(ItemUid* out) const;
  const ItemUid& GetUid() const { return m_uid; }
  // Copies at most 32 characters and marks the item modified; 1 for null.
  int SetName(const char* name);
  // The name as SetName would store it. Look-ups compare this form, so a
  // text too long for the field finds the item made from it.
  static std::string StoredName(const char* name);

 protected:
  CKVNamedItem() = default;
  void SetUid(const ItemUid& uid) { m_uid = uid; }
  ItemUid& MutableUid() { return m_uid; }
  // The identifier and the whole name field, as the records store them.
  int SerializeIdAndName(CKVArchive& archive);

 private:
  ItemUid m_uid = kNoItemUid;
  char m_name[kNameSize] = {};
};
