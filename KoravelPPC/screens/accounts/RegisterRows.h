// The register's rows: one per listed transaction, in list order, with
// the balance shown beside it. The cell texts are made when a row is first
// drawn and kept until the row changes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "screens/accounts/RegisterColumns.h"
#include "screens/accounts/RegisterRowSource.h"

class CKVAccountList;
class CTransaction;

// How the cell texts look.
struct RegisterTextFormat {
  bool showDecimals = true;
  bool showYear = false;
  std::u16string currencySymbol;
};

// Cells of bitmap 10654.
enum RegisterStatusIcon : int {
  kUnclearedIcon = 1,
  kClearedIcon = 2,
  kReconciledIcon = 4,
  kVoidIcon = 5,
  kDownloadedIcon = 6,
};

// What a tap on the selected row hits, by its place against the row's
// bounds and the status cell at their left.
enum class RowTapTarget {
  kNothing,     // left or right of the row
  kStatusCell,  // the status cell (also the point (-1, -1))
  kRowText,     // right of the status cell within the row
  kAboveBelow,  // within the row's width but above or below it
};
RowTapTarget ClassifyRowTap(const RECT& bounds, int statusWidth, POINT point);

class RegisterRows {
 public:
  void Reset(CKVAccountList* dataSet, RegisterTextFormat format,
             std::vector<RegisterEntry> entries);
  void Clear() { Reset(nullptr, {}, {}); }
  int Count() const { return static_cast<int>(rows_.size()); }
  bool IsRow(int row) const { return row >= 0 && row < Count(); }

  CTransaction* Transaction(int row) const;
  std::int64_t Amount(int row) const;
  std::int64_t RunningBalance(int row) const;
  int StatusIcon(int row) const;
  bool IsCleared(int row) const;
  // Reconciled or void rows keep their status on a tap.
  bool IsStatusLocked(int row) const;
  bool IsDownloaded(int row) const;
  bool IsImported(int row) const;
  // A row whose status no longer passes the Cleared or Uncleared filter.
  bool HasLeftFilter(int row, std::uint32_t filter) const;

  // The cell text of a text slot (Date to Balance); empty for none.
  const std::u16string& Text(int row, int slot);
  std::uint16_t CategoryIcon(int row);
  // Forgets the row's texts (its transaction changed).
  void Invalidate(int row);
  void Remove(int row);

  // The rows a column of amounts or balances is measured by, found in one
  // pass: `widest`, the longest text of each sign (the column is as wide
  // as the widest of them; empty without rows), and `ordinary`, the row of
  // the ordinary text by its length (KVOrdinaryRow; -1 without rows),
  // which a column too narrow for the widest keeps whole.
  struct MeasuredRows {
    std::vector<int> widest;
    int ordinary = -1;
  };
  MeasuredRows AmountRowsToMeasure() const;
  MeasuredRows BalanceRowsToMeasure() const;
  std::u16string FormatAmount(std::int64_t amount) const;
  // The date of a row with the most digits in its day and month: the Date
  // column is as wide as it (empty without rows).
  std::u16string WidestDateText() const;
  // The payee of the most characters (empty without rows): the Payee
  // column wants to be as wide as it.
  std::u16string LongestPayee() const;

 private:
  struct Texts {
    std::array<std::u16string, kRegisterSlotCount> cells;
    std::uint16_t icon = 0;
  };
  Texts& TextsOf(int row);
  std::u16string MakeText(const CTransaction& transaction, std::int64_t balance, int slot) const;
  std::u16string TypeText(const CTransaction& transaction) const;
  std::u16string ClassText(const CTransaction& transaction) const;
  std::u16string DateText(const CTransaction& transaction) const;

  CKVAccountList* dataSet_ = nullptr;
  RegisterTextFormat format_;
  std::vector<RegisterEntry> rows_;
  std::vector<std::unique_ptr<Texts>> texts_;
};
