#include "CKVReportList.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "AmountSum.h"
#include "Amounts.h"
#include "BudgetDefinition.h"
#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "CKVReportBudgets.h"
#include "CKVReportRowIndex.h"
#include "CKVReportWalkPart.h"
#include "ReportDefinition.h"
#include "ReportPeriod.h"
#include "UsableCores.h"
#include "WorkerThreads.h"

namespace {

// Below this many transactions a part costs more to start than it saves.
constexpr std::size_t kLeastTransactionsPerPart = 8192;
// Beyond this many the walk waits on memory, not on the threads.
constexpr unsigned kMostWalkThreads = 6;

// One of the cores this process may use for this thread, the rest for the
// walk.
std::size_t WalkThreadsOfThisProcess() {
  const std::size_t cores = UsableCores();
  return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, kMostWalkThreads);
}

}  // namespace

CKVReportList::CKVReportList(CKVAccountList* dataSet)
    : m_dataSet(dataSet),
      m_walkThreads(WalkThreadsOfThisProcess()),
      m_leastTransactionsPerPart(kLeastTransactionsPerPart),
      m_workers(std::make_shared<WorkerThreads>()) {}

CKVReportList::~CKVReportList() = default;

void CKVReportList::SetFilterOptions(std::uint8_t group, std::uint8_t signFilter) {
  m_mode = kReportMode;
  m_group = group;
  m_signFilter = signFilter;
}

void CKVReportList::SetBudgetMode() {
  m_mode = kBudgetMode;
  m_group = 0;
  m_signFilter = 0;
}

void CKVReportList::SetDefinition(const ReportDefinition& definition) {
  m_type = definition.type;
  m_datePreset = definition.datePreset;
  m_startDate = definition.start;
  m_endDate = definition.end;
  m_signFilter = definition.signFilter;
  m_showEmpty = definition.showEmpty;
}

void CKVReportList::SetTypeAndPeriod(const BudgetDefinition& definition) {
  m_type = definition.type;
  m_datePreset = definition.datePreset;
  m_showEmpty = definition.showEmpty;
  GetReportDateRange(m_datePreset, m_startDate, m_endDate);
}

ReportOptions CKVReportList::Options() const {
  ReportOptions options;
  options.type = m_type;
  options.signFilter = m_signFilter;
  options.accountSelected = m_selectedAccount != nullptr;
  return options;
}

int CKVReportList::Compute() {
  m_budgets.reset();
  // Freed while the walk goes on.
  std::vector<CKVReportItem*> previous = TakeRows();
  m_total = AmountSum();
  if (m_mode == kBudgetMode) {
    m_group = 0;
    m_signFilter = 0;
  }
  CKVReportRowIndex index(m_dataSet, Options());
  m_budgetTotal = index.MakeListRows();
  std::vector<CKVReportWalkPart> parts;
  const int result = WalkTransactions(index, parts, previous);
  Rows rows = index.TakeOrdered(parts, m_workers, ThreadsWithThisOne(), GathersMembers());
  parts.clear();
  m_budgetTotal.Add(index.DeletedItemBudgets());
  if (MakesTotalRows()) AddTotalRows(rows, index);
  if (m_showEmpty == 0) DropEmptyRows(rows);
  if (m_signFilter != 0) ApplySignFilter(rows);
  if (m_group == 1 && !rows.empty()) GroupSmallRows(rows);
  Publish(rows);
  return result;
}

bool CKVReportList::MakesTotalRows() const {
  return m_type == ReportOptions::kByCategory && m_mode == kReportMode && m_group == 0;
}

// Total and "Other" rows take the members of the rows they sum up, so
// those are laid out with the computation; otherwise when they are first
// read.
bool CKVReportList::GathersMembers() const { return MakesTotalRows() || m_group == 1; }

// The walk's threads and this one, which makes and frees rows first.
std::size_t CKVReportList::ThreadsWithThisOne() const { return m_walkThreads + 1; }

void CKVReportList::DeleteRows(std::vector<CKVReportItem*>& rows) {
  for (CKVReportItem* row : rows) delete row;
  rows.clear();
}

void CKVReportList::SetWalkThreads(std::size_t threads, std::size_t leastTransactionsPerPart) {
  m_walkThreads = std::max<std::size_t>(1, threads);
  m_leastTransactionsPerPart = std::max<std::size_t>(1, leastTransactionsPerPart);
}

int CKVReportList::WalkTransactions(CKVReportRowIndex& index, std::vector<CKVReportWalkPart>& parts,
                                    std::vector<CKVReportItem*>& previous) {
  std::vector<CKVAccount*> accounts;
  if (m_selectedAccount != nullptr) {
    accounts.push_back(m_selectedAccount);
  } else if (m_dataSet != nullptr) {
    for (CKVItem* item : *m_dataSet) accounts.push_back(static_cast<CKVAccount*>(item));
  }
  if (!accounts.empty()) parts = SplitWalk(accounts, index);
  // Rows are freed and made on this thread, whose pool they come from;
  // then it walks too.
  m_workers->Run(parts.size(), ThreadsWithThisOne(), [&parts](std::size_t part) { parts[part].Walk(); },
                [&] {
                  DeleteRows(previous);
                  index.MakeWaitingRows();
                });
  if (accounts.empty()) return -1;
  AmountSum total;
  for (CKVReportWalkPart& part : parts) {
    index.Place(part);
    total.Add(part.Total());
  }
  m_total = total;
  return 0;
}

// Parts of about equal numbers of transactions, in register order; a part
// may end or start within a register.
std::vector<CKVReportWalkPart> CKVReportList::SplitWalk(const std::vector<CKVAccount*>& accounts,
                                                        const CKVReportRowIndex& index) const {
  std::vector<std::span<CKVItem* const>> registers;
  std::size_t transactions = 0;
  for (CKVAccount* account : accounts) {
    registers.push_back(account->GetRegister().LiveItems());
    transactions += registers.back().size();
  }
  // Twice as many parts as threads (this one among them), so that a thread
  // slowed down, or this one making rows first, holds up less of the walk.
  const std::size_t partCount =
      std::clamp<std::size_t>(transactions / m_leastTransactionsPerPart, 1, 2 * ThreadsWithThisOne());
  const std::size_t perPart = (transactions + partCount - 1) / partCount;
  std::vector<CKVReportWalkPart> parts;
  parts.reserve(partCount);
  parts.emplace_back(index, m_dataSet, Options(), m_startDate, m_endDate);
  std::size_t room = perPart;
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    std::span<CKVItem* const> items = registers[i];
    while (!items.empty()) {
      if (room == 0) {
        parts.emplace_back(index, m_dataSet, Options(), m_startDate, m_endDate);
        room = perPart;
      }
      const std::size_t taken = std::min(room, items.size());
      parts.back().AddRun(CKVReportWalkPart::Run{accounts[i], items.first(taken)});
      items = items.subspan(taken);
      room -= taken;
    }
  }
  return parts;
}

// After each category with sub-categories and its sub-category rows, a row
// "Total <name>" with their sum and their members.
void CKVReportList::AddTotalRows(Rows& rows, const CKVReportRowIndex& index) const {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const CKVReportItem& group = *rows[i];
    if (group.GetKind() != CKVReportItem::kListRow || !index.HasSubCategories(group.GetRowId())) continue;
    auto total = std::make_unique<CKVReportItem>(CKVReportItem::kTotal, Options());
    total->SetNameFormat(CKVReportItem::kTotalNameFormat, group.GetName());
    total->SetSecondName("");
    total->SetTotalRow(true);
    AmountSum sum;
    std::size_t end = i;
    do {
      total->Gather(*rows[end]);
      sum.Add(rows[end]->GetExactTotal());
      ++end;
    } while (end < rows.size() && !rows[end]->IsTopLevel());
    total->SetTotal(sum);
    total->SetParentId(end < rows.size() ? rows[end]->GetRowId() : rows[end - 1]->GetRowId());
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(end), std::move(total));
    i = end;
  }
}

// Rows of total 0 go, except rows with a budget (budget mode) and
// categories whose next row is one of their own sub-categories.
void CKVReportList::DropEmptyRows(Rows& rows) const {
  const CKVReportBudgets& budgets = Budgets();
  Rows kept;  // from the last row to the first
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    CKVReportItem& row = **it;
    bool keep = !row.GetExactTotal().IsZero();
    if (!keep && m_mode == kBudgetMode) keep = budgets.For(row) != 0;
    if (!keep && row.IsTopLevel() && !ItemUid::IsZero(row.GetRowId()) && !kept.empty()) {
      const ItemUid& nextParent = kept.back()->GetParentId();
      keep = nextParent == row.GetRowId();
    }
    if (keep) kept.push_back(std::move(*it));
  }
  rows.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
}

// Only rows of the filter's sign stay (total rows always); the report
// total becomes their sum.
void CKVReportList::ApplySignFilter(Rows& rows) {
  AmountSum sum;
  Rows kept;
  for (std::unique_ptr<CKVReportItem>& row : rows) {
    if (!row->IsTotalRow()) {
      const AmountSum& total = row->GetExactTotal();
      if (m_signFilter == ReportOptions::kIncomes ? total < AmountSum() : total > AmountSum()) continue;
      sum.Add(total);
    }
    kept.push_back(std::move(row));
  }
  m_total = sum;
  rows = std::move(kept);
}

// Rows below half a percent of the report total (in magnitude) are merged
// into one row "Other" at the end.
void CKVReportList::GroupSmallRows(Rows& rows) const {
  const auto threshold = static_cast<std::uint64_t>(std::fabs(static_cast<double>(GetTotal()) * 0.005));
  auto other = std::make_unique<CKVReportItem>(CKVReportItem::kOther, Options());
  other->SetName(CKVReportItem::kOtherName);
  other->SetSecondName("");
  Rows kept;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (AmountMagnitude((*it)->GetTotal()) < threshold)
      other->Gather(**it);
    else
      kept.push_back(std::move(*it));
  }
  rows.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
  if (other->GetMemberCount() == 0) return;
  other->RecomputeTotal();
  rows.push_back(std::move(other));
}

void CKVReportList::Publish(Rows& rows) {
  std::vector<CKVReportItem*> owned;
  owned.reserve(rows.size());
  for (std::unique_ptr<CKVReportItem>& row : rows) owned.push_back(row.release());
  rows.clear();
  PutRows(owned);
}
