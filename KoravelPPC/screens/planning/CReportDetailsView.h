// Report Details: the transactions behind the report line or wedge chosen
// last (the model's detail row), each with its share of the row's total,
// and the total underneath.
#pragma once

#include "platform/win32.h"
#include "screens/planning/ReportDetailsFrame.h"
#include "screens/planning/ReportListLook.h"
#include "screens/planning/ReportViewsResources.h"

class CReportDetailsView : public ReportDetailsFrame<CReportDetailsView> {
 public:
  static constexpr char16_t kClassName[] = u"ReportsDetailView";
  static constexpr KVViewSpec kSpec{kClassName, kDetailsMenuId};
  static constexpr ViewId kViewId = kReportDetailsView;

  HWND Create(HINSTANCE instance, LPARAM argument);

 private:
  friend class KVViewSingleton<CReportDetailsView>;
  friend class KVView<CReportDetailsView>;
  friend class ReportDetailsFrame<CReportDetailsView>;
  CReportDetailsView() = default;

  RECT ListRect(const RECT& client, bool afterSettingChange) const;
  RECT TotalRect(const RECT& list) const;

  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void OnMenuCommand(UINT id);
  void OnBackKey();
  void OnDestroy();

  ReportListLook look_;
};
