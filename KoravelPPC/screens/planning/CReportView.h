// The Reports screen: the current report as a list of one line per payee,
// category or class with its amount, the report total underneath, sorting
// by a heading tap, and the way to the definition, the chart, the details
// of a line, the preferences, the report font and the row colour.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "screens/KVTotalLabel.h"
#include "screens/planning/ReportListLook.h"
#include "screens/planning/ReportTableFrame.h"
#include "screens/planning/ReportTableLines.h"
#include "screens/planning/ReportViewsResources.h"

class CReportView : public ReportTableFrame<CReportView> {
 public:
  static constexpr char16_t kClassName[] = u"ReportView";
  static constexpr KVViewSpec kSpec{kClassName, kReportMenuId, kReportTitleId};
  static constexpr ViewId kViewId = kReportView;
  // Three widths {icon, name, amount}; the icon width is 0 without an icon column.
  static constexpr int kStoredWidths = 3;

  int LineCount() const { return lines_.Count(); }
  std::int64_t Total() const { return total_; }

 private:
  friend class KVViewSingleton<CReportView>;
  friend class KVView<CReportView>;
  friend class ReportTableFrame<CReportView>;
  CReportView() = default;

  void OnMenuCommand(UINT id);
  LRESULT OnNotify(const NMHDR& header);
  void OnBackKey();
  bool OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item);
  HBRUSH OnStaticColour(HDC dc, HWND control);
  void OnDestroy();

  bool HasIconColumn() const { return by_ == 1; }
  void BuildLines();
  void RebuildLines() { lines_.Build(*engine_, engine_->GetDataSet(), showDecimal_); }
  const FontSetting& ListFont() const { return look_.Record().font; }
  void AddColumns(int listWidth);
  void AddTotals(const RECT& list);
  void MoveTotals(const RECT& list) { totalLabel_.Move(TotalRect(list)); }
  RECT TotalRect(const RECT& list) const;
  void OpenDetails(int line);
  void SortByColumn(int column);
  void ChooseRowColour();
  void SaveColumnWidths();

  ReportTableLines lines_;
  ReportListLook look_;
  KVTotalLabel totalLabel_;
  std::int64_t total_ = 0;
  int by_ = 0;
  bool showDecimal_ = true;
};
