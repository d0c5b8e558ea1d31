// A payee: remembers the last transaction entered for it, so that typing
// its name can fill the rest of a form, and carries a monthly budget.
#pragma once

#include <cstdint>

#include "CKVNamedItem.h"

class CTransaction;
class CScheduledItem;

class CKVPayeeItem : public CKVNamedItem {
 public:
  // Room for 160 characters and the terminator. The whole array is written to the file, so another
  // size would change the record layout.
  static constexpr std::size_t kMemoSize = 161;
  // Also part of the file layout: all ten lines are stored, used or not.
  static constexpr int kLineCount = 10;

  struct Line {
    ItemUid category = kNoItemUid;
    ItemUid classId = kNoItemUid;
    std::int64_t amount = 0;
  };

  CKVPayeeItem() = default;
  explicit CKVPayeeItem(const char* name);

  int Serialize(CKVArchive& archive) override;

  std::int64_t GetBudget() const { return m_budget; }
  void SetBudget(std::int64_t amount);
  int Memorize(const CTransaction& transaction);
  int ApplyToTransaction(CTransaction* transaction) const;
  int ApplyToScheduledItem(CScheduledItem* item) const;

  std::int64_t GetAmount() const { return m_amount; }
  const ItemUid& GetTypeId() const { return m_type; }
  const ItemUid& GetCategoryId() const { return m_category; }
  const ItemUid& GetClassId() const { return m_classId; }
  const char* GetMemo() const { return m_memo; }
  // The index is not checked; it must be 0 to 9.
  const Line& GetLine(int index) const { return m_lines[index]; }

 private:
  void FillLines(class CSplitArray& lines) const;

  // Read and written back unchanged, like m_reserved2, so that a loaded record is saved with the
  // same bytes.
  std::uint8_t m_reserved1 = 0;
  std::int64_t m_amount = 0;
  ItemUid m_type = kNoItemUid;
  ItemUid m_category = kNoItemUid;
  ItemUid m_classId = kNoItemUid;
  // Memorize leaves this alone, so a new transaction does not reset the budget.
  std::int64_t m_budget = 0;
  char m_memo[kMemoSize] = {};
  std::uint8_t m_reserved2 = 0;
  Line m_lines[kLineCount];
};
