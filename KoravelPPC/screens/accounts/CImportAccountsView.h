// Moves the transactions of the accounts waiting in the import folder, one
// at a time, into an existing account or into a new one named by the user,
// then deletes the waiting account's file.
#pragma once

#include <string>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"

class CKVAccount;
class CKVAccountList;
class CKVImportAccountList;

inline constexpr char16_t kImportAccountsClassName[] = u"ImportAccounts";
inline constexpr int kImportFromListId = 102;
inline constexpr int kImportIntoListId = 103;
inline constexpr int kImportNameEditId = 101;
inline constexpr char16_t kNewAccountItem[] = u"<NewAccount>";

class CImportAccountsView : public KVView<CImportAccountsView> {
 public:
  static constexpr KVViewSpec kSpec{kImportAccountsClassName, kImportAccountsMenuId,
                                    kImportAccountsTitleId, KVSeparator::kAt20Or28};

  HWND Create(HINSTANCE instance, LPARAM argument);

  // One import of the chosen pending account; true while pending accounts remain.
  bool ImportSelected();

  HWND GetFromList() const { return fromList_; }
  HWND GetIntoList() const { return intoList_; }
  HWND GetNameEdit() const { return nameEdit_; }
  HWND GetNameLabel() const { return nameLabel_; }

 private:
  friend class KVViewSingleton<CImportAccountsView>;
  friend class KVView<CImportAccountsView>;
  CImportAccountsView() = default;

  static constexpr int kLabelCount = 3;

  bool CreateControls();
  void LayOut();
  void WidenToItsText(HWND label, const RECT& client);
  void FillLists();
  void ShowNameField(bool shown);
  void OnSelectionChanged();

  // Each answers whether the source's transactions now belong to a saved
  // target; the pending file may then go.
  bool ImportIntoNewAccount(CKVAccount& source);
  void SaveImport(int fromIndex);

  void OnLayout(const RECT&, bool) { LayOut(); }
  void OnMenuCommand(UINT id);
  void OnControlCommand(HWND control, UINT id, UINT code);

  CKVAccountList* DataSet() const;
  CKVImportAccountList* ImportList() const;
  int AccountCount() const;
  int PendingCount() const;

  HWND labels_[kLabelCount] = {};
  HWND fromList_ = nullptr;
  HWND intoList_ = nullptr;
  HWND nameLabel_ = nullptr;
  HWND nameEdit_ = nullptr;
  KVForm form_;
  LPARAM argument_ = 0;
};
