// The report pie chart: the incomes or the expenses of the current report
// as wedges with their labels; a tap or Enter on a wedge opens its details.
#pragma once

#include <cstdint>
#include <memory>

#include "model/ReportDataRecord.h"
#include "model/ViewSettingRecord.h"
#include "platform/win32.h"
#include "screens/planning/ReportPieChart.h"
#include "screens/KVView.h"
#include "screens/planning/ReportViewsResources.h"

// A forward declaration is enough for the pointer member, but code that creates or destroys a view
// needs the full type.
class CKVReportList;

// Holds the computed report and the chart made from it together, since wedge indexes are used
// against both.
class CReportChartView : public KVView<CReportChartView> {
 public:
  static constexpr char16_t kClassName[] = u"ReportChartView";
  static constexpr KVViewSpec kSpec{kClassName, kChartMenuId};
  // Blue, for the outline around the chosen wedge.
  static constexpr COLORREF kOutlineColour = RGB(0, 0, 255);

  HWND Create(HINSTANCE instance);
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  const ReportPieChart& Chart() const { return chart_; }
  int Selected() const { return selected_; }
  int Sign() const { return sign_; }
  std::int64_t Total() const { return total_; }

 private:
  friend class KVViewSingleton<CReportChartView>;
  friend class KVView<CReportChartView>;
  CReportChartView() = default;

  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void OnMenuCommand(UINT id);
  void OnKey(UINT key);
  void OnPen(UINT message, POINT point);
  void OnBackKey();
  void OnDestroy();

  void BuildWedges();
  void PaintWedges(HDC dc) const;
  void PaintLabels(HDC dc, const RECT& client) const;
  HFONT CreateLabelFont() const;
  void LayOutChart(const RECT& client);
  void DrawOutline(int wedge, COLORREF colour) const;
  void MoveOutline(int wedge);
  void SetSign(int sign);
  void Open(int wedge);
  void ChooseWedge(int wedge);

  // Null when there was no account list or definition; Open and ChooseWedge check it before use.
  std::unique_ptr<CKVReportList> engine_;
  ReportPieChart chart_;
  ReportDataRecord reportData_;
  // Its first three flags decide what the label texts contain.
  ViewSettingRecord labels_;
  std::int64_t total_ = 0;
  // 1 for incomes, 2 for expenses; taken from the held definition on each build.
  int sign_ = 2;
  // The wedge that Enter opens, or -1 for none.
  int selected_ = -1;
  // The wedge with the outline, or -1. It can differ from selected_: a lift inside the circle
  // removes the outline but keeps the selection.
  int outlined_ = -1;
  int pressed_ = -1;  // the wedge the pen went down on
  bool ready_ = false;
};
