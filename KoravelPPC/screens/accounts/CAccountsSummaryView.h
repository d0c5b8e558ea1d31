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
#include "screens/KVFocusRing.h"
#include "screens/KVReportList.h"
#include "screens/KVViewSingleton.h"
#include "screens/KVViewWindow.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVNavigationTable.h"

class CKVAccountList;

inline constexpr char16_t kAccountsSummaryClassName[] = u"AccountsSummary";
inline constexpr int kAccountsListId = 2;
inline constexpr int kBalanceKindComboId = 0;

// Menu commands of the home view.
inline constexpr UINT kHomeAboutCommand = 10370;
inline constexpr UINT kHomeExitCommand = 10374;
inline constexpr UINT kHomeEditAccountsCommand = 10375;
inline constexpr UINT kHomeTransferCommand = 10376;
inline constexpr UINT kHomeGoOnlineCommand = 10377;
inline constexpr UINT kHomeReportsCommand = 10378;
inline constexpr UINT kHomeBudgetsCommand = 10379;
inline constexpr UINT kHomeUpcomingCommand = 10380;
inline constexpr UINT kHomeFontCommand = 10381;
inline constexpr UINT kHomeSetPasswordCommand = 10382;
inline constexpr UINT kHomeSecurityOptionsCommand = 10383;
inline constexpr UINT kHomeEditPayeesCommand = 10384;
inline constexpr UINT kHomeEditCategoriesCommand = 10385;
inline constexpr UINT kHomeEditClassesCommand = 10386;
inline constexpr UINT kHomeEditCurrenciesCommand = 10387;
inline constexpr UINT kHomeEditTransactionTypesCommand = 10388;
inline constexpr UINT kHomeEditScheduledCommand = 10389;
inline constexpr UINT kHomeNewCommand = 10394;

// The buttons of the bar, left to right: pencil, arrows, pie chart, piggy
// bank, calendar, padlock, globe. They also arrive as window messages.
inline constexpr UINT kHomeButtonIds[] = {1000, 1001, 1002, 1004, 1005, 1006, 1007};
inline constexpr int kHomeButtonCount = 7;
inline constexpr UINT kEditAccountsButton = 1000;
inline constexpr UINT kTransferButton = 1001;
inline constexpr UINT kReportsButton = 1002;
inline constexpr UINT kBudgetsButton = 1004;
inline constexpr UINT kUpcomingButton = 1005;
inline constexpr UINT kLockButton = 1006;
inline constexpr UINT kGoOnlineButton = 1007;

// Navigation event of an opened account: the register of the current account.
inline constexpr NavEvent kOpenAccountEvent = -10010;
inline constexpr NavEvent kImportAccountsEvent = 18;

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

class CAccountsSummaryView : public KVViewSingleton<CAccountsSummaryView> {
 public:
  enum BalanceKind { kCurrentBalance = 0, kClearedBalance = 1 };
  enum FocusSlot { kFocusList = 0, kFocusCombo = 1, kFocusBar = 2 };

  HWND Create(HINSTANCE instance);
  void Destroy();
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  // The start-up notice of unreadable account files and the start-up
  // questions; the controller runs them after Create.
  void ReportUnreadableAccounts();
  int PromptScheduledDue();
  int PromptPendingImports();
  // Downloads statements for every online account; 1 when it went through all.
  int GoOnlineAll();

  static LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND GetWindow() const { return view_.Window(); }
  HWND GetList() const { return list_.Window(); }
  HWND GetCombo() const { return combo_; }
  HWND GetTotalLabel() const { return totalLabel_; }
  int GetSelectedRow() const { return selectedRow_; }
  int GetBalanceKind() const { return balanceKind_; }
  std::int64_t GetTotal() const { return total_; }
  const std::vector<AccountRow>& GetRows() const { return rows_; }

 private:
  friend class KVViewSingleton<CAccountsSummaryView>;
  CAccountsSummaryView() = default;

  // The online run of every online account, focus aside.
  int DownloadAllStatements();

  // ---- building
  void FillRows();
  void MeasureAmountColumn();
  bool CreateControls();
  bool CreateList();
  void SetInitialColumnWidths();
  void CreateButtonBar();
  void CreateBalanceCombo();
  void CreateTotalLabel();
  void ApplyListFont();
  void Layout(const RECT& client, bool panelUp);

  // ---- drawing
  void OnPaint();
  void DrawRow(const DRAWITEMSTRUCT& item);
  void UpdateTotalText();
  LRESULT OnCtlColorStatic(HDC dc, HWND control);

  // ---- selection and commands
  void SetBalanceKind(int kind);
  int SelectAccount(int row);
  void OpenAccount(int row);
  void SortByColumn(int column);
  LRESULT OnNotify(const NMHDR& header);
  void OnCommand(UINT id);
  void OpenReports();
  void OpenSecurityOptions();
  void LockNow();
  void Exit();

  // ---- focus and keys
  void OnKeyDown(UINT key);
  void OnActivate(WPARAM wParam, LPARAM lParam);
  void OnSetFocus();
  void OnKillFocus();
  void OnPen(UINT message, LPARAM lParam);

  CKVAccountList* DataSet() const;

  KVViewWindow view_;
  KVReportList list_;
  HWND combo_ = nullptr;
  HWND totalLabel_ = nullptr;
  KVFocusRing focus_;
  int rememberedFocus_ = -1;

  bool showDecimals_ = true;
  std::int64_t total_ = 0;
  int balanceKind_ = kCurrentBalance;
  int selectedRow_ = -1;
  int rowCount_ = 0;
  int amountColumnWidth_ = 0;
  std::vector<AccountRow> rows_;

  HBITMAP stripBitmap_ = nullptr;
  HBRUSH labelBrush_ = nullptr;
  ButtonBarInfo barInfo_{};
  std::u16string shownTotal_;
};
