// Moves the transactions of the accounts waiting in the import folder, one
// at a time, into an existing account or into a new one named by the user,
// then deletes the waiting account's file.
#pragma once

#include <string>

#include "platform/win32.h"
#include "screens/KVFocusRing.h"
#include "screens/KVFormScroller.h"
#include "screens/KVViewSingleton.h"
#include "screens/KVViewWindow.h"

class CKVAccount;
class CKVAccountList;
class CKVImportAccountList;

inline constexpr char16_t kImportAccountsClassName[] = u"ImportAccounts";
inline constexpr int kImportFromListId = 102;
inline constexpr int kImportIntoListId = 103;
inline constexpr int kImportNameEditId = 101;
inline constexpr char16_t kNewAccountItem[] = u"<NewAccount>";

class CImportAccountsView : public KVViewSingleton<CImportAccountsView> {
 public:
  HWND Create(HINSTANCE instance, LPARAM argument);
  void Destroy();

  // One import of the chosen pending account; true while pending accounts remain.
  bool ImportSelected();

  static LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND GetWindow() const { return view_.Window(); }
  HWND GetFromList() const { return fromList_; }
  HWND GetIntoList() const { return intoList_; }
  HWND GetNameEdit() const { return nameEdit_; }
  HWND GetNameLabel() const { return nameLabel_; }

 private:
  friend class KVViewSingleton<CImportAccountsView>;
  CImportAccountsView() = default;

  static constexpr int kLabelCount = 3;

  bool CreateControls();
  HWND CreateLabel(const char16_t* text, int index);
  HWND CreateList(int id);
  void Layout();
  void FillLists();
  void ShowNameField(bool shown);
  void OnSelectionChanged();

  // Each answers whether the source's transactions now belong to a saved
  // target; the pending file may then go.
  bool ImportIntoNewAccount(CKVAccount& source);
  bool ImportIntoAccount(CKVAccount& source, CKVAccount& target);
  void FinishImport(int fromIndex);

  void OnCommand(UINT id, UINT code, HWND control);
  void OnKeyDown(UINT key);
  void OnPaint();

  CKVAccountList* DataSet() const;
  CKVImportAccountList* ImportList() const;
  int AccountCount() const;
  int PendingCount() const;

  KVViewWindow view_;
  HWND labels_[kLabelCount] = {};
  HFONT labelFonts_[kLabelCount] = {};
  HWND fromList_ = nullptr;
  HWND intoList_ = nullptr;
  HWND nameLabel_ = nullptr;
  HWND nameEdit_ = nullptr;
  KVFocusRing focus_;
  KVFormScroller scroller_;
  LPARAM argument_ = 0;
};
