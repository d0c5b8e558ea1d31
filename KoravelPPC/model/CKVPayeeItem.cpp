/*
 * Copies the values of a transaction into a payee and from there into another transaction or a
 * scheduled item. Memorize fills the fields, and the two Apply methods hand them on, with the
 * split lines passing through FillLines. Serialize makes the same calls for loading and saving, so
 * their order is the file layout.
 */
#include "CKVPayeeItem.h"

#include "CKVArchive.h"
#include "CScheduledItem.h"
#include "CSplitArray.h"
#include "CTransaction.h"
#include "KVText.h"

CKVPayeeItem::CKVPayeeItem(const char* name) {
  SetName(name);
}

void CKVPayeeItem::SetBudget(std::int64_t amount) {
  m_budget = amount;
  SetModified();
}

int CKVPayeeItem::Memorize(const CTransaction& transaction) {
  SetName(transaction.GetName());
  m_amount = transaction.GetAmount();
  m_type = transaction.GetTypeId();
  m_category = transaction.GetCategoryId();
  m_classId = transaction.GetClassId();
  CopyToField(m_memo, kMemoSize, transaction.GetMemo());
  // Line has no memo, so the memos of the split lines are left behind here.
  for (int i = 0; i < kLineCount; ++i) {
    m_lines[i].category = transaction.GetSplitCategoryId(i);
    m_lines[i].classId = transaction.GetSplitClassId(i);
    m_lines[i].amount = transaction.GetSplitAmount(i);
  }
  SetModified();
  return 0;
}

void CKVPayeeItem::FillLines(CSplitArray& lines) const {
  for (int i = 0; i < kLineCount; ++i) {
    lines[i].category = m_lines[i].category;
    lines[i].classId = m_lines[i].classId;
    lines[i].amount = m_lines[i].amount;
  }
}

int CKVPayeeItem::ApplyToTransaction(CTransaction* transaction) const {
  // No target is not an error: nothing is done and 0 is returned.
  if (transaction == nullptr) return 0;
  transaction->SetAmount(m_amount);
  transaction->SetTypeId(m_type);
  transaction->SetCategoryId(m_category);
  transaction->SetClassId(m_classId);
  transaction->SetMemo(m_memo);
  CSplitArray lines;
  FillLines(lines);
  transaction->SetSplits(lines);
  return 0;
}

int CKVPayeeItem::ApplyToScheduledItem(CScheduledItem* item) const {
  if (item == nullptr) return 0;
  // The next date and the frequency are not touched, so the item keeps its schedule.
  item->SetAmount(m_amount);
  item->SetTypeId(m_type);
  item->SetCategoryId(m_category);
  item->SetClassId(m_classId);
  item->SetMemo(m_memo);
  CSplitArray lines;
  FillLines(lines);
  item->SetSplits(lines);
  return 0;
}

int CKVPayeeItem::Serialize(CKVArchive& archive) {
  std::uint32_t closing = 0;
  int failed = CKVItem::Serialize(archive);
  // From here to the closing dword the record takes 484 bytes: 244 for the single fields and 240
  // for ten lines of 24. A failed call does not stop the later ones; it only makes the result 1.
  failed |= SerializeIdAndName(archive);
  failed |= archive.SerializeByte(m_reserved1);
  failed |= archive.SerializeInt64(m_amount);
  failed |= archive.SerializeUid(m_type);
  failed |= archive.SerializeUid(m_category);
  failed |= archive.SerializeUid(m_classId);
  failed |= archive.SerializeInt64(m_budget);
  failed |= archive.SerializeBytes(m_memo, kMemoSize);
  failed |= archive.SerializeByte(m_reserved2);
  for (Line& line : m_lines) {
    failed |= archive.SerializeUid(line.category);
    failed |= archive.SerializeUid(line.classId);
    failed |= archive.SerializeInt64(line.amount);
  }
  // Saved as zero; a loaded value is dropped.
  failed |= archive.SerializeDword(closing);
  TerminateField(m_memo, kMemoSize);
  return failed != 0 ? 1 : 0;
}
