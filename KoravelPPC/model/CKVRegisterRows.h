// The rows a register screen shows for one account: the live transactions
// that match a filter, in register order, each with the running balance
// shown beside it, and the footer balance; or the reconcile items with the
// reconcile difference as their footer. Built in one pass over the
// register; every read afterwards is constant-time.
//
// A screen asks the account for its rows whenever it fills or paints
// (`CKVAccount::GetRegisterRows`, `CKVAccount::GetReconcileRows`): the
// account keeps the last rows and builds them again only after the
// account, its register or any of its transactions changed. A reference
// to them holds until the next change; keep the transactions' ids, not
// the reference, across edits.
//
//   const CKVRegisterRows& rows = account.GetRegisterRows(filter);
//   for (const CKVRegisterRows::Row& row : rows)
//     Draw(*row.transaction, row.runningBalance);
//   DrawFooter(rows.GetFooterBalance());
#pragma once

#include <cstdint>
#include <vector>

#include "ItemUid.h"

class CKVAccount;
class CTransaction;

class CKVRegisterRows {
 public:
  struct Row {
    CTransaction* transaction;
    // For register rows the balance of `CKVAccount::GetRunningBalance`;
    // for reconcile items the sum of the ticked ones down to this row.
    std::int64_t runningBalance;
  };

  // What the rows were built from: rows built from an equal stamp are the
  // same rows.
  struct Stamp {
    std::uint64_t registerVersion = 0;
    std::uint64_t edits = 0;
    std::uint32_t filter = 0;
    bool ascending = true;
    bool reconcile = false;
    std::int64_t openingBalance = 0;
    std::int64_t currentBalance = 0;
    std::int64_t statementBegin = 0;
    std::int64_t statementEnd = 0;
    std::uint32_t statementDate = 0;
    bool operator==(const Stamp&) const = default;
  };

  // The register rows of the filter (0: all), summed in the direction of
  // the list: an ascending list from the top row down, a descending one
  // from the bottom row up. The footer is `CKVAccount::GetBalance` (filter).
  CKVRegisterRows(const CKVAccount& account, std::uint32_t filter);
  // The reconcile items (`CKVAccount::GetReconcileItem` in order); the
  // footer is `CKVAccount::GetReconcileDifference`.
  static CKVRegisterRows ReconcileItems(const CKVAccount& account);

  // After the mark of reconcile item `row` was set (it was `wasTicked`),
  // the items as a new build would make them, stamped `now`. False when
  // they cannot follow (not reconcile items, out of range, or a sum at the
  // ends of the range): build them again.
  bool RetickReconcileItem(int row, bool wasTicked, const Stamp& now);

  int GetCount() const { return static_cast<int>(m_rows.size()); }
  // Null out of range.
  CTransaction* GetTransaction(int row) const;
  // As `CKVAccount::GetRunningBalance`: 0 for a negative row; past the end
  // the sum a walk to the end gives.
  std::int64_t GetRunningBalance(int row) const;
  std::int64_t GetFooterBalance() const { return m_footer; }
  // The row of the transaction with the id; -1 when it is not listed.
  int FindRow(const ItemUid& id) const;
  std::uint32_t GetFilter() const { return m_stamp.filter; }
  const Stamp& GetStamp() const { return m_stamp; }
  static Stamp StampOf(const CKVAccount& account, std::uint32_t filter, bool reconcile);

  std::vector<Row>::const_iterator begin() const { return m_rows.begin(); }
  std::vector<Row>::const_iterator end() const { return m_rows.end(); }

 private:
  explicit CKVRegisterRows(const Stamp& stamp) : m_stamp(stamp) {}
  void SumDownward(std::int64_t start);
  void SumUpward(std::int64_t start);

  Stamp m_stamp;
  std::vector<Row> m_rows;
  // The running balance of a row past the end.
  std::int64_t m_pastEnd = 0;
  std::int64_t m_footer = 0;
  // No sum of the build was held at the ends of the range.
  bool m_exact = true;
};
