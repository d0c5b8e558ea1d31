// Base of the records that begin with an identifier and a 33-byte name:
// classes, categories, payees, payee look-ups and transaction types.
#pragma once

#include <cstddef>
#include <cstdint>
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

  // Counts the renames (and identifier changes) of items that a list's
  // look-up index holds; the indexes build again when it moved.
  static std::uint64_t GetIndexedRenameCount() { return s_indexedRenames; }
  void MarkIndexed() { m_indexed = true; }

 protected:
  CKVNamedItem() = default;
  void SetUid(const ItemUid& uid) {
    if (!(uid == m_uid)) KeyChanging();
    m_uid = uid;
  }
  ItemUid& MutableUid() {
    KeyChanging();
    return m_uid;
  }
  // The identifier and the whole name field, as the records store them.
  int SerializeIdAndName(CKVArchive& archive);

 private:
  void KeyChanging() {
    if (m_indexed) ++s_indexedRenames;
  }

  static inline std::uint64_t s_indexedRenames = 0;
  ItemUid m_uid = kNoItemUid;
  char m_name[kNameSize] = {};
  // Set once a look-up index holds the item (a copy may carry it along:
  // an index then only builds again for nothing).
  bool m_indexed = false;
};
