// Define Budget: the budget screens' rows by payee, category or class, one
// of the six calendar periods and whether empty rows are listed; Done
// keeps the choice for the run and in "Budget Setting".
#pragma once

#include <array>

#include "platform/win32.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"
#include "screens/planning/ReportViewsResources.h"

class CDefineBudgetView : public KVView<CDefineBudgetView> {
 public:
  static constexpr KVViewSpec kSpec{u"Define Budget", kDoneCancelMenuId, kDefineBudgetTitleId,
                                    KVSeparator::kAt20Or32};
  enum Control { kBy, kPeriod, kShowEmpty, kControlCount };

  HWND Create(HINSTANCE instance);
  HWND ControlAt(Control control) const { return controls_[control]; }

 private:
  friend class KVViewSingleton<CDefineBudgetView>;
  friend class KVView<CDefineBudgetView>;
  CDefineBudgetView() = default;

  bool CreateControls();
  void Place(const RECT& client);
  void Fill();
  void Save();

  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnMenuCommand(UINT id);
  void OnPen(UINT message, POINT point);

  std::array<HWND, kControlCount> controls_{};
  std::array<HWND, 2> labels_{};
  KVForm form_;
};
