// The Reports screen: the current report as a list of one line per payee,
// category or class with its amount, the report total underneath, sorting
// by a heading tap, and the way to the definition, the chart, the details
// of a line, the preferences, the report font and the row colour.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win32.h"
#include "screens/KVReportList.h"
#include "screens/KVTotalLabel.h"
#include "screens/KVView.h"
#include "screens/planning/ReportListLook.h"
#include "screens/planning/ReportTableLines.h"
#include "screens/planning/ReportViewsResources.h"

class CKVReportList;

class CReportView : public KVView<CReportView> {
 public:
  static constexpr int kListId = 2;
  static constexpr char16_t kClassName[] = u"ReportView";
  static constexpr KVViewSpec kSpec{kClassName, kReportMenuId, kReportTitleId};
  // Three widths {icon, name, amount}; the icon width is 0 without an icon column.
  static constexpr int kStoredWidths = 3;

  HWND Create(HINSTANCE instance);
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  int LineCount() const { return lines_.Count(); }
  int SelectedLine() const { return selected_; }
  HWND ListWindow() const { return list_.Window(); }
  std::int64_t Total() const { return total_; }

 private:
  friend class KVViewSingleton<CReportView>;
  friend class KVView<CReportView>;
  CReportView() = default;

  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnMenuCommand(UINT id);
  LRESULT OnNotify(const NMHDR& header);
  void OnBackKey();
  bool OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& measure);
  bool OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item);
  HBRUSH OnStaticColour(HDC dc, HWND control);
  void OnDestroy();

  bool HasIconColumn() const { return by_ == 1; }
  void BuildLines();
  bool CreateControls(const RECT& client);
  void AddColumns(int listWidth);
  RECT ListRect(const RECT& client) const;
  RECT TotalRect(const RECT& list) const;
  void Select(int line);
  void OpenDetails(int line);
  void SortByColumn(int column);
  void ChooseRowColour();
  void SaveColumnWidths();
  int IconColumnWidth() const;

  std::unique_ptr<CKVReportList> engine_;
  ReportTableLines lines_;
  ReportListLook look_;
  KVReportList list_;
  KVTotalLabel totalLabel_;
  std::int64_t total_ = 0;
  int selected_ = -1;
  int by_ = 0;
  bool showDecimal_ = true;
  int widestName_ = 0;
  int widestAmount_ = 0;
};
