// The first step of reconciling the current account: the statement's
// beginning balance, ending balance and closing date, proposed from the
// account. Continue stores them as the statement in progress and goes on
// to the reconcile list; Cancel stores nothing.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"

class CKVAccount;

inline constexpr char16_t kReconcileSetupClassName[] = u"Reconcile Setup";

// Control ids of the fields, top to bottom.
enum ReconcileSetupField : int {
  kClosingDateField = 1,
  kBeginningBalanceField,
  kEndingBalanceField,
};

class CReconcileSetupView : public KVView<CReconcileSetupView> {
 public:
  static constexpr KVViewSpec kSpec{kReconcileSetupClassName, kReconcileSetupMenuId,
                                    kReconcileSetupTitleId, KVSeparator::kAt20Or32Or28};

  HWND Create(HINSTANCE instance);
  // Continue: the statement into the account; false when an amount was
  // refused (the beginning balance stays stored when only the ending one was).
  bool Save();

  HWND GetField(ReconcileSetupField field) const;

 private:
  friend class KVViewSingleton<CReconcileSetupView>;
  friend class KVView<CReconcileSetupView>;
  CReconcileSetupView() = default;

  static constexpr int kRowCount = 3;

  bool CreateControls();
  void LayOut();
  void LoadProposal();

  void OnLayout(const RECT&, bool) { LayOut(); }
  void OnMenuCommand(UINT id);
  void OnDestroy();

  KVForm form_;
  HWND prompt_ = nullptr;
  HWND labels_[kRowCount] = {};
  HWND beginningEdit_ = nullptr;
  HWND endingEdit_ = nullptr;
  HWND datePicker_ = nullptr;
  CKVAccount* account_ = nullptr;
};
