// Budget Details: the transactions behind the budget row chosen last (the
// model's detail row) with their status, date, type, payee or category and
// amount, and the row's total underneath; holding a line opens its
// transaction.
#pragma once

#include "platform/win32.h"
#include "screens/planning/BudgetListLook.h"
#include "screens/planning/ReportDetailsFrame.h"
#include "screens/planning/ReportViewsResources.h"

class CBudgetDetailsView : public ReportDetailsFrame<CBudgetDetailsView> {
 public:
  // The report details register the same class; the two never live together.
  static constexpr char16_t kClassName[] = u"ReportsDetailView";
  static constexpr KVViewSpec kSpec{kClassName, kDetailsMenuId};
  static constexpr ViewId kViewId = kBudgetDetailsView;

  HWND Create(HINSTANCE instance, LPARAM argument);

 private:
  friend class KVViewSingleton<CBudgetDetailsView>;
  friend class KVView<CBudgetDetailsView>;
  friend class ReportDetailsFrame<CBudgetDetailsView>;
  CBudgetDetailsView() = default;

  RECT ListRect(const RECT& client) const;
  RECT TotalRect(const RECT& client) const;

  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void OnMenuCommand(UINT id);
  void OnBackKey() { kv::Back(); }
  void OnDestroy();

  BudgetListLook look_;
};
