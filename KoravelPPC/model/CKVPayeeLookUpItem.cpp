#include "CKVPayeeLookUpItem.h"

#include "CKVArchive.h"
#include "KVText.h"

CKVPayeeLookUpItem::CKVPayeeLookUpItem(const char* downloadedName, const char* payeeName) {
  SetName(downloadedName != nullptr ? downloadedName : "");
  CopyToField(m_payeeName, kNameSize, payeeName);
  ItemUid::Generate(MutableUid());
  SetModified();
}

int CKVPayeeLookUpItem::Serialize(CKVArchive& archive) {
  std::uint32_t closing = 0;
  if (CKVItem::Serialize(archive) != 0 || SerializeIdAndName(archive) != 0 ||
      archive.SerializeBytes(m_payeeName, kNameSize) != 0)
    return 1;
  TerminateField(m_payeeName, kNameSize);
  return archive.SerializeDword(closing);
}
