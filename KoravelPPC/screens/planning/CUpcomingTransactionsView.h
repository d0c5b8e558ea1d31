// Upcoming Transactions: the occurrences of the scheduled transactions due
// through the chosen horizon. Record posts the first outstanding occurrence
// of a series into its account, Skip moves the series on without one,
// Record All posts them all, Edit opens the occurrence in the transaction
// editor; Done keeps the Through choice, Cancel does not.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "screens/KVForm.h"
#include "screens/KVListEditor.h"
#include "screens/KVReportList.h"
#include "screens/KVView.h"
#include "screens/planning/ScheduleViewsResources.h"
#include "screens/planning/UpcomingRows.h"

class CKVPreferences;

// The view's state block: a flag, the selected row and the Through choice.
struct UpcomingTransactionsState {
  std::uint32_t filled;
  std::int32_t selectedRow;
  std::int32_t through;
};

class CUpcomingTransactionsView : public KVView<CUpcomingTransactionsView> {
 public:
  static constexpr char16_t kClassName[] = u"UpcomingTransactions";
  static constexpr char16_t kWidthsValue[] = u"editUpcommTransColumnWidth";
  static constexpr KVViewSpec kSpec{kClassName, kUpcomingMenuId, kUpcomingTitleId};

  HWND Create(HINSTANCE instance);
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  HWND GetList() const { return list_.Window(); }
  HWND GetThroughCombo() const { return through_; }
  int GetSelectedRow() const { return editor_.SelectedRow(); }
  const UpcomingRows& Rows() const { return rows_; }

 private:
  friend class KVViewSingleton<CUpcomingTransactionsView>;
  friend class KVView<CUpcomingTransactionsView>;
  CUpcomingTransactionsView() = default;

  static CKVPreferences* Settings();
  bool CreateControls();
  void AttachEditor();
  void Place(const RECT& client);
  int Through() const;
  // A stored choice outside the list selects the default.
  void SelectThrough(unsigned stored);
  bool Rebuild();
  void ShowRow(int row);
  // The selected row after the checks, or -1 once the user was told why not.
  int CheckedFirstPending();
  // True once the user was told that the row waits for an earlier occurrence.
  bool RefusedOutOfOrder(int row);
  void EditRow(int row);
  void Record();
  void Skip();
  void RecordAll();
  void Done();

  void OnDestroy();
  void OnLayout(const RECT& client, bool) { Place(client); }
  void OnMenuCommand(UINT id);
  void OnControlCommand(HWND control, UINT id, UINT code);
  LRESULT OnNotify(const NMHDR& header);
  void OnBackKey() { kv::Back(0); }

  KVReportList list_;
  KVListEditor editor_;
  KVForm form_;
  HWND label_ = nullptr;
  HWND through_ = nullptr;
  UpcomingRows rows_;
};
