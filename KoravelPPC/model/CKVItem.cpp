/*
 * Moves the record id, then the flag byte, through an archive.
 */
#include "CKVItem.h"

#include "CKVArchive.h"

int CKVItem::Serialize(CKVArchive& archive) {
  if (archive.SerializeDword(m_recordId) != 0) return 1;
  return archive.SerializeByte(m_flags);
}
