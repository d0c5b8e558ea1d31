/*
 * Shows the accounts as an owner-drawn list with a total below it and a button bar at the bottom,
 * and turns taps, keys and menu commands into selection, sorting or navigation. FillRows copies
 * what is shown from the account list into rows_, and measuring and drawing then work from that
 * copy. A row number is also used as the account's index, so whatever reorders the accounts must
 * refill the rows and tell the list its new row count. Create fills the rows before it builds the
 * controls, because the row count and the column widths depend on them. SaveState and RestoreState
 * carry selection, widths, balance kind and focus from one life of the view to the next.
 */
#include "screens/accounts/CAccountsSummaryView.h"

#include <algorithm>

#include "model/CCurrencyList.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "screens/KVAmountText.h"
#include "screens/KVIconStrips.h"
#include "screens/KVListRowPainter.h"
#include "screens/KVRegisterView.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVStateBlock.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "shell/CKVMainController.h"
#include "shell/KVSyncHandler.h"
#include "shell/KVViewTable.h"

namespace {

constexpr int kButtonCellWidth = 23;
constexpr int kButtonCellHeight = 24;
constexpr int kAmountColumnPadding = 10;
constexpr int kNameColumn = 0;
constexpr int kAmountColumn = 1;

const KVRegisterView<CAccountsSummaryView> kRegistration(kAccountsSummaryView);

// Gives an empty text when the currency list cannot be had or does not know the id, so the amount
// is then formatted without a symbol.
std::u16string CurrencySymbol(CKVAccountList& dataSet, std::uint8_t currencyId) {
  CCurrencyList* currencies = nullptr;
  if (dataSet.GetCurrencyList(&currencies) != 0 || currencies == nullptr) return {};
  CCurrencyItem* currency = currencies->FindById(currencyId);
  return currency ? kv::Wide(currency->GetName()) : std::u16string();
}

// Accepts a null data set because UpdateTotalText passes on DataSet() unchecked.
std::u16string HomeCurrencySymbol(CKVAccountList* dataSet) {
  if (dataSet == nullptr) return {};
  CCurrencyList* currencies = nullptr;
  if (dataSet->GetCurrencyList(&currencies) != 0 || currencies == nullptr) return {};
  CCurrencyItem* home = currencies->GetHomeCurrency();
  return home ? kv::Wide(home->GetName()) : std::u16string();
}

}  // namespace

// Asked for anew at each use instead of being kept in a member; callers check for null.
CKVAccountList* CAccountsSummaryView::DataSet() const {
  return CKVModel::GetInstance().GetAccountList();
}

// ------------------------------------------------------------------ create

HWND CAccountsSummaryView::Create(HINSTANCE instance) {
  // The control classes have to be registered before CreateControls makes windows of them.
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_DATE_CLASSES};
  InitCommonControlsEx(&init);
  if (!OpenWindow(instance)) return nullptr;
  // Must precede CreateControls: CreateList takes its row count from here, and MeasureAmountColumn
  // the texts it measures.
  FillRows();
  CreateControls();
  HWND window = ShowView();
  KVSyncHandler::RemoveRefreshScreen();
  return window;
}

// At most one of the two questions comes up per start: pending imports are asked about only when
// PromptScheduledDue returned 0.
void CAccountsSummaryView::AfterCreate(HWND) {
  ReportUnreadableAccounts();
  if (PromptScheduledDue() == 0) PromptPendingImports();
}

// Rebuilds the rows from nothing, so it can be called after each change to the accounts. It does
// not touch the list control; a caller with the list already on screen must follow it with
// SetRowCount and a repaint.
void CAccountsSummaryView::FillRows() {
  rows_.clear();
  rowCount_ = 0;
  CKVAccountList* dataSet = DataSet();
  if (dataSet == nullptr) return;
  // Loaded on the first fill and kept for later ones. Without the icon strip the list stays empty.
  if (stripBitmap_ == nullptr) stripBitmap_ = Own(KVIconStrips::Load(0));
  if (stripBitmap_ == nullptr) return;
  showDecimals_ = KVSettingsRecords::ShowDecimal(KVSettingsRecords::Current());
  int count = 0;
  dataSet->GetAccountCount(&count);
  for (int i = 0; i < count; ++i) {
    CKVAccount* account = dataSet->GetAccount(i);
    if (account == nullptr) continue;
    AccountRow row;
    row.name = kv::Wide(account->GetName());
    row.balance = account->GetCurrentBalance();
    row.icon = account->GetIcon();
    row.currencySymbol = CurrencySymbol(*dataSet, account->GetCurrencyId());
    // The text is made once here and used for both measuring and drawing, so the column is
    // measured with exactly what is painted in it.
    row.amountText = KVAmountText::Display(row.balance, showDecimals_, row.currencySymbol);
    rows_.push_back(std::move(row));
  }
  rowCount_ = static_cast<int>(rows_.size());
  // The total follows the chosen balance kind, while the rows show the current balance whichever
  // kind is chosen.
  if (rowCount_ > 0) total_ = dataSet->GetTotalBalance(balanceKind_);
}

// The Amount column's width in the font the list draws with: the widest
// amount, and a padding when there are rows, yet at least a guess of the
// heading's room; its ordinary width that of the ordinary amounts.
void CAccountsSummaryView::MeasureAmountColumn() {
  std::vector<std::u16string> amounts;
  for (const AccountRow& row : rows_) amounts.push_back(row.amountText);
  const int padding = rows_.empty() ? 0 : kAmountColumnPadding;
  KVColumnTexts measured = list_.MeasureTexts(amounts, padding);
  const int heading = static_cast<int>(KVUserMessage::LoadText(kAmountColumnTitleId, 100).size());
  // The heading's room is guessed from its length: a heading of 6 characters asks for the width of
  // 8, plus the padding of 10 when there are rows. The wider of this and the widest amount wins.
  measured.widest = std::max(measured.widest, list_.CharactersWidth(heading + 2) + padding);
  list_.SetColumnTexts(kAmountColumn, measured);
  // A name keeps a word beside its icon.
  const StripInfo* strip = KVIconStrips::Cells(0);
  // Without strip information no room is set aside for an icon, just as DrawRow then does not
  // shift the name.
  const int icon = strip != nullptr ? strip->cellWidth + Layout().S(5) : 0;
  list_.SetColumnMinimum(kNameColumn, list_.ReadableWidth() + icon + Layout().S(5));
  std::vector<std::u16string> names = {KVUserMessage::LoadText(kAccountsColumnTitleId, 100)};
  for (const AccountRow& row : rows_) names.push_back(row.name);
  // The extra room equals what DrawRow takes from the cell: a margin on each side of the icon, the
  // icon itself and 5 pixels at the right. With a 16 pixel icon and a margin of 5 that is 16 + 5 +
  // 5 + 5 = 31. Change both places together.
  list_.SetColumnTexts(kNameColumn, {list_.TextNeed(names, icon + Layout().S(5) + 5)});
}

// Without its menu bar or its list the view stays empty.
void CAccountsSummaryView::CreateControls() {
  if (!AddMenuBar() || !CreateList()) return;
  CreateButtonBar();
  footer_.Create(Instance(), Window(), Layout().S(20) + Layout().S(40), kBalanceKindComboId,
                 KVBalanceFooter::Look::kViewBackground);
  // The font goes first, because MeasureAmountColumn measures in the font the list has at that
  // moment.
  ApplyListFont();
  MeasureAmountColumn();
  // The order must match FocusSlot (list 0, combo 1, bar 2): SaveState stores the index in this
  // ring and RestoreState reads it as a FocusSlot. The view's own window stands for the bar.
  focus_.SetControls({list_.Window(), footer_.Combo(), Window()});
  focus_.SetListKeys(KVFocusRing::ListKeys::kLeaveAtEnd);
  UseButtonBar(bar_, focus_);
  SetFocus(list_.Window());
  // The flag lives in the main controller, not in the view, so the first account is preselected
  // once per program run. When the view is created again later, the selection is left to
  // RestoreState.
  KVRunState& run = CKVMainController::GetInstance().GetRunState();
  if (rowCount_ > 0 && !run.homeSelectionDone) {
    run.homeSelectionDone = true;
    SelectAccount(0);
    list_.Select(0);
  }
  // Placing comes before the widths, since the columns are fitted to the size the list has by
  // then.
  PlaceControls(ClientRect(), false);
  SetInitialColumnWidths();
}

// The list is given only a number of rows; their content is painted from rows_ in DrawRow. The
// columns must be added in the order of kNameColumn and kAmountColumn, which address them by
// position.
bool CAccountsSummaryView::CreateList() {
  if (list_.Create(Instance(), Window(), kAccountsListId, ClientRect(),
                   KVReportList::kOwnerDrawnData,
                   LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT) == nullptr)
    return false;
  list_.AddColumn({kAccountsColumnTitleId, nullptr, 0, LVCFMT_LEFT});
  KVListColumn amount{kAmountColumnTitleId, nullptr, 0, LVCFMT_LEFT};
  amount.fit.kind = KVColumnKind::kAmount;
  list_.AddColumn(amount);
  list_.SetRowCount(rowCount_);
  return true;
}

// The kept widths fitted to the list, else the name takes what the amounts leave.
void CAccountsSummaryView::SetInitialColumnWidths() {
  if (!list_.LoadColumnWidths(KVSettingsRecords::Current(), settings::kAccountColumnWidth)) list_.FitColumns({});
}

void CAccountsSummaryView::CreateButtonBar() {
  bar_.Init(ButtonBarInfo{kHomeButtonCount, Window(), kButtonCellWidth, kButtonCellHeight, nullptr,
                          kHomeButtonBarBitmapId},
            Instance());
  // A tapped button arrives as a window message with its id from this table; OnOtherMessage picks
  // these out.
  bar_.SetMessages(kHomeButtonIds);
}

void CAccountsSummaryView::ApplyListFont() {
  FontSetting font = KVSettingsRecords::DefaultFont(KVSettingsRecords::Current());
  list_.Font().Apply(list_.Window(), font, Layout().DpiX(), false);
}

// Stacks the list, the footer and the bar from top to bottom. Example without high resolution,
// with K() 1, S(n) equal to n and a client height of 268: the list starts at 20 and is 268 - 30 -
// 25 - 20 = 193 high, so B is 213 and y0 is 213 + 27 + 2 - 10 - 15 = 217. With the panel up the
// list gains 30, B becomes 243 and y0 is 243 + 12 + 2 - 10 = 247.
void CAccountsSummaryView::PlaceControls(const RECT& client, bool panelUp) {
  const KVLayout& layout = Layout();
  const bool highRes = layout.IsHighRes();
  const int W = client.right - client.left;
  const int H = client.bottom - client.top;
  const int k = layout.K();

  int listTop = highRes ? 40 : 20;
  int listHeight = H - 30 - layout.S(25) - 20 + (panelUp ? 30 : 0) - (highRes ? 10 : 0);
  if (list_.Window() != nullptr) {
    list_.Place(RECT{0, listTop, W, listTop + listHeight});
    // A list that became shorter could otherwise leave the selected row out of sight.
    list_.EnsureVisible(selectedRow_);
  }
  int B = listTop + listHeight;
  int y0 = B + (H - B) / 2 + 2 * k - 10 - (panelUp ? 0 : 15);

  int comboX = KVLayout::Percent(W, 3);
  int comboY = y0 - 2 * k - (highRes ? 10 : 0);
  int comboWidth = layout.S(60) + comboX;
  int comboHeight = layout.S(20) - (highRes ? 10 : 0);
  // The label begins where the combo ends and takes the rest of the width, less a right margin
  // equal to the left one.
  int labelX = comboX + comboWidth;
  int labelY = y0 - (highRes ? 5 : 0);
  int labelHeight = layout.S(15) - (highRes ? 5 : 0);
  footer_.Place(RECT{comboX, comboY, comboX + comboWidth, comboY + comboHeight},
                RECT{labelX, labelY, W - KVLayout::Percent(W, 3), labelY + labelHeight});

  bar_.PlaceAtBottom(W, H, panelUp);
  InvalidateRect(Window(), nullptr, TRUE);
}

// ----------------------------------------------------------------- destroy

// The bar's and the strip's bitmaps go after the windows, with the view.
void CAccountsSummaryView::OnDestroy() {
  // The widths are read from the list, so they are saved before it is destroyed.
  if (list_.Window() != nullptr)
    list_.SaveColumnWidths(KVSettingsRecords::Current(), settings::kAccountColumnWidth);
  rows_.clear();
  list_.Destroy();
  footer_.Destroy();
  KVIconStrips::Forget(stripBitmap_);
  // Null is what makes FillRows load the strip again.
  stripBitmap_ = nullptr;
}

// ------------------------------------------------------------------ drawing

bool CAccountsSummaryView::OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& item) {
  if (controlId != static_cast<UINT>(kAccountsListId)) return false;
  item.itemHeight = static_cast<UINT>(list_.Font().RowHeight(static_cast<int>(item.itemHeight)));
  return true;
}

// The bound protects the index into rows_. As itemID is unsigned, the value -1 that Windows uses
// for "no item" becomes a huge number and is turned away too.
bool CAccountsSummaryView::OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item) {
  if (controlId != static_cast<UINT>(kAccountsListId) || item.itemID >= static_cast<UINT>(rowCount_))
    return false;
  DrawRow(item);
  return true;
}

void CAccountsSummaryView::DrawRow(const DRAWITEMSTRUCT& item) {
  KVListRowPainter painter(item, KVListRowPainter::Plain(GetBkColor(item.hDC)));
  // The background is painted only when the whole row is to be drawn, not for a mere change of
  // selection or focus.
  if (item.itemAction & ODA_DRAWENTIRE) painter.PaintBackground();
  const AccountRow& row = rows_[item.itemID];
  const int margin = Layout().S(5);
  RECT name = painter.CellRect(0);
  name.left += margin;
  if (stripBitmap_ != nullptr) {
    const StripInfo* strip = KVIconStrips::Cells(0);
    // The icon is left out once the cell's left edge has moved out of view.
    if (name.left > 0 && strip != nullptr) {
      // Centres the icon in the row: a 16 pixel cell in a 20 pixel row starts 2 pixels below its
      // top.
      int y = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - strip->cellHeight) / 2;
      KVIconStrips::Draw(0, row.icon, item.hDC, margin, y);
    }
    // Shifted even when the icon was not drawn, so the name keeps its place in the cell.
    if (strip != nullptr) name.left += strip->cellWidth + margin;
  }
  name.right = list_.ColumnWidth(0) - 5;
  painter.PaintText(row.name.c_str(), name, DT_LEFT);
  painter.PaintAmount(1, row.amountText.c_str(), row.balance, DT_RIGHT);
}

// Runs on each paint of the view and after a change of balance kind. It computes nothing: total_
// and showDecimals_ must be up to date already.
void CAccountsSummaryView::UpdateTotalText() {
  footer_.Show(total_, showDecimals_, HomeCurrencySymbol(DataSet()));
}

HBRUSH CAccountsSummaryView::OnStaticColour(HDC dc, HWND control) {
  return footer_.OnStaticColour(dc, control);
}

// ------------------------------------------------------- selection, commands

void CAccountsSummaryView::SetBalanceKind(int kind) {
  if (kind != kCurrentBalance && kind != kClearedBalance) return;
  balanceKind_ = kind;
  CKVAccountList* dataSet = DataSet();
  total_ = dataSet ? dataSet->GetTotalBalance(kind) : 0;
  UpdateTotalText();
  if (footer_.Label() != nullptr) InvalidateRect(footer_.Label(), nullptr, TRUE);
}

// Makes the row's account the current one in three places: this view, the settings key opened
// under the account's name, and the model. Returns 1 only when the data set afterwards reports
// this row as current; a row out of range, a missing data set or a missing account gives 0 and
// changes nothing.
int CAccountsSummaryView::SelectAccount(int row) {
  CKVAccountList* dataSet = DataSet();
  if (row < 0 || row >= rowCount_ || dataSet == nullptr) return 0;
  CKVAccount* account = dataSet->GetAccount(row);
  if (account == nullptr) return 0;
  selectedRow_ = row;
  if (CKVPreferences* settings = KVSettingsRecords::Current()) {
    settings->OpenAccountKey(kv::Wide(account->GetName()));
  }
  CKVModel::GetInstance().SetCurrentAccountIndex(row);
  return dataSet->GetCurrentAccountIndex() == row ? 1 : 0;
}

// Leaves the view only after a confirmed selection, so that the next view does not open on another
// account.
void CAccountsSummaryView::OpenAccount(int row) {
  if (SelectAccount(row) == 1) kv::Navigate(kOpenAccountEvent, row);
}

// The sorting reorders the data set itself, not just the display. Refilling the rows brings row
// numbers and account indexes together again.
void CAccountsSummaryView::SortByColumn(int column) {
  CKVAccountList* dataSet = DataSet();
  if (dataSet == nullptr) return;
  dataSet->SortAccounts(column);
  FillRows();
  list_.SetRowCount(rowCount_);
  InvalidateRect(list_.Window(), nullptr, TRUE);
}

LRESULT CAccountsSummaryView::OnNotify(const NMHDR& header) {
  if (header.idFrom != static_cast<UINT_PTR>(kAccountsListId)) return 0;
  const KVListNotice notice = KVReportList::ReadNotice(Window(), header);
  switch (notice.kind) {
    case KVListNotice::Kind::kActivated:
      OpenAccount(notice.row);
      return 1;
    // Moving through the list makes the account current without opening it. The notice also comes
    // for a row losing its selection, hence the test.
    case KVListNotice::Kind::kReached:
      if (notice.selected) SelectAccount(notice.row);
      return 1;
    case KVListNotice::Kind::kColumnClicked:
      SortByColumn(notice.column);
      return 0;
    case KVListNotice::Kind::kHeld:
      OpenAccount(notice.row);
      return 0;
    default:
      return 0;
  }
}

// Common entry for the menu and the bar. The ids of the first group are themselves navigation
// events and are passed on by a cast, so a new id may join that group only if it is one too. Most
// bar buttons have ids of their own and are mapped to the menu command they stand for.
void CAccountsSummaryView::OnMenuCommand(UINT id) {
  switch (id) {
    case kHomeAboutCommand:
    case kHomeTransferCommand:
    case kHomeBudgetsCommand:
    case kHomeUpcomingCommand:
    case kHomeFontCommand:
    case kHomeSetPasswordCommand:
    case kHomeEditAccountsCommand:
    case kHomeEditPayeesCommand:
    case kHomeEditCategoriesCommand:
    case kHomeEditClassesCommand:
    case kHomeEditCurrenciesCommand:
    case kHomeEditTransactionTypesCommand:
    case kHomeEditScheduledCommand:
    case kHomeNewCommand:
    case kEditAccountsButton:
      kv::Navigate(static_cast<NavEvent>(id));
      break;
    case kTransferButton:
      kv::Navigate(kHomeTransferCommand);
      break;
    case kBudgetsButton:
      kv::Navigate(kHomeBudgetsCommand);
      break;
    case kUpcomingButton:
      kv::Navigate(kHomeUpcomingCommand);
      break;
    case kHomeReportsCommand:
    case kReportsButton:
      OpenReports();
      break;
    case kHomeSecurityOptionsCommand:
      OpenSecurityOptions();
      break;
    case kHomeGoOnlineCommand:
    case kGoOnlineButton:
      GoOnlineAll();
      break;
    case kLockButton:
      LockNow();
      break;
    case kHomeExitCommand:
      Exit();
      break;
    default:
      break;
  }
}

void CAccountsSummaryView::OpenReports() {
  CKVPreferences* settings = KVSettingsRecords::Current();
  int type = settings ? settings->GetLastReportType() : 0;
  // The last report type picks the event as a multiple of the command id: type 0 gives the id
  // itself, type 2 three times the id. Without settings type 0 is used.
  kv::Navigate(static_cast<NavEvent>(kHomeReportsCommand * (type + 1)));
}

// The options open only when a password is set; otherwise the person is told that one is needed.
void CAccountsSummaryView::OpenSecurityOptions() {
  if (CKVModel::GetInstance().GetPasswordState() == CKVModel::kPasswordSet)
    kv::Navigate(kHomeSecurityOptionsCommand);
  else
    KVUserMessage::Inform(Window(), kNeedPasswordTextId);
}

// ------------------------------------------------------------ focus, keys

void CAccountsSummaryView::OnControlCommand(HWND control, UINT, UINT code) {
  // The null test matters because Combo() may be null as well, and a command without a control
  // would then match it. CBN_SELENDOK comes when a choice is accepted, not while the person
  // browses the entries.
  if (control != nullptr && control == footer_.Combo() && code == CBN_SELENDOK) SetBalanceKind(footer_.Kind());
}

// The buttons of the bar arrive as messages of their own.
bool CAccountsSummaryView::OnOtherMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  // Tests a range, not each id, so kHomeButtonIds must be ascending and without gaps: a foreign
  // message number in between would be swallowed here.
  if (message < kHomeButtonIds[0] || message > kHomeButtonIds[kHomeButtonCount - 1]) return false;
  OnMenuCommand(message);
  result = 0;
  return true;
}

// Activated, the view window takes the focus unless one of its controls
// has it; the bar then gives it back to the control it had.
void CAccountsSummaryView::OnActivate(bool active) {
  // Does nothing if another window has become the active one in the meantime.
  if (!active || GetActiveWindow() != Window()) return;
  HWND focused = GetFocus();
  if (focused == nullptr || (focused != Window() && !IsChild(Window(), focused))) SetFocus(Window());
}

// The back key (on its release) goes to the focused control as Backspace.
void CAccountsSummaryView::OnBackKey() {
  // The function expects the parameters of the WM_HOTKEY message. This handler receives none, so
  // they are put together again: the modifiers in the low word, the key in the high word.
  SHSendBackToFocusWindow(WM_HOTKEY, VK_ESCAPE, MAKELPARAM(MOD_KEYUP, VK_ESCAPE));
}

// ------------------------------------------------------------ state block

void CAccountsSummaryView::SaveState(void* block) const {
  AccountsSummaryState state{};
  state.selectedRow = selectedRow_;
  state.focusedControl = -1;  // restores no focus
  // A negative index means that no control of the ring has the focus. The -1 set above then stays,
  // and RestoreState matches it to no case.
  int focused = focus_.FocusedIndex();
  if (focused >= 0) {
    state.focusedControl = focused;
    state.focusedButton = bar_.Focus();
  }
  // The person's widths, fitted again as this view fitted them.
  const std::vector<std::int32_t> preferred = list_.PreferredWidths();
  // A list with fewer than two known widths saves 0 for the missing ones.
  state.column0Width = preferred.size() > 0 ? preferred[0] : 0;
  state.column1Width = preferred.size() > 1 ? preferred[1] : 0;
  state.balanceKind = balanceKind_;
  KVStateBlock<AccountsSummaryState>::Save(kAccountsSummaryView, block, state);
}

// Runs on a view that is already created, since it needs the rows and controls. If the block
// cannot be loaded, the view stays as Create left it.
void CAccountsSummaryView::RestoreState(const void* block) {
  AccountsSummaryState state{};
  if (!KVStateBlock<AccountsSummaryState>::Load(kAccountsSummaryView, block, state)) return;
  if (state.selectedRow >= 0 && rowCount_ != 0 && list_.Selected() < rowCount_) {
    // There may be fewer accounts now than when the state was saved: saved row 7 with 5 rows left
    // becomes row 4, the last one.
    selectedRow_ = std::min(state.selectedRow, rowCount_ - 1);
    list_.Select(selectedRow_);
  }
  // Negative widths from the block are raised to 0 before fitting.
  list_.FitColumns({std::max(0, state.column0Width), std::max(0, state.column1Width)});
  footer_.SelectKind(state.balanceKind);
  // Called explicitly because Windows sends CBN_SELENDOK for a person's choice, not for a
  // selection made by the program, so the total would keep the old kind.
  SetBalanceKind(state.balanceKind);
  switch (state.focusedControl) {
    case kFocusList:
      SetFocus(list_.Window());
      break;
    case kFocusCombo:
      // The combo is checked first, since SetFocus with a null window would take the focus away
      // altogether.
      if (footer_.Combo() != nullptr) SetFocus(footer_.Combo());
      break;
    case kFocusBar:
      bar_.FocusButton(state.focusedButton);
      break;
    default:
      break;
  }
}
