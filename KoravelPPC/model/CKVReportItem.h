// One row of a report or budget: a payee, a category or a class (or the
// "<Unassigned>", "Other" or "Total" row) with its total in the home
// currency and the transactions that make it up. Rows are never stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "AmountSum.h"
#include "Amounts.h"
#include "CKVItem.h"
#include "CKVReportRules.h"
#include "ItemUid.h"
#include "UnsetOnResize.h"

class CKVAccount;
class CKVTxnList;
class RecordPool;
class CTransaction;

class CKVReportItem : public CKVItem {
 public:
  static constexpr std::size_t kNameSize = 35;
  static constexpr const char* kUnassignedName = "<Unassigned>";
  static constexpr const char* kOtherName = "Other";
  static constexpr const char* kTotalNameFormat = "Total %s";

  // What the row stands for; decides which amounts of its members are its.
  enum Kind : std::uint8_t {
    kListRow,         // an item of the payee, category or class list
    kTransactionRow,  // made from a transaction: no list item of that key
    kUnassigned,      // "<Unassigned>": no category or class
    kOther,           // "Other": the small rows merged
    kTotal,           // "Total %s": a category with its sub-categories
  };

  // A member: a transaction and the account that holds it (its currency).
  struct Member {
    CTransaction* transaction;
    const CKVAccount* account;
  };

  // What a member's amounts are counted under: a payee text or a category
  // or class identifier (zero for unassigned).
  struct Key {
    ItemUid id = kNoItemUid;
    std::string payee;
  };

  CKVReportItem(Kind kind, const ReportOptions& options);
  // A row in the pool of computed rows: a report makes and frees them by
  // the thousand, each time it is computed. Null when out of memory. The
  // pool serves one thread, the model's.
  static CKVReportItem* CreatePooled(Kind kind, const ReportOptions& options);
  ~CKVReportItem() override = default;
  // Pooled rows and the rest go with a plain delete; defined out of line,
  // so that the compiler pairs each delete with these.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept;
  static void operator delete(void* memory);
  static void operator delete(void* memory, const std::nothrow_t& tag) noexcept;
  CKVReportItem(const CKVReportItem&) = delete;
  CKVReportItem& operator=(const CKVReportItem&) = delete;

  const char* GetName() const override { return m_name; }
  int Serialize(CKVArchive&) override { return 0; }

  // The report's type: 0 payee, 1 category, 2 class.
  std::uint32_t GetType() const { return m_options.type; }
  Kind GetKind() const { return static_cast<Kind>(m_kind); }
  const ReportOptions& GetOptions() const { return m_options; }
  // Both names are cut to 34 characters.
  void SetName(const char* name);
  void SetNameFormat(const char* format, const char* argument);
  // Empty when the row has none (rows made from a transaction).
  const char* GetSecondName() const { return m_secondName; }
  bool HasSecondName() const { return m_hasSecondName; }
  void SetSecondName(const char* name);
  const ItemUid& GetRowId() const { return m_rowId; }
  void SetRowId(const ItemUid& id) { m_rowId = id; }
  const ItemUid& GetParentId() const { return m_parentId; }
  void SetParentId(const ItemUid& id) { m_parentId = id; }
  bool IsTopLevel() const { return ItemUid::IsZero(m_parentId); }
  // The total as shown: its exact sum held at the ends of the range.
  std::int64_t GetTotal() const { return m_total.Saturated(); }
  const AmountSum& GetExactTotal() const { return m_total; }
  void SetTotal(std::int64_t total) { m_total = AmountSum(total); }
  void SetTotal(const AmountSum& total) { m_total = total; }
  bool IsTotalRow() const { return m_totalRow != 0; }
  void SetTotalRow(bool totalRow) { m_totalRow = totalRow ? 1 : 0; }

  // The members of the rows of one computation, each row's in a stretch;
  // made unwritten, as the computation fills it whole. Where the
  // computation needs no members itself, `layOut` fills the block when a
  // row's members are first read.
  using MemberList = std::vector<Member, UnsetOnResize<Member>>;
  struct MemberBlock {
    MemberList members;
    std::function<void(MemberList&)> layOut;
  };
  // The row's members become `count` members of `block` from `first`.
  void ShareMembers(std::shared_ptr<MemberBlock> block, std::size_t first, std::size_t count);
  void AddToTotal(const AmountSum& amount) { m_total.Add(amount); }
  // Counts an amount of the transaction in the row.
  void AddShare(std::int64_t amount, CTransaction* transaction, const CKVAccount* account);
  // Takes the keys and members of a row of the same computation (merged
  // and total rows); all of them still belong to it.
  void Gather(const CKVReportItem& row);
  void AddMembers(std::span<const Member> members);

  int GetMemberCount() const { return static_cast<int>(m_memberCount); }
  std::span<const Member> GetMembers() const;
  const std::vector<Key>& GetKeys() const { return m_keys; }

  // Appends the members that still belong to the row: not deleted, with
  // an amount counted under one of the row's keys. Answers how many were
  // appended.
  int CollectTransactions(CKVTxnList& out) const;
  int CollectTransactions(std::vector<CTransaction*>& out) const;
  int CollectMembers(std::vector<Member>& out) const;
  // A transaction that belongs to the row, with what it adds to the row
  // (split lines and currency as the report counts them) and its position
  // among the transactions CollectTransactions yields.
  struct Share {
    Member member;
    std::int64_t amount;
    int position;
  };
  // One entry per transaction that still belongs to the row, in collection
  // order; the amounts add up to what RecomputeTotal makes the total.
  int CollectShares(std::vector<Share>& out) const;
  // Total := what the members that still belong add to the row, counted
  // once per transaction as the report counts it. 1 when none belongs.
  int RecomputeTotal();
  // A copy with the same members and its total recomputed; null when out
  // of memory.
  CKVReportItem* Clone() const;

 private:
  static RecordPool& RowPool();
  // The row's members in a block of its own, to add to.
  MemberList& OwnMembers();
  bool Belongs(const Member& member, CKVReportRules& rules) const;
  AmountSum ShareOf(const Member& member, CKVReportRules& rules) const;
  bool MatchesKey(const CKVReportRules::Share& share) const;

  std::uint8_t m_kind;
  ReportOptions m_options;
  char m_name[kNameSize] = {};
  char m_secondName[kNameSize] = {};
  bool m_hasSecondName = false;
  ItemUid m_rowId = kNoItemUid;
  ItemUid m_parentId = kNoItemUid;
  AmountSum m_total;
  // Shared with the other rows of the computation (and with clones) until
  // members are added.
  std::shared_ptr<MemberBlock> m_members;
  std::size_t m_firstMember = 0;
  std::size_t m_memberCount = 0;
  std::vector<Key> m_keys;  // set for merged and total rows only
  std::uint8_t m_totalRow = 0;
};

// The name that titles a row on the budget screens: a category's full name
// (its parent's name, ':' and its own), else the row's name.
const char* GetReportRowDisplayName(const CKVReportItem& row);
