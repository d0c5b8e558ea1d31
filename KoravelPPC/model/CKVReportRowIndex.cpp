#include "CKVReportRowIndex.h"

#include <algorithm>
#include <climits>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "CKVAccountList.h"
#include "FoldedText1252.h"
#include "platform/memory_pages.h"
#include "WorkerThreads.h"

namespace {

// Ranks of the category rows after the list rows.
constexpr int kUnassignedRank = INT_MAX - 1;
constexpr int kTransactionRank = INT_MAX;
// Payee and class rows: list and transaction rows by name; class reports
// then "<Unassigned>".
constexpr int kByNameRank = 0;
constexpr int kClassUnassignedRank = 1;

constexpr const char* kIndent = "    ";

}  // namespace

CKVReportRowIndex::CKVReportRowIndex(CKVAccountList* dataSet, const ReportOptions& options)
    : m_dataSet(dataSet), m_options(options) {}

CKVReportItem* CKVReportRowIndex::AddRow(CKVReportItem::Kind kind, int rank) {
  CKVReportItem* row = CKVReportItem::CreatePooled(kind, m_options);
  if (row == nullptr) return nullptr;
  m_entries.push_back(Entry{std::unique_ptr<CKVReportItem>(row), rank});
  return row;
}

AmountSum CKVReportRowIndex::MakeListRows() {
  if (m_dataSet == nullptr) return {};
  AmountSum budgets;
  switch (m_options.type) {
    case ReportOptions::kByPayee:
      budgets = MakePayeeRows();
      break;
    case ReportOptions::kByCategory:
      budgets = MakeCategoryRows();
      break;
    default:
      budgets = MakeClassRows();
      break;
  }
  m_listRowCount = m_entries.size() + m_waitingPayees.size();
  return budgets;
}

// The rows themselves come later, in MakeWaitingRows: the table needs
// only the names. Each payee is read once, its folded name kept for the
// table; the next ones are asked for while one is read.
AmountSum CKVReportRowIndex::MakePayeeRows() {
  CKVPayeeList* payees = nullptr;
  if (m_dataSet->GetPayeeList(&payees) != 0) return {};
  const std::span<CKVItem* const> items = payees->LiveItems();
  FoldedPayees folded;
  folded.hashes.reserve(items.size());
  folded.ends.reserve(items.size());
  m_waitingPayees.reserve(items.size());
  AmountSum budgets;
  for (std::size_t at = 0; at < items.size(); ++at) {
    if (at + kPayeesAhead < items.size()) __builtin_prefetch(items[at + kPayeesAhead]);
    auto* payee = static_cast<CKVPayeeItem*>(items[at]);
    budgets.Add(payee->GetBudget());
    m_waitingPayees.push_back(payee);
    FoldedText1252::Into(payee->GetName(), m_folded);
    folded.texts += m_folded;
    folded.ends.push_back(folded.texts.size());
    folded.hashes.push_back(ShortTextTable::HashOf(m_folded));
  }
  m_payeeListInOrder = IsInOrder(folded);
  IndexPayees(folded);
  return budgets;
}

// Folded names in byte order are in the order FoldedText1252::Compare
// puts their names in.
bool CKVReportRowIndex::IsInOrder(const FoldedPayees& folded) {
  std::string_view previous;
  std::size_t begin = 0;
  for (const std::size_t end : folded.ends) {
    const std::string_view text(folded.texts.data() + begin, end - begin);
    if (text < previous) return false;
    previous = text;
    begin = end;
  }
  return true;
}

// Each folded name goes into the table, numbered as its row will be, with
// its slot asked for kPayeesAhead names before it is written.
void CKVReportRowIndex::IndexPayees(const FoldedPayees& folded) {
  const std::size_t count = folded.hashes.size();
  m_byPayee.Reserve(count);
  for (std::size_t entry = 0; entry < kPayeesAhead && entry < count; ++entry) m_byPayee.Prefetch(folded.hashes[entry]);
  std::size_t begin = 0;
  for (std::size_t entry = 0; entry < count; ++entry) {
    if (entry + kPayeesAhead < count) m_byPayee.Prefetch(folded.hashes[entry + kPayeesAhead]);
    const std::string_view text(folded.texts.data() + begin, folded.ends[entry] - begin);
    m_byPayee.Add(text, folded.hashes[entry], static_cast<std::uint32_t>(entry));
    begin = folded.ends[entry];
  }
}

void CKVReportRowIndex::MakeWaitingRows() {
  m_entries.reserve(m_waitingPayees.size());
  for (const CKVPayeeItem* payee : m_waitingPayees) {
    CKVReportItem* row = CKVReportItem::CreatePooled(CKVReportItem::kListRow, m_options);
    m_entries.push_back(Entry{std::unique_ptr<CKVReportItem>(row), kByNameRank});
    if (row == nullptr) continue;
    row->SetName(payee->GetName());
    row->SetSecondName("");
    row->SetRowId(payee->GetUid());
  }
  m_waitingPayees.clear();
}

AmountSum CKVReportRowIndex::MakeCategoryRows() {
  CKVCategoryList* categories = nullptr;
  if (m_dataSet->GetCategoryList(&categories) != 0) return {};
  std::vector<CKVCategoryItem*> items;
  std::unordered_map<ItemUid, const char*, ItemUidHash> topLevelNames;
  for (CKVItem* item : *categories) {
    auto* category = static_cast<CKVCategoryItem*>(item);
    if (category->IsTopLevel()) topLevelNames.emplace(category->GetUid(), category->GetName());
    if (!items.empty() && !category->IsTopLevel() && category->GetParent() == items.back()->GetUid())
      m_parents.insert(items.back()->GetUid());
    items.push_back(category);
  }
  AmountSum budgets;
  for (CKVCategoryItem* category : items) {
    budgets.Add(category->GetBudget());
    CKVReportItem* row = AddRow(CKVReportItem::kListRow, static_cast<int>(m_entries.size()));
    if (row == nullptr) continue;
    if (category->IsTopLevel()) {
      row->SetName(category->GetName());
      row->SetSecondName(category->GetName());
    } else {
      row->SetName((std::string(kIndent) + category->GetName()).c_str());
      const auto parent = topLevelNames.find(category->GetParent());
      row->SetSecondName(
          parent == topLevelNames.end() ? "" : (std::string(parent->second) + ":" + category->GetName()).c_str());
    }
    row->SetRowId(category->GetUid());
    row->SetParentId(category->GetParent());
    m_byId.Add(category->GetUid(), LastEntry());
  }
  AddUnassigned();
  return budgets;
}

AmountSum CKVReportRowIndex::MakeClassRows() {
  CClassList* classes = nullptr;
  if (m_dataSet->GetClassList(&classes) != 0) return {};
  AmountSum budgets;
  for (CKVItem* item : *classes) {
    auto* itemClass = static_cast<CClassItem*>(item);
    budgets.Add(itemClass->GetBudget());
    CKVReportItem* row = AddRow(CKVReportItem::kListRow, kByNameRank);
    if (row == nullptr) continue;
    row->SetName(itemClass->GetName());
    row->SetSecondName("");
    row->SetRowId(itemClass->GetUid());
    m_byId.Add(itemClass->GetUid(), LastEntry());
  }
  AddUnassigned();
  return budgets;
}

void CKVReportRowIndex::AddUnassigned() {
  const bool byClass = m_options.type == ReportOptions::kByClass;
  CKVReportItem* row = AddRow(CKVReportItem::kUnassigned, byClass ? kClassUnassignedRank : kUnassignedRank);
  if (row == nullptr) return;
  m_unassigned = LastEntry();
  row->SetName(CKVReportItem::kUnassignedName);
  row->SetSecondName("");
}

std::uint32_t CKVReportRowIndex::FindListRow(const ItemUid& id) const {
  if (ItemUid::IsZero(id)) return m_unassigned;
  const std::uint32_t found = m_byId.Find(id);
  return found != ItemUidIndex::kMissing ? found : CKVReportWalkPart::kUnplaced;
}

void CKVReportRowIndex::Place(CKVReportWalkPart& part) {
  for (const CKVReportWalkPart::Unplaced& unplaced : part.UnplacedShares())
    part.Place(unplaced, EntryFor(unplaced.share));
}

std::uint32_t CKVReportRowIndex::EntryFor(const CKVReportRules::Share& share) {
  if (m_options.type == ReportOptions::kByPayee) {
    FoldedText1252::Into(share.payee, m_folded);
    const std::uint32_t found = m_byPayee.Find(m_folded);
    return found != ShortTextTable::kMissing ? found : MakeTransactionRow(share);
  }
  if (ItemUid::IsZero(share.id)) return m_unassigned;
  const std::uint32_t found = m_byId.Find(share.id);
  return found != ItemUidIndex::kMissing ? found : MakeTransactionRow(share);
}

// A key without a list item: a payee text not in the payee list, a
// transfer's account, a deleted category or an unknown class.
std::uint32_t CKVReportRowIndex::MakeTransactionRow(const CKVReportRules::Share& share) {
  const bool byCategory = m_options.type == ReportOptions::kByCategory;
  CKVReportItem* row = AddRow(CKVReportItem::kTransactionRow, byCategory ? kTransactionRank : kByNameRank);
  if (row == nullptr) return kNoRow;
  if (m_options.type == ReportOptions::kByPayee) {
    row->SetName(share.payee);
    TakeTombstone(share, *row);
    FoldedText1252::Into(share.payee, m_folded);
    m_byPayee.Add(m_folded, LastEntry());
    return LastEntry();
  }
  row->SetRowId(share.id);
  TakeTombstone(share, *row);
  if (m_options.type == ReportOptions::kByCategory && m_dataSet != nullptr &&
      m_dataSet->FindAccountByUid(share.id) != nullptr)
    row->SetName(m_dataSet->GetAccountLabel(share.id).c_str());
  m_byId.Add(share.id, LastEntry());
  return LastEntry();
}

// The rows' members go into one block, a stretch for each row in row
// order, in walk order within it. Each part fills its share of every
// stretch through cursors of its own, so the parts touch no row and no
// line another part writes. Laid out now or when one row's members are
// first read, from the shares taken out of the parts, on up to `threads`
// of the workers either way.
void CKVReportRowIndex::GiveRowsTheirShares(std::vector<CKVReportWalkPart>& parts,
                                            const std::shared_ptr<WorkerThreads>& workers, std::size_t threads,
                                            bool layOutNow) {
  const std::size_t rows = m_entries.size();
  std::vector<CKVReportWalkPart::WalkedShares> shares;
  shares.reserve(parts.size());
  std::vector<AmountSum> totals(rows);
  for (CKVReportWalkPart& part : parts) {
    part.AddRowTotals(totals);
    shares.push_back(part.TakeShares());
  }
  std::vector<std::size_t> firsts(rows, 0);
  for (const CKVReportWalkPart::WalkedShares& part : shares)
    for (std::size_t entry = 0; entry < rows && entry < part.rowCounts.size(); ++entry)
      firsts[entry] += part.rowCounts[entry];
  // Each row's count becomes where its stretch starts.
  std::size_t members = 0;
  for (std::size_t entry = 0; entry < rows; ++entry) {
    members += std::exchange(firsts[entry], members);
    if (m_entries[entry].row) m_entries[entry].row->AddToTotal(totals[entry]);
  }
  auto block = std::make_shared<CKVReportItem::MemberBlock>();
  for (std::size_t entry = 0; entry < rows; ++entry) {
    const std::size_t end = entry + 1 < rows ? firsts[entry + 1] : members;
    if (m_entries[entry].row) m_entries[entry].row->ShareMembers(block, firsts[entry], end - firsts[entry]);
  }
  if (layOutNow) {
    LayOutMembers(shares, firsts, members, block->members, *workers, threads);
    return;
  }
  block->layOut = [firsts = std::move(firsts), shares = std::move(shares), members, workers,
                   threads](CKVReportItem::MemberList& out) { LayOutMembers(shares, firsts, members, out, *workers, threads); };
}

// Each part's stretch of a row starts after those of the parts before it.
// The parts write all over the block: its pages are faulted in first.
void CKVReportRowIndex::LayOutMembers(const std::vector<CKVReportWalkPart::WalkedShares>& shares,
                                      const std::vector<std::size_t>& firsts, std::size_t members,
                                      CKVReportItem::MemberList& out, WorkerThreads& workers, std::size_t threads) {
  out.resize(members);
  platform::FaultInPages(out.data(), members * sizeof(CKVReportItem::Member));
  const std::size_t rows = firsts.size();
  workers.Run(shares.size(), threads, [&](std::size_t part) {
    std::vector<CKVReportItem::Member*> cursors(rows);
    for (std::size_t entry = 0; entry < rows; ++entry) {
      std::size_t at = firsts[entry];
      for (std::size_t before = 0; before < part; ++before) {
        const std::vector<std::uint32_t>& counts = shares[before].rowCounts;
        if (entry < counts.size()) at += counts[entry];
      }
      cursors[entry] = out.data() + at;
    }
    shares[part].Deliver(cursors);
  });
}

// A deleted item that transactions still name: its row shows its name, and
// its budget counts while the row is there.
void CKVReportRowIndex::TakeTombstone(const CKVReportRules::Share& share, CKVReportItem& row) {
  const CKVNamedItem* deleted = FindTombstone(share);
  if (deleted == nullptr) return;
  if (m_options.type != ReportOptions::kByPayee) row.SetName(deleted->GetName());
  switch (m_options.type) {
    case ReportOptions::kByPayee:
      m_deletedItemBudgets.Add(static_cast<const CKVPayeeItem*>(deleted)->GetBudget());
      break;
    case ReportOptions::kByCategory:
      m_deletedItemBudgets.Add(static_cast<const CKVCategoryItem*>(deleted)->GetBudget());
      break;
    default:
      m_deletedItemBudgets.Add(static_cast<const CClassItem*>(deleted)->GetBudget());
      break;
  }
}

const CKVNamedItem* CKVReportRowIndex::FindTombstone(const CKVReportRules::Share& share) const {
  if (m_dataSet == nullptr) return nullptr;
  CKVPayeeList* payees = nullptr;
  CKVCategoryList* categories = nullptr;
  CClassList* classes = nullptr;
  switch (m_options.type) {
    case ReportOptions::kByPayee:
      return m_dataSet->GetPayeeList(&payees) == 0 ? payees->FindTombstoneByName(share.payee) : nullptr;
    case ReportOptions::kByCategory:
      return m_dataSet->GetCategoryList(&categories) == 0 ? categories->FindTombstoneByUid(share.id) : nullptr;
    default:
      return m_dataSet->GetClassList(&classes) == 0 ? classes->FindTombstoneByUid(share.id) : nullptr;
  }
}

// Known without a look at the rows: the payee rows, all made from a list in
// order (a row that could not be allocated leaves the rest in order).
bool CKVReportRowIndex::InReportOrder() const {
  return m_options.type == ReportOptions::kByPayee && m_payeeListInOrder && m_entries.size() == m_listRowCount;
}

bool CKVReportRowIndex::ComesBefore(const Entry& a, const Entry& b) const {
  if (a.rank != b.rank) return a.rank < b.rank;
  const int byName = FoldedText1252::Compare(a.row->GetName(), b.row->GetName());
  if (byName != 0 || m_options.type == ReportOptions::kByPayee) return byName < 0;
  return ItemUid::Compare(a.row->GetRowId(), b.row->GetRowId()) < 0;
}

CKVReportRowIndex::Rows CKVReportRowIndex::TakeOrdered(std::vector<CKVReportWalkPart>& parts,
                                                       const std::shared_ptr<WorkerThreads>& workers,
                                                       std::size_t threads, bool layOutNow) {
  MakeWaitingRows();
  GiveRowsTheirShares(parts, workers, threads, layOutNow);
  const bool inOrder = InReportOrder();
  // Rows that could not be allocated go, with their shares.
  std::erase_if(m_entries, [](const Entry& entry) { return !entry.row; });
  const auto before = [this](const Entry& a, const Entry& b) { return ComesBefore(a, b); };
  // The list rows come in list order, mostly the report's own.
  if (!inOrder && !std::is_sorted(m_entries.begin(), m_entries.end(), before))
    std::stable_sort(m_entries.begin(), m_entries.end(), before);
  Rows rows;
  rows.reserve(m_entries.size());
  for (Entry& entry : m_entries) rows.push_back(std::move(entry.row));
  m_entries.clear();
  m_listRowCount = 0;
  m_payeeListInOrder = false;
  m_byPayee.Clear();
  m_byId.Clear();
  m_unassigned = kNoRow;
  return rows;
}
