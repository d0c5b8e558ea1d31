// The budget or report preferences: three on/off choices kept in "Budget
// Setting" (the budget columns) or "Report Setting" (the pie chart's labels).
#pragma once

#include <array>

#include "model/ViewSettingRecord.h"
#include "platform/win32.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"
#include "screens/planning/ReportViewsResources.h"

class CBudgetPreferencesView : public KVView<CBudgetPreferencesView> {
 public:
  static constexpr int kReportMode = 0;
  static constexpr int kBudgetMode = 1;
  static constexpr KVViewSpec kSpec{u"Budget Preferences", kDoneCancelMenuId};

  HWND Create(HINSTANCE instance, LPARAM mode);

  int Mode() const { return mode_; }
  HWND CheckBox(int index) const { return boxes_[index]; }

 private:
  friend class KVViewSingleton<CBudgetPreferencesView>;
  friend class KVView<CBudgetPreferencesView>;
  CBudgetPreferencesView() = default;

  bool CreateControls();
  void Load();
  void Save();

  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void OnMenuCommand(UINT id);

  int mode_ = kBudgetMode;
  HWND label_ = nullptr;
  std::array<HWND, 3> boxes_{};
  KVForm form_;
  ViewSettingRecord record_;
};
