/*
 * Keeps a repeating transaction in memory and moves it to and from a file record of 2550 bytes.
 * Serialize frames that record: the base item data comes first, then LoadRecord or SaveRecord,
 * then a closing dword. Saving writes the fields one after another, while loading reads the whole
 * record into a buffer and picks the fields out by offset, so a change to one side needs the
 * matching change in the other.
 */
#include "CScheduledItem.h"

#include <algorithm>
#include <cstring>

#include "CKVArchive.h"
#include "KVText.h"

// A new item gets its own id at once and counts as modified. When the item is made for loading,
// LoadRecord replaces that id with the one from the file.
CScheduledItem::CScheduledItem() : CTransaction(BlankRecord{}) {
  ItemUid id;
  ItemUid::Generate(id);
  MutableRecord().id = id;
  SetModified();
}

// The record is copied with its id, so both items then answer to the same id. CopySchedule adds
// the schedule fields and marks the item; copying an item onto itself returns first and leaves it
// unmarked.
void CScheduledItem::CopyFrom(const CScheduledItem& other) {
  if (&other == this) return;
  MutableRecord() = other.GetRecord();
  m_account = other.m_account;
  m_reservedA = other.m_reservedA;
  m_reservedB = other.m_reservedB;
  CopySchedule(other);
}

void CScheduledItem::CopySchedule(const CScheduledItem& other) {
  m_nextDate = other.m_nextDate;
  m_frequency = other.m_frequency;
  m_remainingCount = other.m_remainingCount;
  m_reminderType = other.m_reminderType;
  m_reminderDays = other.m_reminderDays;
  std::memcpy(m_reserved8, other.m_reserved8, sizeof m_reserved8);
  SetModified();
}

void CScheduledItem::SetNextDate(std::uint32_t date) { Modify(m_nextDate, date); }

void CScheduledItem::SetFrequency(std::uint32_t frequency) { Modify(m_frequency, frequency); }

// The cast in Modify keeps the low 16 bits, so 0x10005 is stored as 5.
void CScheduledItem::SetRemainingCount(std::uint32_t count) { Modify(m_remainingCount, count); }

void CScheduledItem::SetReminderType(std::uint32_t type) { Modify(m_reminderType, type); }

void CScheduledItem::SetReminderDays(std::uint32_t days) { Modify(m_reminderDays, days); }

ItemUid* CScheduledItem::GetAccountId(ItemUid* out) const {
  if (out != nullptr) *out = m_account;
  return out;
}

void CScheduledItem::SetAccountId(const ItemUid& account) { Modify(m_account, account); }

void CScheduledItem::SetPayee(const char* payee) {
  CopyToField(MutableRecord().payee, kPayeeSize, payee);
  SetModified();
}

void CScheduledItem::SetTypeId(const ItemUid& id) { Modify(MutableRecord().type, id); }

void CScheduledItem::SetAmount(std::int64_t amount) { Modify(MutableRecord().amount, amount); }

void CScheduledItem::SetCategoryId(const ItemUid& id) { Modify(MutableRecord().category, id); }

void CScheduledItem::SetClassId(const ItemUid& id) { Modify(MutableRecord().classId, id); }

void CScheduledItem::SetMemo(const char* memo) {
  CopyToField(MutableRecord().memo, kMemoSize, memo);
  SetModified();
}

void CScheduledItem::SetSplits(const CSplitArray& lines) { Modify(MutableRecord().splits, lines); }

void CScheduledItem::SetStatus(std::uint8_t status) {
  std::uint8_t& flags = MutableRecord().statusFlags;
  // The status sits in the top two bits and the lower six are kept: flags 0xC5 with status 1
  // become 0x05 | 0x40 = 0x45.
  flags = static_cast<std::uint8_t>((flags & 0x3F) | ((status & 0x03) << 6));
}

int CScheduledItem::SaveRecord(CKVArchive& archive) {
  Record& r = MutableRecord();
  SerializeHead(archive);
  archive.Write(r.payee, kPayeeSize);
  archive.WriteByte(0);
  archive.Write(r.memo, kMemoSize);
  char fitId[kFitIdSize];
  r.fitId.CopyOut(fitId);
  archive.Write(fitId, kFitIdSize);
  archive.WriteByte(0);
  for (int i = 0; i < CSplitArray::kLineCount; ++i) {
    // Line() reads an unwritten line as blank; r.splits[i] would make room for all ten lines just
    // to save an unsplit item.
    CSplitLine line = r.splits.Line(i);
    archive.SerializeUid(line.category);
    archive.SerializeUid(line.classId);
    archive.SerializeInt64(line.amount);
    archive.SerializeUid(line.counterpart);
    // Zeroed first, so that no leftover stack bytes can reach the file behind a short memo.
    char memo[kLineMemoSize] = {};
    CopyToField(memo, kLineMemoSize, line.memo.c_str());
    archive.Write(memo, kLineMemoSize);
  }
  // Fills bytes 2476 to 2515, between the last split line and the account; LoadRecord jumps over
  // them.
  const unsigned char zeros[40] = {};
  archive.Write(zeros, sizeof zeros);
  archive.SerializeUid(m_account);
  archive.SerializeDword(m_nextDate);
  archive.SerializeByte(m_frequency);
  archive.WriteByte(0);
  archive.SerializeWord(m_remainingCount);
  archive.SerializeByte(m_reminderType);
  archive.SerializeByte(m_reminderDays);
  archive.Write(m_reserved8, sizeof m_reserved8);
  archive.SerializeDword(m_reservedA);
  return archive.SerializeDword(m_reservedB);
}

int CScheduledItem::LoadRecord(CKVArchive& archive) {
  unsigned char image[kFileRecordSize];
  // A short read returns before the record is cleared, so the old fields are still in place.
  if (archive.Read(image, sizeof image) != 0) return 1;
  ClearRecord();
  Record& r = MutableRecord();
  const auto text = [&image](std::size_t offset, char* field, std::size_t size) {
    std::memcpy(field, image + offset, size);
    TerminateField(field, size);
  };
  // Builds a number from little-endian bytes by starting at the highest one: 0C 00 gives 12.
  const auto value = [&image](std::size_t offset, int size) {
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | image[offset + i];
    return v;
  };
  // The head keeps the field order of the account file.
  std::size_t offset = 0;
  const auto uid = [&](ItemUid& out) {
    std::memcpy(&out, image + offset, 8);
    offset += 8;
  };
  const auto number = [&](int size) {
    const std::uint64_t v = value(offset, size);
    offset += static_cast<std::size_t>(size);
    return v;
  };
  uid(r.id);
  r.date = static_cast<std::uint32_t>(number(4));
  r.amount = static_cast<std::int64_t>(number(8));
  r.checkNumber = static_cast<std::uint32_t>(number(4));
  uid(r.category);
  uid(r.classId);
  uid(r.transferLink);
  uid(r.type);
  r.downloadedAmount = static_cast<std::int64_t>(number(8));
  r.statusFlags = static_cast<std::uint8_t>(number(1));
  r.splitIndex = static_cast<std::uint8_t>(number(1));
  r.currencyId = static_cast<std::uint8_t>(number(1));
  r.origin = static_cast<std::uint8_t>(number(1));
  uid(r.matched);
  uid(r.payeeLookup);
  text(84, r.payee, kPayeeSize);
  text(118, r.memo, kMemoSize);
  text(279, r.fitId.Writable(), kFitIdSize);
  for (int i = 0; i < CSplitArray::kLineCount; ++i) {
    CSplitLine& line = r.splits[i];
    offset = 536 + static_cast<std::size_t>(i) * 194;
    uid(line.category);
    uid(line.classId);
    line.amount = static_cast<std::int64_t>(number(8));
    uid(line.counterpart);
    char memo[kLineMemoSize];
    text(offset, memo, kLineMemoSize);
    line.memo = memo;
  }
  offset = 2516;
  uid(m_account);
  m_nextDate = static_cast<std::uint32_t>(number(4));
  m_frequency = static_cast<std::uint8_t>(number(1));
  // Skips the zero byte that SaveRecord writes after the frequency.
  offset += 1;
  m_remainingCount = static_cast<std::uint16_t>(number(2));
  m_reminderType = static_cast<std::uint8_t>(number(1));
  m_reminderDays = static_cast<std::uint8_t>(number(1));
  std::memcpy(m_reserved8, image + offset, sizeof m_reserved8);
  offset += sizeof m_reserved8;
  m_reservedA = static_cast<std::uint32_t>(number(4));
  m_reservedB = static_cast<std::uint32_t>(number(4));
  // The range check runs last, on the filled fields; a record that fails it makes the whole load
  // fail.
  return HasFieldsInRange() ? 0 : 1;
}

int CScheduledItem::Serialize(CKVArchive& archive) {
  if (CKVItem::Serialize(archive) != 0) return 1;
  if ((archive.IsLoading() ? LoadRecord(archive) : SaveRecord(archive)) != 0) return 1;
  // Written as 0; on loading it is read to get past it, and its value is not compared.
  std::uint32_t closing = 0;
  return archive.SerializeDword(closing);
}
