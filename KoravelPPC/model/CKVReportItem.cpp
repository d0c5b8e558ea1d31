/*
 * Holds a report row's name, keys, total and members, and works out again which transactions still
 * count in it. Rows of one computation share a block of members, each seeing its own stretch, and
 * a row copies its stretch before adding to it. The collecting and recomputing methods pass each
 * member through the report rules anew and keep the shares that match the row's keys, so they
 * follow later changes to transactions. Totals set or added directly stand until RecomputeTotal
 * replaces them.
 */
#include "CKVReportItem.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_set>

#include "AmountSum.h"
#include "CKVAccount.h"
#include "CKVTxnList.h"
#include "CTransaction.h"
#include "RecordPool.h"
#include "StringUtils.h"
#include "platform/kernel.h"

namespace {

// Takes the data set from the first member alone, so the members of a row must share one. Null
// when there is no member or it has no account.
CKVAccountList* DataSetOf(std::span<const CKVReportItem::Member> members) {
  return members.empty() || members.front().account == nullptr ? nullptr : members.front().account->GetOwner();
}

}  // namespace

CKVReportItem::CKVReportItem(Kind kind, const ReportOptions& options) : m_kind(kind), m_options(options) {}

RecordPool& CKVReportItem::RowPool() {
  // Never destroyed: rows held by statics may go after it would.
  static RecordPool* pool = new RecordPool(sizeof(CKVReportItem));
  return *pool;
}

CKVReportItem* CKVReportItem::CreatePooled(Kind kind, const ReportOptions& options) {
  try {
    // Builds the row in pool memory; a failed allocation becomes null instead of an exception.
    return ::new (RowPool().Allocate()) CKVReportItem(kind, options);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* CKVReportItem::operator new(std::size_t size) { return ::operator new(size); }

void* CKVReportItem::operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}

void CKVReportItem::operator delete(void* memory) {
  // Takes heap rows, such as those from Clone, as well as pooled ones, since a row does not record
  // where its memory came from.
  RowPool().FreeOrDelete(memory);
}

void CKVReportItem::operator delete(void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }

// As SafeCopy, without its byte-by-byte loop: a report names rows by the
// thousand.
void CKVReportItem::SetName(const char* name) {
  // Leaves room for the terminator: a name of 40 characters is cut to 34 and the zero goes to
  // index 34. Null gives an empty name.
  const std::size_t length = name == nullptr ? 0 : strnlen(name, sizeof m_name - 1);
  std::memcpy(m_name, name == nullptr ? "" : name, length);
  m_name[length] = '\0';
}

void CKVReportItem::SetNameFormat(const char* format, const char* argument) {
  std::snprintf(m_name, sizeof m_name, format, argument != nullptr ? argument : "");
}

void CKVReportItem::SetSecondName(const char* name) {
  SafeCopy(m_secondName, name, sizeof m_secondName);
  m_hasSecondName = true;
}

const char* GetReportRowDisplayName(const CKVReportItem& row) {
  // Tests the text and not HasSecondName, so a second name that was set but is empty still falls
  // back to the name.
  const char* second = row.GetSecondName();
  return second[0] != '\0' ? second : row.GetName();
}

// Copies no members and does not run `layOut`; the stretch must lie within the block once it is
// filled.
void CKVReportItem::ShareMembers(std::shared_ptr<MemberBlock> block, std::size_t first, std::size_t count) {
  m_members = std::move(block);
  m_firstMember = first;
  m_memberCount = count;
}

std::span<const CKVReportItem::Member> CKVReportItem::GetMembers() const {
  if (!m_members) return {};
  // Kept until it has run whole: it writes every member of the block.
  if (m_members->layOut) {
    // Runs once for the whole block, so the other rows sharing it find it filled.
    m_members->layOut(m_members->members);
    m_members->layOut = nullptr;
  }
  return {m_members->members.data() + m_firstMember, m_memberCount};
}

// Copies the members out of a shared block the first time; afterwards the
// block is the row's own.
CKVReportItem::MemberList& CKVReportItem::OwnMembers() {
  // Read first, so that a pending `layOut` has run before the block's size is compared or its
  // members are copied.
  const std::span<const Member> members = GetMembers();
  // Adding in place is allowed only when no other row holds the block and the stretch covers all
  // of it; otherwise other rows' members would be disturbed.
  const bool own = m_members && m_members.use_count() == 1 && m_firstMember == 0 &&
                   m_memberCount == m_members->members.size();
  if (!own) {
    auto block = std::make_shared<MemberBlock>();
    block->members.assign(members.begin(), members.end());
    m_members = std::move(block);
    m_firstMember = 0;
  }
  return m_members->members;
}

void CKVReportItem::AddShare(std::int64_t amount, CTransaction* transaction, const CKVAccount* account) {
  m_total.Add(amount);
  auto& members = OwnMembers();
  members.push_back(Member{transaction, account});
  // OwnMembers leaves the count alone, so whoever adds must update it, or GetMembers would not
  // show the new entries.
  m_memberCount = members.size();
}

void CKVReportItem::Gather(const CKVReportItem& row) {
  // A row that was itself merged passes on all its keys; a plain one gives its name or identifier
  // as a single key. The total is not touched here.
  if (!row.m_keys.empty())
    m_keys.insert(m_keys.end(), row.m_keys.begin(), row.m_keys.end());
  else if (row.m_options.type == ReportOptions::kByPayee)
    m_keys.push_back(Key{kNoItemUid, row.m_name});
  else
    m_keys.push_back(Key{row.m_rowId, std::string()});
  AddMembers(row.GetMembers());
}

// `members` may lie in the block this row shares, which is held until they
// are copied.
void CKVReportItem::AddMembers(std::span<const Member> members) {
  if (members.empty()) return;
  // This second reference also makes OwnMembers copy, even if the row was the block's only holder,
  // so the insert never reads from the vector it is growing.
  const std::shared_ptr<MemberBlock> held = m_members;
  auto& own = OwnMembers();
  own.insert(own.end(), members.begin(), members.end());
  m_memberCount = own.size();
}

bool CKVReportItem::MatchesKey(const CKVReportRules::Share& share) const {
  const bool byPayee = m_options.type == ReportOptions::kByPayee;
  // A plain row matches by its own name or identifier; once keys were gathered, only those count.
  // Payees compare without regard to case.
  if (m_keys.empty()) {
    return byPayee ? platform::CompareNoCase1252(share.payee, m_name) == 0 : share.id == m_rowId;
  }
  for (const Key& key : m_keys) {
    if (byPayee ? platform::CompareNoCase1252(share.payee, key.payee.c_str()) == 0 : share.id == key.id)
      return true;
  }
  return false;
}

bool CKVReportItem::Belongs(const Member& member, CKVReportRules& rules) const {
  if (member.transaction == nullptr || member.account == nullptr || member.transaction->IsDeleted()) return false;
  CKVReportRules::Shares shares;
  std::int64_t reportAmount = 0;
  const int count = rules.Distribute(*member.account, *member.transaction, shares, reportAmount);
  for (int i = 0; i < count; ++i)
    if (MatchesKey(shares[i])) return true;
  return false;
}

// Adds up every matching share: of shares 30, 25 and 45 where the first two match, the sum is 55.
// Call it only for a member that Belongs accepted, as the pointers are not tested here.
AmountSum CKVReportItem::ShareOf(const Member& member, CKVReportRules& rules) const {
  CKVReportRules::Shares shares;
  std::int64_t reportAmount = 0;
  const int count = rules.Distribute(*member.account, *member.transaction, shares, reportAmount);
  AmountSum sum;
  for (int i = 0; i < count; ++i)
    if (MatchesKey(shares[i])) sum.Add(shares[i].amount);
  return sum;
}

int CKVReportItem::CollectMembers(std::vector<Member>& out) const {
  CKVReportRules rules(DataSetOf(GetMembers()), m_options);
  int collected = 0;
  for (const Member& member : GetMembers()) {
    if (!Belongs(member, rules)) continue;
    // A transaction listed twice among the members is appended twice; only CollectShares and
    // RecomputeTotal count it once.
    out.push_back(member);
    ++collected;
  }
  return collected;
}

int CKVReportItem::CollectTransactions(std::vector<CTransaction*>& out) const {
  // A fresh vector, so that entries already in `out` are not appended again.
  std::vector<Member> members;
  const int collected = CollectMembers(members);
  for (const Member& member : members) out.push_back(member.transaction);
  return collected;
}

int CKVReportItem::CollectTransactions(CKVTxnList& out) const {
  std::vector<CTransaction*> transactions;
  const int collected = CollectTransactions(transactions);
  for (CTransaction* transaction : transactions) out.Add(transaction);
  return collected;
}

int CKVReportItem::CollectShares(std::vector<Share>& out) const {
  CKVReportRules rules(DataSetOf(GetMembers()), m_options);
  std::unordered_set<const CTransaction*> counted;
  int position = 0;
  const std::size_t before = out.size();
  for (const Member& member : GetMembers()) {
    if (!Belongs(member, rules)) continue;
    // ShareOf already covers all of the transaction's matching shares, so a repeat must not add
    // them again. The position still advances: members A, A, B give A at 0 and B at 2.
    if (counted.insert(member.transaction).second)
      out.push_back(Share{member, ShareOf(member, rules).Saturated(), position});
    ++position;
  }
  return static_cast<int>(out.size() - before);
}

// As CollectShares, with each share kept exact.
int CKVReportItem::RecomputeTotal() {
  CKVReportRules rules(DataSetOf(GetMembers()), m_options);
  std::unordered_set<const CTransaction*> counted;
  AmountSum total;
  for (const Member& member : GetMembers())
    if (Belongs(member, rules) && counted.insert(member.transaction).second) total.Add(ShareOf(member, rules));
  // Replaces the old total even when no member belongs any more, which the answer 1 reports.
  m_total = total;
  return counted.empty() ? 1 : 0;
}

CKVReportItem* CKVReportItem::Clone() const {
  auto* copy = new (std::nothrow) CKVReportItem(static_cast<Kind>(m_kind), m_options);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy->m_name, m_name, sizeof m_name);
  std::memcpy(copy->m_secondName, m_secondName, sizeof m_secondName);
  copy->m_hasSecondName = m_hasSecondName;
  copy->m_rowId = m_rowId;
  copy->m_parentId = m_parentId;
  copy->m_totalRow = m_totalRow;
  copy->m_keys = m_keys;
  // Shares the block instead of copying it; whichever row adds members first moves to a block of
  // its own.
  copy->m_members = m_members;
  copy->m_firstMember = m_firstMember;
  copy->m_memberCount = m_memberCount;
  // Comes last because it needs the copied name, identifier, keys and members. The result can
  // differ from the source's total if transactions changed meanwhile.
  copy->RecomputeTotal();
  return copy;
}
