// Scheduled Transactions: every scheduled transaction of the data set with
// its payee, frequency and amount. New and Edit open the transaction
// editor in its scheduled modes, Delete removes the selected one after a
// question, Done works out the next reminder and goes back.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "screens/KVListEditor.h"
#include "screens/KVReportList.h"
#include "screens/KVView.h"
#include "screens/planning/ScheduleViewsResources.h"
#include "screens/planning/ScheduledRows.h"

class CScheduledList;

// The view's state block: a flag, then the selected row.
struct ScheduledTransactionsState {
  std::uint32_t filled;
  std::int32_t selectedRow;
};

class CScheduledTransactionsView : public KVView<CScheduledTransactionsView> {
 public:
  static constexpr char16_t kClassName[] = u"ScheduledTransactions";
  static constexpr char16_t kWidthsValue[] = u"editScheTransColumnWidth";
  static constexpr KVViewSpec kSpec{kClassName, kScheduledMenuId, kScheduledTitleId};

  HWND Create(HINSTANCE instance);
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  HWND GetList() const { return list_.Window(); }
  int GetRowCount() const { return editor_.RowCount(); }
  int GetSelectedRow() const { return editor_.SelectedRow(); }
  const ScheduledRows& Rows() const { return rows_; }

 private:
  friend class KVViewSingleton<CScheduledTransactionsView>;
  friend class KVView<CScheduledTransactionsView>;
  CScheduledTransactionsView() = default;

  static CScheduledList* Scheduled();
  static bool HasAccounts();
  void AttachEditor();
  void EnableMenu();
  bool CreateList();
  void PlaceList();
  void Fill();
  bool DeleteRow(int row);
  void Edit();
  void Done();

  void OnDestroy();
  void OnLayout(const RECT&, bool) { PlaceList(); }
  void OnMenuCommand(UINT id);
  LRESULT OnNotify(const NMHDR& header) { return editor_.OnNotify(header); }
  void OnBackKey() { Done(); }

  KVReportList list_;
  KVListEditor editor_;
  ScheduledRows rows_;
};
