// The register of the current account: the account name as title, the
// filter drop-down, one row per transaction, the footer with the balance
// or the cleared balance and the bar of eight image buttons. Its commands,
// row actions and online actions are in CStatementsReportActions.cpp and
// CStatementsReportGoOnline.cpp.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVBalanceFooter.h"
#include "screens/KVFocusRing.h"
#include "screens/KVView.h"
#include "screens/accounts/RegisterListPane.h"
#include "shell/KVButtonBar.h"

class CKVAccount;

inline constexpr char16_t kRegisterClassName[] = u"StatementsReport";

// The view's state block.
struct RegisterState {
  std::int32_t unused0;
  std::int32_t selectedRow;
  std::int32_t unused1[3];
  std::int32_t widths[kRegisterSlotCount];  // by slot; 0 for a hidden one
  std::int32_t widthsValid;
  std::int32_t balanceKind;
  std::int32_t focusedControl;  // 0 filter, 1 list, 2 balance kind, 3 button bar; -1 none
  std::int32_t focusedButton;
};
static_assert(sizeof(RegisterState) == 76);

class CStatementsReportView : public KVView<CStatementsReportView> {
 public:
  static constexpr KVViewSpec kSpec{kRegisterClassName, kRegisterMenuId};
  enum BalanceKind { kBalance = 0, kCleared = 1 };
  enum FocusSlot { kFocusFilter = 0, kFocusList = 1, kFocusBalanceKind = 2, kFocusBar = 3 };

  HWND Create(HINSTANCE instance, LPARAM argument);
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  // Row actions and commands.
  void OpenSelected();
  // 0 nothing, 1 the status changed, 2 the row is to be opened.
  int OnRowTap(POINT point);
  void ShowRowMenu(POINT point);
  void GoToEnd(int end);
  void CheckUnacceptedTransactions();
  // 1 when transactions came in.
  int GoOnline();
  // Posts the change-online-password view with the bank's password rules.
  void ChangeOnlinePassword();

  HWND GetList() const { return pane_.List(); }
  HWND GetFilterCombo() const { return pane_.FilterCombo(); }
  HWND GetBalanceCombo() const { return footer_.Combo(); }
  HWND GetFooterLabel() const { return footer_.Label(); }
  const KVButtonBar& Bar() const { return bar_; }
  RegisterListPane& Pane() { return pane_; }
  int GetBalanceKind() const { return balanceKind_; }
  std::int64_t GetFooterBalance() const { return footer_.Amount(); }

 private:
  friend class KVViewSingleton<CStatementsReportView>;
  friend class KVView<CStatementsReportView>;
  CStatementsReportView() : pane_(RegisterListPane::kRegister) {}

  // ---- building
  void CreateControls();
  void CreateButtonBar();
  void CreateRowMenu();
  void PlaceControls(const RECT& client, bool panelUp, bool atCreation);
  void InitCombos();
  void EnableDetails();

  // ---- footer, filter
  void SetBalanceKind(int kind);
  void UpdateFooter();
  void SetFilter(int filter);
  void AfterStatusChange(int row);
  void DeleteSelected(bool purge);

  // ---- frame handlers
  void OnDestroy();
  void OnLayout(const RECT& client, bool panelUp) { PlaceControls(client, panelUp, false); }
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void OnMenuCommand(UINT id);
  void OnControlCommand(HWND control, UINT id, UINT code);
  LRESULT OnNotify(const NMHDR& header);
  void OnGesture(const NMRGINFO& gesture);
  void OnPen(UINT message, POINT point);
  // The focus comes back through the bar's remembered control.
  void OnActivate(bool) {}
  void OnBackKey();
  bool OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& item);
  bool OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item);
  HBRUSH OnStaticColour(HDC dc, HWND control);
  bool OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // ---- commands
  void OpenReports();
  void OpenSecurityOptions();
  void ChooseRowColor();
  void OpenReview(int index, int kind);
  // The register's account when it is set up for online access; else the
  // user is told and null.
  CKVAccount* OnlineAccount();

  RegisterListPane pane_;
  KVBalanceFooter footer_;
  KVFocusRing focus_;
  HMENU rowMenu_ = nullptr;
  KVButtonBar bar_;
  int balanceKind_ = kBalance;
  int accountIndex_ = -1;
  bool widthsValid_ = true;
};
