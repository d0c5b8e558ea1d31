// The accounts summary, the home view: every account with its balance,
// the total of the current or the cleared balances in the home currency,
// the main menu and the bar of seven image buttons. Its actions beyond
// navigation (Lock now, Exit and the start-up questions) are in
// CAccountsSummaryActions.cpp, Go Online for all accounts in
// CAccountsSummaryGoOnline.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVFocusRing.h"
#include "screens/KVReportList.h"
#include "screens/KVBalanceFooter.h"
#include "screens/KVView.h"
#include "shell/KVButtonBar.h"
#include "shell/KVNavigationTable.h"

class CKVAccountList;

inline constexpr char16_t kAccountsSummaryClassName[] = u"AccountsSummary";
inline constexpr int kAccountsListId = 2;
inline constexpr int kBalanceKindComboId = 0;

// One account of the list.
struct AccountRow {
  std::u16string name;
  std::int64_t balance = 0;  // the stored current balance
  std::uint16_t icon = 0;    // cell of icon strip 0
  std::u16string currencySymbol;
  std::u16string amountText;
};

// The view's state block.
struct AccountsSummaryState {
  std::int32_t unused;
  std::int32_t selectedRow;
  std::int32_t column0Width;
  std::int32_t column1Width;
  std::int32_t balanceKind;
  std::int32_t focusedControl;  // 0 list, 1 combo, 2 button bar
  std::int32_t focusedButton;
};

class CAccountsSummaryView : public KVView<CAccountsSummaryView> {
 public:
  static constexpr KVViewSpec kSpec{kAccountsSummaryClassName, kAccountsSummaryMenuId,
                                    kAccountsSummaryTitleId};
  enum BalanceKind { kCurrentBalance = 0, kClearedBalance = 1 };
  enum FocusSlot { kFocusList = 0, kFocusCombo = 1, kFocusBar = 2 };

  HWND Create(HINSTANCE instance);
  void SaveState(void* block) const;
  void RestoreState(const void* block);
  // The start-up notice and questions, once the view is shown.
  void AfterCreate(HWND window);

  // The start-up notice of unreadable account files and the start-up
  // questions.
  std::vector<std::string> UnreadableFiles();
  void ReportUnreadableAccounts();
  int PromptScheduledDue();
  int PromptPendingImports();
  // Downloads statements for every online account; 1 when it went through all.
  int GoOnlineAll();

  HWND GetList() const { return list_.Window(); }
  HWND GetCombo() const { return footer_.Combo(); }
  HWND GetTotalLabel() const { return footer_.Label(); }
  const KVButtonBar& Bar() const { return bar_; }
  int GetSelectedRow() const { return selectedRow_; }
  int GetBalanceKind() const { return balanceKind_; }
  std::int64_t GetTotal() const { return total_; }
  const std::vector<AccountRow>& GetRows() const { return rows_; }

 private:
  friend class KVViewSingleton<CAccountsSummaryView>;
  friend class KVView<CAccountsSummaryView>;
  CAccountsSummaryView() = default;

  // The online run of every online account, focus aside.
  int DownloadAllStatements();

  // ---- building
  void FillRows();
  void MeasureAmountColumn();
  void CreateControls();
  bool CreateList();
  void SetInitialColumnWidths();
  void CreateButtonBar();
  void ApplyListFont();
  void PlaceControls(const RECT& client, bool panelUp);

  // ---- drawing
  void DrawRow(const DRAWITEMSTRUCT& item);
  void UpdateTotalText();

  // ---- selection and commands
  void SetBalanceKind(int kind);
  int SelectAccount(int row);
  void OpenAccount(int row);
  void SortByColumn(int column);
  void OpenReports();
  void OpenSecurityOptions();
  void LockNow();
  void Exit();

  // ---- frame handlers
  void OnDestroy();
  void OnLayout(const RECT& client, bool panelUp) { PlaceControls(client, panelUp); }
  void OnPaintBody(HDC, const PAINTSTRUCT&) { UpdateTotalText(); }
  void OnMenuCommand(UINT id);
  void OnControlCommand(HWND control, UINT id, UINT code);
  LRESULT OnNotify(const NMHDR& header);
  void OnActivate(bool active);
  void OnBackKey();
  bool OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& item);
  bool OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item);
  HBRUSH OnStaticColour(HDC dc, HWND control);
  bool OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  CKVAccountList* DataSet() const;

  KVReportList list_;
  KVBalanceFooter footer_;
  KVFocusRing focus_;
  KVButtonBar bar_;

  bool showDecimals_ = true;
  std::int64_t total_ = 0;
  int balanceKind_ = kCurrentBalance;
  int selectedRow_ = -1;
  int rowCount_ = 0;
  std::vector<AccountRow> rows_;

  HBITMAP stripBitmap_ = nullptr;
};
