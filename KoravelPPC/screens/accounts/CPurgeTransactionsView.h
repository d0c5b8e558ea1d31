// Purge Transactions, from the register: every transaction of the current
// account dated before a day, every cleared one, or every reconciled one
// leaves the register after a question; the balances stay as they were.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"

class CKVAccount;

inline constexpr char16_t kPurgeTransactionsClassName[] = u"Purge Transactions";

// Control ids, top to bottom.
enum PurgeField : int {
  kPurgeDateField = 1,
  kPurgeBeforeField,
  kPurgeClearedField,
  kPurgeReconciledField,
};

class CPurgeTransactionsView : public KVView<CPurgeTransactionsView> {
 public:
  // The kinds of CKVAccount::Purge.
  enum Kind { kBeforeDate = 0, kCleared = 1, kReconciled = 2 };
  static constexpr KVViewSpec kSpec{kPurgeTransactionsClassName, kPurgeMenuId, kPurgeTitleId,
                                    KVSeparator::kAt20Or32};

  HWND Create(HINSTANCE instance);
  // Purge: after Yes to the question, the chosen transactions purged;
  // false when the user declined.
  bool ConfirmAndPurge();

  HWND GetField(PurgeField field) const;

 private:
  friend class KVViewSingleton<CPurgeTransactionsView>;
  friend class KVView<CPurgeTransactionsView>;
  CPurgeTransactionsView() = default;

  bool CreateControls();
  void LayOut();
  int ChosenKind() const;
  std::uint32_t ChosenDay() const;

  void OnLayout(const RECT&, bool) { LayOut(); }
  void OnMenuCommand(UINT id);
  void OnPen(UINT message, POINT point);
  void OnDestroy();

  KVForm form_;
  HWND beforeRadio_ = nullptr;
  HWND datePicker_ = nullptr;
  HWND clearedRadio_ = nullptr;
  HWND reconciledRadio_ = nullptr;
  CKVAccount* account_ = nullptr;
};
