// A transaction that repeats: its template record plus the account it is
// posted to, the next due date, the frequency, the occurrences left and the
// reminder choice.
#pragma once

#include <cstdint>

#include "CTransaction.h"

class CScheduledItem : public CTransaction {
 public:
  static constexpr std::uint32_t kFinished = 0xFFFFFFFF;
  static constexpr std::uint16_t kNoLimit = 65535;
  static constexpr std::size_t kFileRecordSize = 2550;
  static constexpr std::size_t kLineMemoSize = 162;

  CScheduledItem();

  // Scheduled items are shown by their payee (CTransaction::GetName).
  const char* GetName() const override { return ""; }
  int Serialize(CKVArchive& archive) override;

  void CopyFrom(const CScheduledItem& other);
  void CopySchedule(const CScheduledItem& other);

  std::uint32_t GetNextDate() const { return m_nextDate; }
  void SetNextDate(std::uint32_t date);
  std::uint8_t GetFrequency() const { return m_frequency; }
  void SetFrequency(std::uint32_t frequency);
  std::uint16_t GetRemainingCount() const { return m_remainingCount; }
  void SetRemainingCount(std::uint32_t count);
  std::uint8_t GetReminderType() const { return m_reminderType; }
  void SetReminderType(std::uint32_t type);
  std::uint8_t GetReminderDays() const { return m_reminderDays; }
  void SetReminderDays(std::uint32_t days);
  ItemUid* GetAccountId(ItemUid* out) const;
  const ItemUid& GetAccount() const { return m_account; }
  void SetAccountId(const ItemUid& account);

  // Template setters; each marks the item modified.
  void SetPayee(const char* payee);
  void SetTypeId(const ItemUid& id);
  void SetAmount(std::int64_t amount);
  void SetCategoryId(const ItemUid& id);
  void SetClassId(const ItemUid& id);
  void SetMemo(const char* memo);
  void SetSplits(const CSplitArray& lines);
  // Sets the status bits without marking the item.
  void SetStatus(std::uint8_t status);

 private:
  // Sets a field and marks the item modified; the changed flag stays as it is.
  template <class Field, class Value>
  void Modify(Field& field, const Value& value) {
    field = static_cast<Field>(value);
    SetModified();
  }
  int SaveRecord(CKVArchive& archive);
  int LoadRecord(CKVArchive& archive);

  ItemUid m_account = kNoItemUid;
  std::uint32_t m_nextDate = 0;
  std::uint8_t m_frequency = 0;
  std::uint16_t m_remainingCount = 0;
  std::uint8_t m_reminderType = 0;
  std::uint8_t m_reminderDays = 0;
  std::uint8_t m_reserved8[8] = {};
  std::uint32_t m_reservedA = 0;
  std::uint32_t m_reservedB = 0;
};
