// The report engine: turns the registers of a data set into rows of totals
// by payee, category or class over a date range, for one account or all,
// in the home currency; in budget mode each row is set against its monthly
// budget. The rows are the list itself (count and row by index).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "AmountSum.h"
#include "Amounts.h"
#include "CKVReportBudgets.h"
#include "CKVReports.h"
#include "CKVReportRules.h"
#include "finlet/PalmDateTime.h"

class CKVAccount;
class CKVAccountList;
class CKVReportRowIndex;
class CKVReportWalkPart;
class WorkerThreads;
struct BudgetDefinition;
struct ReportDefinition;

class CKVReportList : public CKVReports {
 public:
  enum Mode : std::uint8_t { kReportMode = 0, kBudgetMode = 1 };
  enum SortCriterion : int { kSortByName = 21, kSortByBudget = 22, kSortByTotal = 23, kSortByDifference = 24 };

  explicit CKVReportList(CKVAccountList* dataSet);
  ~CKVReportList() override;
  CKVReportList(const CKVReportList&) = delete;
  CKVReportList& operator=(const CKVReportList&) = delete;

  int CreateDefaults() override { return 0; }
  int Serialize(CKVArchive&) override { return 0; }

  // Report mode with the grouping into "Other" (1 on) and the sign filter
  // (0 all, 1 incomes, 2 expenses).
  void SetFilterOptions(std::uint8_t group, std::uint8_t signFilter);
  // Budget mode: no grouping, no sign filter.
  void SetBudgetMode();
  // Type, preset, dates, sign filter and show-empty as the definition has them.
  void SetDefinition(const ReportDefinition& definition);
  // Type, preset and show-empty; the dates from the preset.
  void SetTypeAndPeriod(const BudgetDefinition& definition);
  void SetSelectedAccount(CKVAccount* account) { m_selectedAccount = account; }
  CKVAccount* GetSelectedAccount() const { return m_selectedAccount; }
  void SetShowEmpty(std::uint8_t showEmpty) { m_showEmpty = showEmpty; }
  // The walk over the registers goes in parts of at least
  // `leastTransactionsPerPart` transactions, up to twice as many as the
  // threads, on `threads` threads beside this one; by default one fewer
  // than this process may use cores, up to six. The rows are the same
  // however it is split.
  void SetWalkThreads(std::size_t threads, std::size_t leastTransactionsPerPart);

  // Builds the rows. 0, or -1 when no account is selected and the data
  // set has none (the rows of the list items are made all the same).
  int Compute();

  // The row's monthly budget; with `scale` over the report's preset.
  std::int64_t GetRowBudget(const CKVReportItem& row, bool scale) const;

  // Re-orders the rows by a criterion, ascending when `direction` is not
  // 0; rows that compare equal keep their order. A category report by name
  // is computed again in its tree order (reversed when descending).
  int Sort(int criterion, int direction);

  CKVAccountList* GetDataSet() const { return m_dataSet; }
  PalmDateTime GetStartDate() const { return m_startDate; }
  PalmDateTime GetEndDate() const { return m_endDate; }
  std::uint8_t GetMode() const { return m_mode; }
  std::uint8_t GetType() const { return m_type; }
  std::uint8_t GetDatePreset() const { return m_datePreset; }
  std::uint8_t GetGroupFlag() const { return m_group; }
  std::uint8_t GetSignFilter() const { return m_signFilter; }
  std::uint8_t GetShowEmpty() const { return m_showEmpty; }
  // Totals and differences as shown: their exact sums held at the ends of
  // the range.
  std::int64_t GetTotal() const { return m_total.Saturated(); }
  std::int64_t GetBudgetTotal() const { return m_budgetTotal.Saturated(); }
  // The budget total over the report's preset, and the total less it.
  std::int64_t GetScaledBudgetTotal() const;
  std::int64_t GetBudgetDifferenceTotal() const;
  // The row's total less its budget over the report's preset.
  std::int64_t GetRowDifference(const CKVReportItem& row) const { return ExactRowDifference(row).Saturated(); }
  CKVReports& GetRows() { return *this; }

 private:
  using Rows = std::vector<std::unique_ptr<CKVReportItem>>;

  ReportOptions Options() const;
  // Walks the registers in parts (see SetWalkThreads) and places the parts'
  // shares in the index; meanwhile frees the previous rows and makes the
  // index's waiting rows.
  int WalkTransactions(CKVReportRowIndex& index, std::vector<CKVReportWalkPart>& parts,
                       std::vector<CKVReportItem*>& previous);
  static void DeleteRows(std::vector<CKVReportItem*>& rows);
  std::size_t ThreadsWithThisOne() const;
  bool MakesTotalRows() const;
  bool GathersMembers() const;
  std::vector<CKVReportWalkPart> SplitWalk(const std::vector<CKVAccount*>& accounts,
                                           const CKVReportRowIndex& index) const;
  void AddTotalRows(Rows& rows, const CKVReportRowIndex& index) const;
  void DropEmptyRows(Rows& rows) const;
  void ApplySignFilter(Rows& rows);
  void GroupSmallRows(Rows& rows) const;
  void Publish(Rows& rows);
  std::vector<CKVReportItem*> TakeRows();
  void PutRows(const std::vector<CKVReportItem*>& rows);
  // The rows' budgets, read from their list once for each computation and
  // again only after an item was edited or the report type changed.
  const CKVReportBudgets& Budgets() const;
  AmountSum ExactScaledBudgetTotal() const;
  AmountSum ExactRowDifference(const CKVReportItem& row) const;

  PalmDateTime m_startDate = 0;
  PalmDateTime m_endDate = 0;
  CKVAccountList* m_dataSet;
  CKVAccount* m_selectedAccount = nullptr;
  std::uint8_t m_mode = kReportMode;
  std::uint8_t m_type = ReportOptions::kByPayee;
  std::uint8_t m_datePreset = 0;
  std::uint8_t m_group = 0;
  std::uint8_t m_signFilter = 0;
  AmountSum m_total;
  AmountSum m_budgetTotal;
  std::uint8_t m_showEmpty = 1;
  mutable std::optional<CKVReportBudgets> m_budgets;
  mutable std::uint64_t m_budgetsEdits = 0;
  mutable std::uint8_t m_budgetsType = 0;
  std::size_t m_walkThreads;
  std::size_t m_leastTransactionsPerPart;
  // Kept from one computation to the next: they wait in between. Rows
  // whose members are laid out when first read hold them too.
  std::shared_ptr<WorkerThreads> m_workers;
};
