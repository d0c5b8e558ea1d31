/*
 * Keeps one register transaction in memory and moves it to and from the archive. Setters store a
 * value in m_record and then call Touch, so the modified and changed flags follow each edit.
 * Saving encodes the head, the counted texts, the split lines and a closing word into one buffer;
 * loading takes the same pieces back in the same order, so both sides have to change together. A
 * load that fails empties the record. Loaded and downloaded objects come from one shared pool, the
 * others from the heap, and the class's delete serves both.
 */
#include "CTransaction.h"

#include <algorithm>
#include <cstring>

#include "Amounts.h"
#include "CKVArchive.h"
#include "DateUtils.h"
#include "KVText.h"
#include "LittleEndian.h"
#include "RecordPool.h"

namespace {

// The length byte can hold no more, so a longer text is cut: 300 characters are written as 255.
constexpr std::size_t kMaxCountedText = 255;

// A text written as a length byte and that many bytes.
// A counted text at `to`; the end of what it put.
unsigned char* PutCountedText(unsigned char* to, const char* text, std::size_t length) {
  length = std::min(length, kMaxCountedText);
  *to = static_cast<unsigned char>(length);
  // An empty text puts just its zero length byte, and memcpy is not handed a pointer that may be
  // null.
  if (length > 0) std::memcpy(to + 1, text, length);
  return to + 1 + length;
}

// Reads a counted text whole, zero bytes included.
int ReadCountedText(CKVArchive& archive, std::string& text) {
  const unsigned char* length = nullptr;
  const unsigned char* bytes = nullptr;
  // The second Take needs the length byte that the first one delivers. If either runs short, the
  // text keeps its old value.
  if (!archive.Take(1, length) || !archive.Take(*length, bytes)) return 1;
  text.assign(reinterpret_cast<const char*>(bytes), *length);
  return 0;
}

// Reads a counted text into a field: kept up to its first zero byte and
// at most size - 1 characters (the rest skipped), then a zero byte.
int ReadCountedField(CKVArchive& archive, char* field, std::size_t size) {
  const unsigned char* length = nullptr;
  const unsigned char* bytes = nullptr;
  if (!archive.Take(1, length) || !archive.Take(*length, bytes)) return 1;
  // One place is kept for the ending zero: a stored length of 40 read into a field of 33 keeps 32
  // characters. All 40 bytes have been taken by then, so the archive stands at the next item.
  std::size_t kept = std::min<std::size_t>(*length, size - 1);
  if (const void* zero = std::memchr(bytes, 0, kept)) kept = static_cast<const unsigned char*>(zero) - bytes;
  std::memcpy(field, bytes, kept);
  field[kept] = '\0';
  return 0;
}

// The same into a field kept apart, made only for a text that is not empty.
template <std::size_t Size>
int ReadCountedField(CKVArchive& archive, OutOfLineText<Size>& field) {
  const unsigned char* length = nullptr;
  // A peek leaves the length byte unread, so the general reader below can still take it when the
  // text is not empty.
  if (archive.Peek(1, length) && *length == 0) {
    field.Clear();
    return archive.Take(1, length) ? 0 : 1;
  }
  return ReadCountedField(archive, field.Writable(), Size);
}

// Category, class, amount and counterpart of a split line.
constexpr std::size_t kLineValuesSize = 32;
// The ten lines of a transaction that is not split are all zero bytes.
constexpr std::size_t kBlankLinesSize = CSplitArray::kLineCount * (kLineValuesSize + 1);
// Ten lines of 33 bytes make 330: 32 bytes of values and the zero length byte of an empty memo in
// each.
const unsigned char kBlankLines[kBlankLinesSize] = {};
// A saved record at its longest: head, three texts, ten lines with their
// memos, the closing word.
constexpr std::size_t kLargestSavedRecord = CTransaction::kHeadSize + 3 * (1 + kMaxCountedText) +
                                            CSplitArray::kLineCount * (kLineValuesSize + 1 + kMaxCountedText) + 4;

// Takes the lines when every one is blank; otherwise leaves them unread.
bool TakeBlankLines(CKVArchive& archive) {
  const unsigned char* lines = nullptr;
  // Peeking keeps the position, so when a byte is not zero, or fewer than 330 are left, the caller
  // can read line by line from the same place.
  if (!archive.Peek(kBlankLinesSize, lines) || std::memcmp(lines, kBlankLines, kBlankLinesSize) != 0) return false;
  return archive.Take(kBlankLinesSize, lines);
}

// Consumes the closing word without looking at its value; false when fewer than four bytes are
// left.
bool TakeClosing(CKVArchive& archive) {
  const unsigned char* closing = nullptr;
  return archive.Take(4, closing);
}

// Identifiers are copied byte for byte in stored order, unlike the numbers, which go through the
// little-endian helpers.
void DecodeUid(const unsigned char* from, ItemUid& uid) {
  std::memcpy(uid.bytes, from, sizeof uid.bytes);
}

void EncodeUid(unsigned char* to, const ItemUid& uid) {
  std::memcpy(to, uid.bytes, sizeof uid.bytes);
}

}  // namespace

CTransaction::CTransaction() {
  // A new Record has index 0, which would name the first split line; 255 says that there is none.
  m_record.splitIndex = kNoSplitIndex;
  ItemUid::Generate(m_record.id);
  Touch();
}

void CTransaction::Record::ClearTexts() {
  // The payee and memo arrays have no initialisers in Record, so this call is what makes them zero
  // to their last byte.
  std::memset(payee, 0, sizeof payee);
  std::memset(memo, 0, sizeof memo);
  fitId.Clear();
}

// Slots are sized for a plain CTransaction, so an object of a derived class with more fields must
// not be placed in one.
RecordPool& CTransaction::LoadPool() {
  // Never destroyed: transactions held by statics may go after it would.
  static RecordPool* pool = new RecordPool(sizeof(CTransaction));
  return *pool;
}

CTransaction* CTransaction::CreateForLoad() {
  // A load writes record after record into fresh slots: the lines of one a
  // few slots on are asked for now, so writing them does not wait.
  constexpr std::size_t kSlotsAhead = 8;
  RecordPool& pool = LoadPool();
  // The global placement form is spelled out because the class's own operator new hides it. Until
  // the load writes them, the payee and memo hold no usable text and the split index is 0, not
  // kNoSplitIndex.
  auto* transaction = ::new (pool.Allocate()) CTransaction(Record::TextsUnset{});
  if (const void* ahead = pool.SlotAhead(kSlotsAhead)) transaction->PrefetchLoadedFields(ahead);
  return transaction;
}

CTransaction* CTransaction::CreateInPool() {
  return ::new (LoadPool().Allocate()) CTransaction();
}

void CTransaction::ReservePool(std::size_t count) {
  LoadPool().Reserve(count);
  OutOfLineText<kFitIdSize>::ReserveShort(count);
}

void CTransaction::PrefetchLoadedFields(const void* slot) const {
  // The slot ahead holds no object yet, so its field addresses are worked out by shifting this
  // object's own by the distance between the two. Unsigned arithmetic wraps, so a slot at a lower
  // address works as well.
  const auto distance = reinterpret_cast<std::uintptr_t>(slot) - reinterpret_cast<std::uintptr_t>(this);
  const auto prefetch = [distance](const void* field) {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(field) + distance), 1);
  };
  prefetch(this);
  prefetch(&m_record.category);
  prefetch(&m_record.payeeLookup);
  prefetch(&m_record.memo);
}

void* CTransaction::operator new(std::size_t size) {
  return ::operator new(size);
}

void* CTransaction::operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}

void CTransaction::operator delete(void* memory) {
  // Objects from the pool and from the heap both end here with nothing but their address, so
  // memory from the pool must not reach the global delete by another way.
  LoadPool().FreeOrDelete(memory);
}

// The language calls this form when a constructor throws inside a nothrow new.
void CTransaction::operator delete(void* memory, const std::nothrow_t&) noexcept {
  operator delete(memory);
}

// The other fields come along from the source, transfer link and FITID included. The identifier is
// generated after the copy, or the source's would stand.
CTransaction::CTransaction(const Record& source, std::uint32_t date) : m_record(source) {
  ItemUid::Generate(m_record.id);
  m_record.date = CombineDateWithNowTime(date);
  Touch();
}

// Differs from the constructor above in storing the date untouched, its time of day included.
CTransaction::CTransaction(const Record& source, std::uint32_t date, DatedAsGiven) : m_record(source) {
  ItemUid::Generate(m_record.id);
  m_record.date = date;
  Touch();
}

void CTransaction::ClearRecord() {
  m_record = Record{};
}

// Takes over the identifier too, so both objects then carry the same one. A null source or the
// object itself changes nothing and counts no edit.
void CTransaction::CopyFrom(const CTransaction* other) {
  if (other == nullptr || other == this) return;
  m_record = other->m_record;
  CountEdit();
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
  // The status sits in bits 6 and 7. The mask 0x3E keeps bits 1 to 5 and drops the reconcile mark
  // in bit 0: flags of 0x41 (cleared, marked) set to kReconciled become 0x80.
  m_record.statusFlags = static_cast<std::uint8_t>((m_record.statusFlags & 0x3E) | ((status & 0x03) << 6));
  Touch();
}

void CTransaction::SetReconcileMark(bool mark) {
  // Changes bit 0 alone, so the status stays. A mark that is to last must be set after SetStatus,
  // which clears it.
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
  // Filters 1 to 4 go by status; 5 and 6 part the waiting downloads by whether they have a FITID.
  // An unknown number matches nothing.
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
  // Null and empty text both mean no FITID, which is what filters 5 and 6 tell apart.
  if (fitId == nullptr || *fitId == '\0') {
    m_record.fitId.Clear();
  } else {
    m_record.fitId.Assign(fitId);
  }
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

std::int64_t CTransaction::GetSignedAmount() const {
  // The type decides the direction: a stored 2500 comes back as -2500 for a debit type and as 2500
  // for the rest.
  return IsDebitType() ? SubtractAmounts(0, m_record.amount) : m_record.amount;
}

std::int64_t CTransaction::GetSplitSignedAmount(int line) const {
  const std::int64_t amount = m_record.splits[line].amount;
  return IsDebitType() ? SubtractAmounts(0, amount) : amount;
}

void CTransaction::SetSplitTransferLink(int line, const ItemUid& id) {
  // Clearing a link of a transaction without lines leaves it without them.
  if (!(m_record.splits.Line(line).counterpart == id)) m_record.splits[line].counterpart = id;
  Touch();
}

// Written in one piece, the mirror of DecodeHead.
std::size_t CTransaction::EncodeHead(unsigned char* head) const {
  const Record& r = m_record;
  // The offsets follow the file, not the order of Record's members. The last identifier starts at
  // 76 and ends at 84, which is kHeadSize.
  EncodeUid(head, r.id);
  le::Put32(head + 8, r.date);
  le::PutInt64(head + 12, r.amount);
  le::Put32(head + 20, r.checkNumber);
  EncodeUid(head + 24, r.category);
  EncodeUid(head + 32, r.classId);
  EncodeUid(head + 40, r.transferLink);
  EncodeUid(head + 48, r.type);
  le::PutInt64(head + 56, r.downloadedAmount);
  head[64] = r.statusFlags;
  head[65] = r.splitIndex;
  head[66] = r.currencyId;
  head[67] = r.origin;
  EncodeUid(head + 68, r.matched);
  EncodeUid(head + 76, r.payeeLookup);
  return kHeadSize;
}

int CTransaction::SerializeHead(CKVArchive& archive) {
  unsigned char head[kHeadSize];
  EncodeHead(head);
  return archive.Write(head, kHeadSize);
}

std::size_t CTransaction::EncodeTexts(unsigned char* to) const {
  unsigned char* at = to;
  // FieldLength stops at the ending zero, so the unset bytes behind a loaded payee or memo do not
  // reach the file.
  at = PutCountedText(at, m_record.payee, FieldLength(m_record.payee, kPayeeSize));
  at = PutCountedText(at, m_record.memo, FieldLength(m_record.memo, kMemoSize));
  at = PutCountedText(at, m_record.fitId.Bytes(), FieldLength(m_record.fitId.Bytes(), kFitIdSize));
  if (!m_record.splits.HasLines()) {
    // Four zero fields and an empty memo a line.
    std::memset(at, 0, kBlankLinesSize);
    return static_cast<std::size_t>(at - to) + kBlankLinesSize;
  }
  for (int i = 0; i < CSplitArray::kLineCount; ++i) {
    const CSplitLine line = m_record.splits.Line(i);
    EncodeUid(at, line.category);
    EncodeUid(at + 8, line.classId);
    le::PutInt64(at + 16, line.amount);
    EncodeUid(at + 24, line.counterpart);
    // The memo follows the 32 bytes of values, and its end is where the next line starts: a memo
    // of 5 bytes puts that 32 + 1 + 5 = 38 bytes further on.
    at = PutCountedText(at + kLineValuesSize, line.memo.c_str(), line.memo.size());
  }
  return static_cast<std::size_t>(at - to);
}

void CTransaction::DecodeHead(const unsigned char* head) {
  Record& r = m_record;
  DecodeUid(head, r.id);
  r.date = le::Get32(head + 8);
  r.amount = le::GetInt64(head + 12);
  r.checkNumber = le::Get32(head + 20);
  DecodeUid(head + 24, r.category);
  DecodeUid(head + 32, r.classId);
  DecodeUid(head + 40, r.transferLink);
  DecodeUid(head + 48, r.type);
  r.downloadedAmount = le::GetInt64(head + 56);
  r.statusFlags = head[64];
  r.splitIndex = head[65];
  r.currencyId = head[66];
  r.origin = head[67];
  DecodeUid(head + 68, r.matched);
  DecodeUid(head + 76, r.payeeLookup);
}

// Decodes the record straight out of the archive's image; every field is
// set, each text up to its ending zero (the bytes after it are not: see
// Record).
int CTransaction::LoadRecord(CKVArchive& archive) {
  Record& r = m_record;
  const unsigned char* head = nullptr;
  if (!archive.Take(kHeadSize, head)) return 1;
  DecodeHead(head);
  r.spare1 = r.spare2 = 0;
  if (ReadCountedField(archive, r.payee, kPayeeSize) != 0 || ReadCountedField(archive, r.memo, kMemoSize) != 0 ||
      ReadCountedField(archive, r.fitId) != 0)
    return 1;
  // Blank lines are skipped in one step and leave r.splits as it was; just the closing word is
  // then left to take.
  if (TakeBlankLines(archive)) return TakeClosing(archive) && HasFieldsInRange() ? 0 : 1;
  for (int i = 0; i < CSplitArray::kLineCount; ++i) {
    CSplitLine line;
    const unsigned char* values = nullptr;
    if (!archive.Take(kLineValuesSize, values)) return 1;
    DecodeUid(values, line.category);
    DecodeUid(values + 8, line.classId);
    line.amount = le::GetInt64(values + 16);
    DecodeUid(values + 24, line.counterpart);
    if (ReadCountedText(archive, line.memo) != 0) return 1;
    // Stored after the memo has been read, so a line that is cut short is not assigned.
    r.splits.Assign(i, std::move(line));
  }
  // The range check comes last because it needs the head and the lines in place.
  return TakeClosing(archive) && HasFieldsInRange() ? 0 : 1;
}

bool CTransaction::HasFieldsInRange() const {
  const Record& r = m_record;
  // Accepts 0 to 9 and 255; 10 to 254 name no line and are refused.
  if (r.splitIndex >= CSplitArray::kLineCount && r.splitIndex != kNoSplitIndex) return false;
  if (r.origin > kAccepted) return false;
  if (!IsAmountInRange(r.amount) || !IsAmountInRange(r.downloadedAmount)) return false;
  if (!r.splits.HasLines()) return true;
  for (int i = 0; i < CSplitArray::kLineCount; ++i)
    if (!IsAmountInRange(r.splits[i].amount)) return false;
  return true;
}

int CTransaction::Serialize(CKVArchive& archive) {
  if (archive.IsLoading()) {
    // The base class's part comes first in the archive, on loading as on saving. A failure midway
    // leaves some fields already overwritten, so the record is emptied before 1 is returned.
    if (CKVItem::Serialize(archive) == 0 && LoadRecord(archive) == 0) return 0;
    ClearRecord();
    return 1;
  }
  if (CKVItem::Serialize(archive) != 0) return 1;
  // The record in one piece: head, texts and the closing zero word.
  unsigned char record[kLargestSavedRecord];
  std::size_t size = EncodeHead(record);
  size += EncodeTexts(record + size);
  std::memset(record + size, 0, 4);
  return archive.Write(record, size + 4);
}
