// Report Details: the transactions behind the report line or wedge chosen
// last (the model's detail row), each with its share of the row's total,
// and the total underneath.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"
#include "screens/KVTotalLabel.h"
#include "screens/KVView.h"
#include "screens/planning/ReportDetailLines.h"
#include "screens/planning/ReportDetailList.h"
#include "screens/planning/ReportListLook.h"
#include "screens/planning/ReportViewsResources.h"

class CReportDetailsView : public KVView<CReportDetailsView> {
 public:
  static constexpr char16_t kClassName[] = u"ReportsDetailView";
  static constexpr KVViewSpec kSpec{kClassName, kDetailsMenuId};

  HWND Create(HINSTANCE instance, LPARAM argument);
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  int LineCount() const { return lines_.Count(); }
  int SelectedLine() const { return selected_; }
  std::int64_t Total() const { return lines_.Total(); }
  const ReportDetailLines& Lines() const { return lines_; }
  HWND ListWindow() const { return list_.Window(); }

 private:
  friend class KVViewSingleton<CReportDetailsView>;
  friend class KVView<CReportDetailsView>;
  CReportDetailsView() = default;

  void BuildLines(LPARAM argument);
  RECT ListRect(const RECT& client, bool afterSettingChange) const;
  RECT TotalRect(const RECT& list) const;
  void Select(int line);

  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void OnMenuCommand(UINT id);
  LRESULT OnNotify(const NMHDR& header);
  void OnBackKey();
  bool OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& measure);
  bool OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item);
  HBRUSH OnStaticColour(HDC dc, HWND control);
  void OnDestroy();

  ReportDetailLines lines_;
  ReportDetailList list_;
  ReportListLook look_;
  KVTotalLabel totalLabel_;
  std::u16string title_;
  bool byPayee_ = true;
  bool showDecimal_ = true;
  int selected_ = -1;
};
