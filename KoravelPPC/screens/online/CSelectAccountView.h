// View 62, Select Account: the accounts the bank reported to the online
// setup, by type and number. Choosing one gives the account being set up
// its number, type and routing number at once and returns to the setup.
#pragma once

#include <memory>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVPickList.h"
#include "screens/KVReportList.h"
#include "screens/KVView.h"

class CFiAccountsList;
class CKVAccount;

inline constexpr char16_t kSelectAccountClassName[] = u"SelectAccount";
inline constexpr int kBankAccountListId = 3;

class CSelectAccountView : public KVView<CSelectAccountView> {
 public:
  static constexpr KVViewSpec kSpec{kSelectAccountClassName, kChooseMenuId, kSelectAccountTitleId,
                                    KVSeparator::kNone};

  // The argument is the bank's accounts list, which the view takes over.
  HWND Create(HINSTANCE instance, LPARAM argument);
  // The row's bank account into the account being set up; stays after a
  // refusal.
  void Choose(int row);

  KVReportList& List() { return list_; }

 private:
  friend class KVViewSingleton<CSelectAccountView>;
  friend class KVView<CSelectAccountView>;
  CSelectAccountView() = default;

  bool CreateList();
  void Fill();
  void PlaceList(int topOffset);

  void OnDestroy();
  void OnLayout(const RECT&, bool);
  LRESULT OnNotify(const NMHDR& header) { return picker_.OnNotify(header); }
  void OnMenuCommand(UINT id);

  KVReportList list_;
  KVPickList picker_;
  std::unique_ptr<CFiAccountsList> accounts_;
  CKVAccount* account_ = nullptr;
};
