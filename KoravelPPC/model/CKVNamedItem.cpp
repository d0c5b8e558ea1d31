/*
 * Holds the key side of a named record: names are cut to a fixed field, changes that matter to a
 * look-up index are counted, and the fields are streamed as raw bytes.
 */
#include "CKVNamedItem.h"

#include "CKVArchive.h"
#include "KVText.h"
#include "platform/kernel.h"

ItemUid* CKVNamedItem::GetId(ItemUid* out) const {
  if (out != nullptr) *out = m_uid;
  return out;
}

int CKVNamedItem::SetName(const char* name) {
  if (name == nullptr) return 1;
  char stored[kNameSize];
  // Cutting first means a difference beyond character 32 is not counted as a rename.
  CopyToField(stored, kNameSize, name);
  // Only an indexed item's renames are counted.
  if (m_indexed && platform::CompareNoCase1252(stored, m_name) != 0) KeyChanging();
  CopyToField(m_name, kNameSize, stored);
  SetModified();
  return 0;
}

std::string CKVNamedItem::StoredName(const char* name) {
  if (name == nullptr) return std::string();
  return std::string(name, FieldLength(name, kNameSize - 1));
}

int CKVNamedItem::SerializeIdAndName(CKVArchive& archive) {
  if (archive.SerializeUid(m_uid) != 0 || archive.SerializeBytes(m_name, kNameSize) != 0) return 1;
  // A loaded field may fill all 33 bytes without a terminator.
  TerminateField(m_name, kNameSize);
  return 0;
}
