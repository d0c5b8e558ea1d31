#include "CTransaction.h"

#include <algorithm>

#include "CKVArchive.h"
#include "DateUtils.h"
#include "KVText.h"

namespace {

constexpr std::size_t kMaxCountedText = 255;

// A text written as a length byte and that many bytes.
int WriteCountedText(CKVArchive& archive, const char* text, std::size_t length) {
  length = std::min(length, kMaxCountedText);
  archive.WriteByte(static_cast<std::uint8_t>(length));
  return archive.Write(text, length);
}

// Reads a counted text; a length larger than the field keeps the first
// field size - 1 characters and skips the rest.
int ReadCountedText(CKVArchive& archive, std::string& text) {
  std::uint8_t length = 0;
  if (archive.SerializeByte(length) != 0) return 1;
  char bytes[kMaxCountedText];
  if (archive.Read(bytes, length) != 0) return 1;
  text.assign(bytes, length);
  return 0;
}

int ReadCountedField(CKVArchive& archive, char* field, std::size_t size) {
  std::string text;
  if (ReadCountedText(archive, text) != 0) return 1;
  std::fill(field, field + size, '\0');
  CopyToField(field, size, text.c_str());
  return 0;
}

}  // namespace

CTransaction::CTransaction() {
  m_record.splitIndex = kNoSplitIndex;
  ItemUid::Generate(m_record.id);
  Touch();
}

CTransaction::CTransaction(const Record& source, std::uint32_t date) : m_record(source) {
  ItemUid::Generate(m_record.id);
  m_record.date = CombineDateWithNowTime(date);
  Touch();
}

void CTransaction::ClearRecord() {
  m_record = Record{};
}

void CTransaction::CopyFrom(const CTransaction* other) {
  if (other == nullptr || other == this) return;
  m_record = other->m_record;
}

void CTransaction::SetId(const ItemUid& id) {
  m_record.id = id;
  Touch();
}

void CTransaction::SetDate(std::uint32_t date) {
  m_record.date = date;
  Touch();
}

void CTransaction::SetAmount(std::int64_t amount) {
  m_record.amount = amount;
  Touch();
}

void CTransaction::SetCheckNumber(std::uint32_t number) {
  m_record.checkNumber = number;
  Touch();
}

void CTransaction::SetCategoryId(const ItemUid& id) {
  m_record.category = id;
  Touch();
}

void CTransaction::SetClassId(const ItemUid& id) {
  m_record.classId = id;
  Touch();
}

void CTransaction::SetTransferLink(const ItemUid& id) {
  m_record.transferLink = id;
  Touch();
}

void CTransaction::SetTypeId(const ItemUid& id) {
  m_record.type = id;
  Touch();
}

void CTransaction::SetDownloadedAmount(std::int64_t amount) {
  m_record.downloadedAmount = amount;
  Touch();
}

void CTransaction::SetStatus(std::uint8_t status) {
  m_record.statusFlags = static_cast<std::uint8_t>((m_record.statusFlags & 0x3E) | ((status & 0x03) << 6));
  Touch();
}

void CTransaction::SetReconcileMark(bool mark) {
  m_record.statusFlags = static_cast<std::uint8_t>(mark ? (m_record.statusFlags | 0x01)
                                                        : (m_record.statusFlags & ~0x01));
  Touch();
}

void CTransaction::SetOrigin(std::uint8_t origin) {
  m_record.origin = origin;
  Touch();
}

bool CTransaction::MatchesFilter(std::uint32_t filter) const {
  const std::uint8_t status = GetStatus();
  switch (filter) {
    case 0: return true;
    case 1: return status == kReconciled;
    case 2: return status == kUncleared || status == kCleared;
    case 3: return status == kCleared || status == kReconciled;
    case 4: return status == kUncleared || status == kVoid;
    case 5: return IsDownloadedWithFitId();
    case 6: return IsDownloadedWithoutFitId();
    default: return false;
  }
}

void CTransaction::SetMatchedId(const ItemUid& id) {
  m_record.matched = id;
  Touch();
}

void CTransaction::SetPayeeLookupId(const ItemUid& id) {
  m_record.payeeLookup = id;
  Touch();
}

void CTransaction::SetCurrencyId(std::uint8_t id) {
  m_record.currencyId = id;
  Touch();
}

void CTransaction::SetPayee(const char* payee) {
  CopyToField(m_record.payee, kPayeeSize, payee);
  Touch();
}

void CTransaction::SetMemo(const char* memo) {
  CopyToField(m_record.memo, kMemoSize, memo);
  Touch();
}

void CTransaction::SetFitId(const char* fitId) {
  CopyToField(m_record.fitId, kFitIdSize, fitId);
  Touch();
}

void CTransaction::SetSplitIndex(std::uint8_t index) {
  m_record.splitIndex = index;
  Touch();
}

void CTransaction::GetSplits(CSplitArray& lines) const {
  lines = m_record.splits;
}

void CTransaction::SetSplits(const CSplitArray& lines) {
  m_record.splits = lines;
  Touch();
}

std::int64_t CTransaction::GetSplitSignedAmount(int line) const {
  const std::int64_t amount = m_record.splits[line].amount;
  return IsDebitType() ? -amount : amount;
}

void CTransaction::SetSplitTransferLink(int line, const ItemUid& id) {
  m_record.splits[line].counterpart = id;
  Touch();
}

int CTransaction::SerializeHead(CKVArchive& archive) {
  Record& r = m_record;
  int failed = archive.SerializeUid(r.id);
  failed |= archive.SerializeDword(r.date);
  failed |= archive.SerializeInt64(r.amount);
  failed |= archive.SerializeDword(r.checkNumber);
  failed |= archive.SerializeUid(r.category);
  failed |= archive.SerializeUid(r.classId);
  failed |= archive.SerializeUid(r.transferLink);
  failed |= archive.SerializeUid(r.type);
  failed |= archive.SerializeInt64(r.downloadedAmount);
  failed |= archive.SerializeByte(r.statusFlags);
  failed |= archive.SerializeByte(r.splitIndex);
  failed |= archive.SerializeByte(r.currencyId);
  failed |= archive.SerializeByte(r.origin);
  failed |= archive.SerializeUid(r.matched);
  failed |= archive.SerializeUid(r.payeeLookup);
  return failed != 0 ? 1 : 0;
}

int CTransaction::SaveTexts(CKVArchive& archive) {
  WriteCountedText(archive, m_record.payee, FieldLength(m_record.payee, kPayeeSize));
  WriteCountedText(archive, m_record.memo, FieldLength(m_record.memo, kMemoSize));
  WriteCountedText(archive, m_record.fitId, FieldLength(m_record.fitId, kFitIdSize));
  for (int i = 0; i < CSplitArray::kLineCount; ++i) {
    CSplitLine& line = m_record.splits[i];
    archive.SerializeUid(line.category);
    archive.SerializeUid(line.classId);
    archive.SerializeInt64(line.amount);
    archive.SerializeUid(line.counterpart);
    WriteCountedText(archive, line.memo.c_str(), line.memo.size());
  }
  return 0;
}

int CTransaction::LoadTexts(CKVArchive& archive) {
  if (ReadCountedField(archive, m_record.payee, kPayeeSize) != 0 ||
      ReadCountedField(archive, m_record.memo, kMemoSize) != 0 ||
      ReadCountedField(archive, m_record.fitId, kFitIdSize) != 0)
    return 1;
  for (int i = 0; i < CSplitArray::kLineCount; ++i) {
    CSplitLine& line = m_record.splits[i];
    if (archive.SerializeUid(line.category) != 0 || archive.SerializeUid(line.classId) != 0 ||
        archive.SerializeInt64(line.amount) != 0 || archive.SerializeUid(line.counterpart) != 0 ||
        ReadCountedText(archive, line.memo) != 0)
      return 1;
  }
  return 0;
}

int CTransaction::Serialize(CKVArchive& archive) {
  if (archive.IsLoading()) ClearRecord();
  if (CKVItem::Serialize(archive) != 0 || SerializeHead(archive) != 0) return 1;
  if (archive.IsLoading()) {
    if (LoadTexts(archive) != 0) return 1;
  } else {
    SaveTexts(archive);
  }
  std::uint32_t closing = 0;
  return archive.SerializeDword(closing);
}
