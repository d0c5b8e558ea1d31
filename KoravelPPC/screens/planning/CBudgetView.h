// The Budgets screen: a line per payee, category or class with its monthly
// budget over the period, the actual amount and, when chosen, the
// difference, a totals line under the amount columns, sorting by a heading
// tap, and the way to the definition, a row's budget amount or details,
// the preferences, the font and the row colour.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "screens/KVTotalLabel.h"
#include "screens/planning/BudgetLines.h"
#include "screens/planning/BudgetListLook.h"
#include "screens/planning/ReportTableFrame.h"
#include "screens/planning/ReportViewsResources.h"

class CBudgetView : public ReportTableFrame<CBudgetView> {
 public:
  static constexpr char16_t kClassName[] = u"BudgetView";
  static constexpr KVViewSpec kSpec{kClassName, kBudgetMenuId, kBudgetTitleId};
  static constexpr ViewId kViewId = kBudgetView;
  // {icon, name, Budget, Actual, Difference}.
  static constexpr int kStoredWidths = 5;
  static constexpr int kAmountColumns = 3;

  int LineCount() const { return lines_.Count(); }
  const BudgetLine* Line(int index) const { return lines_.At(index); }
  // The total under Budget (0), Actual (1) or Difference (2); null when not shown.
  HWND TotalLabel(int amount) const { return totals_[amount].Window(); }

 private:
  friend class KVViewSingleton<CBudgetView>;
  friend class KVView<CBudgetView>;
  friend class ReportTableFrame<CBudgetView>;
  CBudgetView() = default;

  void OnMenuCommand(UINT id);
  LRESULT OnNotify(const NMHDR& header);
  void OnBackKey();
  bool OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item);
  HBRUSH OnStaticColour(HDC dc, HWND control);
  void OnDestroy();

  bool HasIconColumn() const { return look_.Record().by == 1; }
  bool Shown(int amountColumn) const { return look_.Record().flags[amountColumn] != 0; }
  void BuildLines();
  void RebuildLines() { lines_.Build(*engine_, showDecimal_); }
  const FontSetting& ListFont() const { return look_.Record().font; }
  void AddColumns(int listWidth);
  // The amount column's need: its heading, total and lines whole; its
  // ordinary width that of its ordinary lines.
  void MeasureAmount(int amountColumn, KVListColumn& column) const;
  // Amounts keep this far from their cell's edges, apart from their neighbours'.
  int AmountInset() const { return Layout().S(3); }
  void AddTotals(const RECT& list);
  void MoveTotals(const RECT& list);
  void MoveTotal(int amount, const RECT& place);
  // A tap without a hold: the budget amount or the details of the row.
  void OnTap(int line, POINT at);
  void SortByColumn(int column);
  void ChooseRowColour();
  void SaveColumnWidths();
  std::int64_t TotalOf(int amountColumn) const;

  BudgetListLook look_;
  BudgetLines lines_;
  KVTotalLabel totals_[kAmountColumns];
  // Which list column shows each amount, -1 when hidden.
  int amountColumn_[kAmountColumns] = {-1, -1, -1};
  RECT placedTotals_[kAmountColumns] = {};
  int totalWidths_[kAmountColumns] = {};  // each total's text, measured once shown
  bool showDecimal_ = true;
};
