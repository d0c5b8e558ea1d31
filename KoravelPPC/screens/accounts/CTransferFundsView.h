// Transfer Funds, from the home screen: a date, the From account, an
// amount, the To account and whether it is cleared already. OK makes the
// two linked "Transfer" transactions, the To side in its own currency.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"

class CKVAccountList;

inline constexpr char16_t kTransferFundsClassName[] = u"Transfer Funds";

// Control ids of the fields, top to bottom.
enum TransferField : int {
  kTransferDateField = 1,
  kTransferFromField,
  kTransferAmountField,
  kTransferToField,
  kTransferClearedField,
};

class CTransferFundsView : public KVView<CTransferFundsView> {
 public:
  static constexpr KVViewSpec kSpec{kTransferFundsClassName, kTransferMenuId, kTransferTitleId,
                                    KVSeparator::kAt20Or32};

  HWND Create(HINSTANCE instance);
  // OK: true when the transfer was made; otherwise the user was told why
  // (or, without a To account, not) and the amount edit has the focus.
  bool Transfer();

  HWND GetField(TransferField field) const;

 private:
  friend class KVViewSingleton<CTransferFundsView>;
  friend class KVView<CTransferFundsView>;
  CTransferFundsView() = default;

  static constexpr int kRowCount = 5;

  bool CreateControls();
  bool FillAccounts();
  void LayOut();
  bool ReadTransferAmount(std::int64_t& amount);
  int ChosenAccount(HWND combo) const;

  void OnLayout(const RECT&, bool) { LayOut(); }
  void OnMenuCommand(UINT id);
  void OnDestroy();

  KVForm form_;
  HWND labels_[kRowCount] = {};
  HWND fields_[kRowCount] = {};
  CKVAccountList* dataSet_ = nullptr;
};
