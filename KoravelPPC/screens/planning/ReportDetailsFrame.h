// The frame of the report and budget details screens: a view whose body
// is a ReportDetailPanel, with its state block, list notifications, owner
// drawing, total colour and title. `View` names its id in `kViewId`.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"
#include "screens/KVTitleStrip.h"
#include "screens/KVView.h"
#include "screens/planning/ReportDetailPanel.h"

template <class View>
class ReportDetailsFrame : public KVView<View> {
 public:
  void SaveState(void* block) const { panel_.SaveState(View::kViewId, block); }
  void RestoreState(const void* block) { panel_.RestoreState(View::kViewId, block); }

  int LineCount() const { return panel_.LineCount(); }
  int SelectedLine() const { return panel_.SelectedLine(); }
  std::int64_t Total() const { return panel_.Total(); }
  const ReportDetailLines& Lines() const { return panel_.Lines(); }
  HWND ListWindow() const { return panel_.ListWindow(); }

  LRESULT OnNotify(const NMHDR& header) { return panel_.OnNotify(this->Window(), header); }
  bool OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& measure) { return panel_.OnMeasureItem(controlId, measure); }
  bool OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item) { return panel_.OnDrawItem(controlId, item); }
  HBRUSH OnStaticColour(HDC dc, HWND control) { return panel_.OnStaticColour(dc, control); }

 protected:
  ReportDetailsFrame() = default;

  // The panel's lines and the title over them, "<title>:<row name>".
  void BuildPanel(LPARAM argument, bool byPayee, const CKVPreferences* settings, UINT titleId) {
    panel_.Build(argument, byPayee, settings);
    title_ = panel_.Title(titleId);
  }
  void PaintTitle(HDC dc) const { KVTitleStrip::PaintText(this->Window(), dc, title_.c_str()); }

  ReportDetailPanel panel_;

 private:
  std::u16string title_;
};
