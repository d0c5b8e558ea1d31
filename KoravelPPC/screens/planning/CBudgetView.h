// The Budgets screen: a line per payee, category or class with its monthly
// budget over the period, the actual amount and, when chosen, the
// difference, a totals line under the amount columns, sorting by a heading
// tap, and the way to the definition, a row's budget amount or details,
// the preferences, the font and the row colour.
#pragma once

#include <cstdint>
#include <memory>

#include "model/ViewSettingRecord.h"
#include "platform/win32.h"
#include "screens/KVReportList.h"
#include "screens/KVTotalLabel.h"
#include "screens/KVView.h"
#include "screens/planning/BudgetLines.h"
#include "screens/planning/ReportViewsResources.h"

class CKVReportList;

class CBudgetView : public KVView<CBudgetView> {
 public:
  static constexpr int kListId = 2;
  static constexpr char16_t kClassName[] = u"BudgetView";
  static constexpr KVViewSpec kSpec{kClassName, kBudgetMenuId, kBudgetTitleId};
  // {icon, name, Budget, Actual, Difference}.
  static constexpr int kStoredWidths = 5;
  static constexpr int kAmountColumns = 3;

  HWND Create(HINSTANCE instance);
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  int LineCount() const { return lines_.Count(); }
  const BudgetLine* Line(int index) const { return lines_.At(index); }
  int SelectedLine() const { return selected_; }
  HWND ListWindow() const { return list_.Window(); }

 private:
  friend class KVViewSingleton<CBudgetView>;
  friend class KVView<CBudgetView>;
  CBudgetView() = default;

  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnMenuCommand(UINT id);
  LRESULT OnNotify(const NMHDR& header);
  void OnBackKey();
  bool OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& measure);
  bool OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item);
  HBRUSH OnStaticColour(HDC dc, HWND control);
  void OnDestroy();

  bool HasIconColumn() const { return record_.by == 1; }
  bool Shown(int amountColumn) const { return record_.flags[amountColumn] != 0; }
  void BuildLines();
  bool CreateControls(const RECT& client);
  void AddColumns(int listWidth);
  void CreateTotals();
  void PlaceTotals();
  void MoveTotal(int amount, const RECT& place);
  RECT ListRect(const RECT& client) const;
  int TotalsTop(const RECT& list) const;
  void Select(int line);
  void OnTap(const NMRGINFO& gesture);
  void SortByColumn(int column);
  void ChooseRowColour();
  void SaveColumnWidths();
  void ReleaseStrip();
  std::int64_t TotalOf(int amountColumn) const;

  ViewSettingRecord record_;
  std::unique_ptr<CKVReportList> engine_;
  BudgetLines lines_;
  KVReportList list_;
  KVTotalLabel totals_[kAmountColumns];
  HBITMAP strip_ = nullptr;
  // Which list column shows each amount, -1 when hidden.
  int amountColumn_[kAmountColumns] = {-1, -1, -1};
  RECT placedTotals_[kAmountColumns] = {};
  int selected_ = -1;
  bool showDecimal_ = true;
};
