// Adjust Ending Balance, from the register: the current account's balance
// or cleared balance set to a typed amount. No transaction is made: the
// difference goes into the opening balance, so every running balance of
// the register moves by it.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"

class CKVAccount;

inline constexpr char16_t kAdjustEndingBalanceClassName[] = u"Adjust Ending Balance";

// Control ids.
enum AdjustField : int {
  kAdjustKindField = 1,
  kAdjustAmountField,
};

class CAdjustEndingBalanceView : public KVView<CAdjustEndingBalanceView> {
 public:
  // The kinds of CKVAccount::GetBalanceByKind, in the drop-down's order.
  enum Kind { kBalance = 0, kCleared = 1 };
  static constexpr KVViewSpec kSpec{kAdjustEndingBalanceClassName, kAdjustBalanceMenuId, kAdjustTitleId,
                                    KVSeparator::kAt20Or32};

  HWND Create(HINSTANCE instance);
  // The chosen kind's balance into the edit.
  void ShowCurrentBalance();
  // Ok: false when the amount was refused.
  bool Apply();

  HWND GetField(AdjustField field) const { return field == kAdjustKindField ? kindCombo_ : amountEdit_; }

 private:
  friend class KVViewSingleton<CAdjustEndingBalanceView>;
  friend class KVView<CAdjustEndingBalanceView>;
  CAdjustEndingBalanceView() = default;

  bool CreateControls();
  void LayOut();
  int ChosenKind() const;

  void OnLayout(const RECT&, bool) { LayOut(); }
  void OnMenuCommand(UINT id);
  void OnControlCommand(HWND control, UINT id, UINT code);
  void OnDestroy();

  KVForm form_;
  HWND label_ = nullptr;
  HWND kindCombo_ = nullptr;
  HWND amountEdit_ = nullptr;
  CKVAccount* account_ = nullptr;
};
