// Define Report: which account, By payee, category or class, the period
// (a preset or custom dates) and whether empty rows are listed; Done keeps
// the choice for the run and in "Report Data".
#pragma once

#include <array>

#include "finlet/PalmDateTime.h"
#include "model/ReportDefinition.h"
#include "platform/win32.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"
#include "screens/planning/ReportViewsResources.h"

class CDefineReportView : public KVView<CDefineReportView> {
 public:
  static constexpr KVViewSpec kSpec{u"DefineReportView", kDoneCancelMenuId, kDefineReportTitleId,
                                    KVSeparator::kAt20Or32};
  enum Control { kAccount, kBy, kPeriod, kStart, kEnd, kShowEmpty, kControlCount };

  HWND Create(HINSTANCE instance);
  HWND ControlAt(Control control) const { return controls_[control]; }

 private:
  friend class KVViewSingleton<CDefineReportView>;
  friend class KVView<CDefineReportView>;
  CDefineReportView() = default;

  bool CreateControls();
  void Place(const RECT& client);
  void Fill();
  void FillAccounts();
  void SetPickers(PalmDateTime start, PalmDateTime end);
  void ApplyPreset();
  void Save();

  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnMenuCommand(UINT id);
  void OnControlCommand(HWND control, UINT id, UINT code);
  LRESULT OnNotify(const NMHDR& header);

  std::array<HWND, kControlCount> controls_{};
  std::array<HWND, 5> labels_{};
  KVForm form_;
  ReportDefinition definition_{};
  bool filling_ = false;
};
