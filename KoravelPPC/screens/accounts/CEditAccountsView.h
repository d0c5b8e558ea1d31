// The list of accounts by name, from which the user creates an account,
// edits the selected one in the account info form or deletes it (its file
// is retired, not erased).
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVListEditor.h"
#include "screens/KVReportList.h"
#include "screens/KVView.h"

class CKVAccountList;

inline constexpr char16_t kEditAccountsClassName[] = u"EditAccounts";
inline constexpr int kEditAccountsListId = 123;

// The view's state block: the selected row in the second word.
struct EditAccountsState {
  std::int32_t unused;
  std::int32_t selectedRow;
};

class CEditAccountsView : public KVView<CEditAccountsView> {
 public:
  static constexpr KVViewSpec kSpec{kEditAccountsClassName, kEditAccountsMenuId, kEditAccountsTitleId};

  HWND Create(HINSTANCE instance);
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  // Makes the row the selected one and its account the current account.
  int SelectRow(int row) { return editor_.SelectRow(row); }

  HWND GetList() const { return list_.Window(); }
  int GetRowCount() const { return editor_.RowCount(); }
  int GetSelectedRow() const { return editor_.SelectedRow(); }

 private:
  friend class KVViewSingleton<CEditAccountsView>;
  friend class KVView<CEditAccountsView>;
  CEditAccountsView() = default;

  bool CreateList();
  void FillList();
  void PlaceList();
  void OnDestroy() { list_.Destroy(); }
  void OnLayout(const RECT&, bool) { PlaceList(); }
  void OnMenuCommand(UINT id);
  LRESULT OnNotify(const NMHDR& header) { return editor_.OnNotify(header); }
  void OnInitMenuPopup(HMENU menu);

  CKVAccountList* DataSet() const;

  KVReportList list_;
  KVListEditor editor_;
};
