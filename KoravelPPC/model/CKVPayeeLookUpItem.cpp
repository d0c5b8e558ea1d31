/*
 * Payee look-up rules are built, archived and allocated here, with memory for each taken from and
 * returned to one shared pool.
 */
#include "CKVPayeeLookUpItem.h"

#include "CKVArchive.h"
#include "KVText.h"
#include "RecordPool.h"

namespace {

RecordPool& Pool() {
  // Never destroyed: rules held by statics may go after it would.
  static RecordPool* pool = new RecordPool(sizeof(CKVPayeeLookUpItem));
  // The pool is made on first use, so rules built during static start-up find it ready.
  return *pool;
}

}  // namespace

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
  // The archive may fill the whole field, and GetPayeeName hands it out as a C string, so it must
  // end in a zero.
  TerminateField(m_payeeName, kNameSize);
  return archive.SerializeDword(closing);
}

void* CKVPayeeLookUpItem::operator new(std::size_t size) { return Pool().AllocateOrNew(size); }

void* CKVPayeeLookUpItem::operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
  return Pool().AllocateOrNew(size, tag);
}

void CKVPayeeLookUpItem::operator delete(void* memory) { Pool().FreeOrDelete(memory); }

void CKVPayeeLookUpItem::operator delete(void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }
