// View 61, Select Bank: the live institutions of the FI list by name, the
// account's current bank selected. Choosing one writes its FI uid into the
// account being set up at once and returns to the online setup, whose
// Cancel undoes it.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVPickList.h"
#include "screens/KVReportList.h"
#include "screens/KVView.h"

class CKVAccount;
class CFiList;

inline constexpr char16_t kSelectBankClassName[] = u"SelectBank";
inline constexpr int kBankListId = 201;

class CSelectBankView : public KVView<CSelectBankView> {
 public:
  static constexpr KVViewSpec kSpec{kSelectBankClassName, kChooseMenuId, kSelectBankTitleId, KVSeparator::kNone};

  HWND Create(HINSTANCE instance);
  // The row's institution becomes the account's bank; back to the setup.
  void Choose(int row);

  KVReportList& List() { return list_; }

 private:
  friend class KVViewSingleton<CSelectBankView>;
  friend class KVView<CSelectBankView>;
  CSelectBankView() = default;

  bool CreateList();
  void Fill();
  void PlaceList();

  void OnDestroy();
  void OnLayout(const RECT&, bool) { PlaceList(); }
  LRESULT OnNotify(const NMHDR& header) { return picker_.OnNotify(header); }
  void OnMenuCommand(UINT id);

  KVReportList list_;
  KVPickList picker_;
  CKVAccount* account_ = nullptr;
  CFiList* institutions_ = nullptr;
};
