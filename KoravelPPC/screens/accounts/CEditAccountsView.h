// The list of accounts by name, from which the user creates an account,
// edits the selected one in the account info form or deletes it (its file
// is retired, not erased).
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "screens/KVReportList.h"
#include "screens/KVViewSingleton.h"
#include "screens/KVViewWindow.h"

class CKVAccountList;

inline constexpr char16_t kEditAccountsClassName[] = u"EditAccounts";
inline constexpr int kEditAccountsListId = 123;

// The view's state block: the selected row in the second word.
struct EditAccountsState {
  std::int32_t unused;
  std::int32_t selectedRow;
};

class CEditAccountsView : public KVViewSingleton<CEditAccountsView> {
 public:
  HWND Create(HINSTANCE instance);
  void Destroy();
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  // Makes the row the selected one and its account the current account.
  int SelectRow(int row);
  // Tells the user when there is no usable selection; true when there is.
  bool CheckSelection();
  int GetSelectedIndex();
  void DeleteSelected();

  static LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND GetWindow() const { return view_.Window(); }
  HWND GetList() const { return list_.Window(); }
  int GetRowCount() const { return rowCount_; }
  int GetSelectedRow() const { return selectedRow_; }

 private:
  friend class KVViewSingleton<CEditAccountsView>;
  CEditAccountsView() = default;

  bool CreateList();
  void FillList();
  void PlaceList();
  void MarkSelected(int row);
  void OnCommand(UINT id);
  void OnNotify(const NMHDR& header);
  void OnInitMenuPopup(HMENU menu);
  void OnPaint();

  CKVAccountList* DataSet() const;

  KVViewWindow view_;
  KVReportList list_;
  int rowCount_ = 0;
  int selectedRow_ = -1;
};
