#include "screens/accounts/CAccountsSummaryView.h"

#include "screens/KVBarViewKeys.h"

#include <algorithm>
#include <memory>

#include "model/CCurrencyList.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "screens/KVListRowPainter.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVStateBlock.h"
#include "screens/KVTitleStrip.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "shell/CKVMainController.h"
#include "shell/CSyncRefreshView.h"
#include "shell/KVViewTable.h"

namespace {

constexpr int kButtonBarHeight = 30;
constexpr int kAmountColumnPadding = 10;

std::u16string TakeWide(WCHAR* text) {
  std::unique_ptr<WCHAR[]> owned(text);
  return text ? std::u16string(text) : std::u16string();
}

int TextWidth(HDC dc, const std::u16string& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

std::u16string CurrencySymbol(CKVAccountList& dataSet, std::uint8_t currencyId) {
  CCurrencyList* currencies = nullptr;
  if (dataSet.GetCurrencyList(&currencies) != 0 || currencies == nullptr) return {};
  CCurrencyItem* currency = currencies->FindById(currencyId);
  return currency ? TakeWide(CKVUIHelper::AnsiToWide(currency->GetName())) : std::u16string();
}

std::u16string HomeCurrencySymbol(CKVAccountList* dataSet) {
  if (dataSet == nullptr) return {};
  CCurrencyList* currencies = nullptr;
  if (dataSet->GetCurrencyList(&currencies) != 0 || currencies == nullptr) return {};
  CCurrencyItem* home = currencies->GetHomeCurrency();
  return home ? TakeWide(CKVUIHelper::AnsiToWide(home->GetName())) : std::u16string();
}

const KVViewRegistration kRegistration(
    kAccountsSummaryView,
    KVViewOps{
        [](HINSTANCE instance, ViewId, LPARAM) -> HWND {
          CAccountsSummaryView* view = CAccountsSummaryView::GetInstance();
          return view ? view->Create(instance) : nullptr;
        },
        [](ViewId) { CAccountsSummaryView::DeleteInstance(); },
        [](ViewId, void* block) {
          if (auto* view = CAccountsSummaryView::PeekInstance()) view->SaveState(block);
        },
        [](ViewId, void* block) {
          if (auto* view = CAccountsSummaryView::PeekInstance()) view->RestoreState(block);
        },
        [](ViewId, HWND) {
          CAccountsSummaryView* view = CAccountsSummaryView::PeekInstance();
          if (view == nullptr) return;
          view->ReportUnreadableAccounts();
          if (view->PromptScheduledDue() == 0) view->PromptPendingImports();
        },
    });

}  // namespace

CKVAccountList* CAccountsSummaryView::DataSet() const {
  return CKVModel::GetInstance().GetAccountList();
}

// ------------------------------------------------------------------ create

HWND CAccountsSummaryView::Create(HINSTANCE instance) {
  if (view_.Create(instance, kAccountsSummaryClassName, &CAccountsSummaryView::WndProc) ==
      nullptr)
    return nullptr;
  FillRows();
  CreateControls();
  ShowWindow(view_.Window(), SW_SHOW);
  UpdateWindow(view_.Window());
  CSyncRefreshView::DeleteInstance();
  return view_.Window();
}

void CAccountsSummaryView::FillRows() {
  rows_.clear();
  rowCount_ = 0;
  CKVAccountList* dataSet = DataSet();
  if (dataSet == nullptr) return;
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  if (stripBitmap_ == nullptr) stripBitmap_ = helper.LoadStripBitmap(0);
  if (stripBitmap_ == nullptr) return;
  showDecimals_ = KVSettingsRecords::ShowDecimal(KVSettingsRecords::Current());
  int count = 0;
  dataSet->GetAccountCount(&count);
  for (int i = 0; i < count; ++i) {
    CKVAccount* account = dataSet->GetAccount(i);
    if (account == nullptr) continue;
    AccountRow row;
    row.name = TakeWide(CKVUIHelper::AnsiToWide(account->GetName()));
    row.balance = account->GetCurrentBalance();
    row.icon = account->GetIcon();
    row.currencySymbol = CurrencySymbol(*dataSet, account->GetCurrencyId());
    row.amountText = TakeWide(CKVUIHelper::FormatAmountText(
        row.balance, showDecimals_, row.currencySymbol.empty() ? nullptr : row.currencySymbol.c_str()));
    rows_.push_back(std::move(row));
  }
  rowCount_ = static_cast<int>(rows_.size());
  if (rowCount_ > 0) total_ = dataSet->GetTotalBalance(balanceKind_);
}

// The Amount column's width in the font the list draws with: the heading's
// estimate or the widest amount, and a padding when there are rows.
void CAccountsSummaryView::MeasureAmountColumn() {
  HWND list = list_.Window();
  HDC dc = list != nullptr ? GetDC(list) : nullptr;
  if (dc == nullptr) return;
  HFONT font = list_.Font().HasFont() ? list_.Font().Handle()
                                      : reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  int heading = static_cast<int>(KVUserMessage::LoadText(kAmountColumnTitleId, 100).size());
  amountColumnWidth_ = (heading + 2) * ((metrics.tmAveCharWidth + metrics.tmMaxCharWidth) / 3);
  for (const AccountRow& row : rows_) amountColumnWidth_ = std::max(amountColumnWidth_, TextWidth(dc, row.amountText));
  if (!rows_.empty()) amountColumnWidth_ += kAmountColumnPadding;
  if (previous != nullptr) SelectObject(dc, previous);
  ReleaseDC(list, dc);
}

bool CAccountsSummaryView::CreateControls() {
  if (view_.CreateMenuBar(kAccountsSummaryMenuId) == nullptr) return false;
  if (!CreateList()) return false;
  CreateButtonBar();
  CreateBalanceCombo();
  CreateTotalLabel();
  ApplyListFont();
  MeasureAmountColumn();
  focus_.SetControls({list_.Window(), combo_, view_.Window()});
  focus_.SetListKeys(KVFocusRing::ListKeys::kLeaveAtEnd);
  SetFocus(list_.Window());
  KVRunState& run = CKVMainController::GetInstance().GetRunState();
  if (rowCount_ > 0 && !run.homeSelectionDone) {
    run.homeSelectionDone = true;
    SelectAccount(0);
    list_.Select(0);
  }
  Layout(view_.ClientRect(), false);
  SetInitialColumnWidths();
  return true;
}

bool CAccountsSummaryView::CreateList() {
  RECT client = view_.ClientRect();
  if (list_.Create(view_.Instance(), view_.Window(), kAccountsListId, client,
                   KVReportList::kOwnerDrawnData,
                   LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT) == nullptr)
    return false;
  list_.AddColumn({kAccountsColumnTitleId, nullptr, 0, LVCFMT_LEFT});
  list_.AddColumn({kAmountColumnTitleId, nullptr, 0, LVCFMT_LEFT});
  list_.SetRowCount(rowCount_);
  return true;
}

void CAccountsSummaryView::SetInitialColumnWidths() {
  if (list_.LoadColumnWidths(KVSettingsRecords::Current(), settings::kAccountColumnWidth)) return;
  // The list's client area leaves out its border and any vertical scroll bar.
  RECT client{};
  GetClientRect(list_.Window(), &client);
  list_.SetColumnWidth(1, amountColumnWidth_);
  list_.SetColumnWidth(0, client.right - amountColumnWidth_);
}

void CAccountsSummaryView::CreateButtonBar() {
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  barInfo_ = ButtonBarInfo{kHomeButtonCount, view_.Window(), 23, 24, nullptr,
                           kHomeButtonBarBitmapId};
  helper.InitButtonBar(&barInfo_);
  helper.SetButtonBarMessages(kHomeButtonIds);
}

void CAccountsSummaryView::CreateBalanceCombo() {
  const KVLayout& layout = view_.Layout();
  combo_ = CreateWindowExW(0, u"COMBOBOX", nullptr,
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST |
                               CBS_SORT | CBS_DISABLENOSCROLL,
                           0, 0, layout.S(60), layout.S(20) + layout.S(40), view_.Window(),
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBalanceKindComboId)),
                           view_.Instance(), nullptr);
  if (combo_ == nullptr) return;
  std::u16string current = KVUserMessage::LoadText(kBalanceKindCurrentTextId, 100);
  std::u16string cleared = KVUserMessage::LoadText(kBalanceKindClearedTextId, 100);
  SendMessageW(combo_, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(current.c_str()));
  SendMessageW(combo_, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(cleared.c_str()));
  SendMessageW(combo_, CB_SETCURSEL, 0, 0);
}

void CAccountsSummaryView::CreateTotalLabel() {
  totalLabel_ = CKVUIHelper::GetInstance().CreateLabel(0, RECT{0, 0, 0, 0}, view_.Window(), u"");
  if (totalLabel_ == nullptr) return;
  SetWindowLongW(totalLabel_, GWL_STYLE, GetWindowLongW(totalLabel_, GWL_STYLE) | SS_RIGHT);
}

void CAccountsSummaryView::ApplyListFont() {
  FontSetting font = KVSettingsRecords::DefaultFont(KVSettingsRecords::Current());
  list_.Font().Apply(list_.Window(), font, view_.Layout().DpiX(), false);
}

void CAccountsSummaryView::Layout(const RECT& client, bool panelUp) {
  const KVLayout& layout = view_.Layout();
  const bool highRes = layout.IsHighRes();
  const int W = client.right - client.left;
  const int H = client.bottom - client.top;
  const int k = layout.K();

  int listTop = highRes ? 40 : 20;
  int listHeight = H - 30 - layout.S(25) - 20 + (panelUp ? 30 : 0) - (highRes ? 10 : 0);
  if (list_.Window() != nullptr) {
    MoveWindow(list_.Window(), 0, listTop, W, listHeight, TRUE);
    list_.EnsureVisible(selectedRow_);
  }
  int B = listTop + listHeight;
  int y0 = B + (H - B) / 2 + 2 * k - 10 - (panelUp ? 0 : 15);

  int comboX = KVLayout::Percent(W, 3);
  int comboY = y0 - 2 * k - (highRes ? 10 : 0);
  int comboWidth = layout.S(60) + comboX;
  int comboHeight = layout.S(20) - (highRes ? 10 : 0);
  if (combo_ != nullptr) MoveWindow(combo_, comboX, comboY, comboWidth, comboHeight, TRUE);

  int labelX = comboX + comboWidth;
  int labelY = y0 - (highRes ? 5 : 0);
  int labelWidth = W - labelX - KVLayout::Percent(W, 3);
  int labelHeight = layout.S(15) - (highRes ? 5 : 0);
  if (totalLabel_ != nullptr) MoveWindow(totalLabel_, labelX, labelY, labelWidth, labelHeight, TRUE);

  RECT bar = panelUp ? RECT{0, 0, 0, 0} : RECT{0, H - kButtonBarHeight, W, H};
  CKVUIHelper::GetInstance().SetButtonBarRect(bar);
  InvalidateRect(view_.Window(), nullptr, TRUE);
}

// ----------------------------------------------------------------- destroy

void CAccountsSummaryView::Destroy() {
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  if (list_.Window() != nullptr)
    list_.SaveColumnWidths(KVSettingsRecords::Current(), settings::kAccountColumnWidth);
  rows_.clear();
  // The helper keeps one bar: free it only while it is still this view's.
  if (helper.GetButtonBarInfo() == &barInfo_) helper.FreeButtonBar();
  list_.Destroy();
  if (combo_ != nullptr) DestroyWindow(combo_);
  combo_ = nullptr;
  if (totalLabel_ != nullptr) DestroyWindow(totalLabel_);
  totalLabel_ = nullptr;
  if (stripBitmap_ != nullptr) {
    helper.ForgetStripBitmap(stripBitmap_);
    DeleteObject(stripBitmap_);
  }
  stripBitmap_ = nullptr;
  if (labelBrush_ != nullptr) DeleteObject(labelBrush_);
  labelBrush_ = nullptr;
  view_.Destroy();
}

// ------------------------------------------------------------------ drawing

void CAccountsSummaryView::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(view_.Window(), &paint);
  KVTitleStrip::Paint(view_.Window(), dc, kAccountsSummaryTitleId);
  UpdateTotalText();
  EndPaint(view_.Window(), &paint);
  CKVUIHelper::GetInstance().PaintButtonBar(nullptr);
}

void CAccountsSummaryView::DrawRow(const DRAWITEMSTRUCT& item) {
  KVListRowPainter painter(item, KVListRowPainter::Plain(GetBkColor(item.hDC)));
  if (item.itemAction & ODA_DRAWENTIRE) painter.PaintBackground();
  const AccountRow& row = rows_[item.itemID];
  const int margin = view_.Layout().S(5);
  RECT name = painter.CellRect(0);
  name.left += margin;
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  if (stripBitmap_ != nullptr) {
    const StripInfo* strip = helper.GetStripInfo(0);
    if (name.left > 0 && strip != nullptr) {
      int y = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - strip->cellHeight) / 2;
      helper.DrawStripIcon(0, row.icon, item.hDC, margin, y);
    }
    if (strip != nullptr) name.left += strip->cellWidth + margin;
  }
  name.right = list_.ColumnWidth(0) - 5;
  painter.PaintText(row.name.c_str(), name, DT_LEFT);
  painter.PaintAmount(1, row.amountText.c_str(), row.balance, DT_RIGHT);
}

void CAccountsSummaryView::UpdateTotalText() {
  if (totalLabel_ == nullptr) return;
  std::u16string symbol = HomeCurrencySymbol(DataSet());
  std::u16string text = TakeWide(
      CKVUIHelper::FormatAmountText(total_, showDecimals_, symbol.empty() ? nullptr : symbol.c_str()));
  RECT box{};
  GetClientRect(totalLabel_, &box);
  HDC dc = GetDC(totalLabel_);
  if (dc != nullptr) {
    text = TakeWide(CKVUIHelper::AbbreviateAmountText(dc, text.c_str(), box.right, showDecimals_));
    ReleaseDC(totalLabel_, dc);
  }
  if (text == shownTotal_) return;
  shownTotal_ = text;
  SetWindowTextW(totalLabel_, text.c_str());
}

LRESULT CAccountsSummaryView::OnCtlColorStatic(HDC dc, HWND control) {
  SetTextColor(dc, total_ < 0 ? kNegativeAmountColour : RGB(0, 0, 0));
  if (labelBrush_ != nullptr) DeleteObject(labelBrush_);
  labelBrush_ = CreateSolidBrush(GetBkColor(dc));
  (void)control;
  return reinterpret_cast<LRESULT>(labelBrush_);
}

// ------------------------------------------------------- selection, commands

void CAccountsSummaryView::SetBalanceKind(int kind) {
  if (kind != kCurrentBalance && kind != kClearedBalance) return;
  balanceKind_ = kind;
  CKVAccountList* dataSet = DataSet();
  total_ = dataSet ? dataSet->GetTotalBalance(kind) : 0;
  UpdateTotalText();
  if (totalLabel_ != nullptr) InvalidateRect(totalLabel_, nullptr, TRUE);
}

int CAccountsSummaryView::SelectAccount(int row) {
  CKVAccountList* dataSet = DataSet();
  if (row < 0 || row >= rowCount_ || dataSet == nullptr) return 0;
  CKVAccount* account = dataSet->GetAccount(row);
  if (account == nullptr) return 0;
  selectedRow_ = row;
  if (CKVPreferences* settings = KVSettingsRecords::Current()) {
    std::u16string name = TakeWide(CKVUIHelper::AnsiToWide(account->GetName()));
    settings->SetLastActiveAccount(name);
    settings->OpenAccountKey(name);
  }
  CKVModel::GetInstance().SetCurrentAccountIndex(row);
  return dataSet->GetCurrentAccountIndex() == row ? 1 : 0;
}

void CAccountsSummaryView::OpenAccount(int row) {
  if (SelectAccount(row) == 1) kv::Navigate(kOpenAccountEvent, row);
}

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
  switch (header.code) {
    case LVN_ITEMACTIVATE:
      OpenAccount(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
      return 1;
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if (change.iItem >= 0 && change.iItem < rowCount_ && (change.uNewState & LVIS_SELECTED))
        SelectAccount(change.iItem);
      return 1;
    }
    case LVN_COLUMNCLICK:
      SortByColumn(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
      return 0;
    case NM_RECOGNIZEGESTURE: {
      const auto& gesture = reinterpret_cast<const NMRGINFO&>(header);
      if (KVReportList::IsContextGesture(view_.Window(), gesture))
        OpenAccount(static_cast<int>(gesture.dwItemSpec));
      return 0;
    }
    default:
      return 0;
  }
}

void CAccountsSummaryView::OnCommand(UINT id) {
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
  kv::Navigate(static_cast<NavEvent>(kHomeReportsCommand * (type + 1)));
}

void CAccountsSummaryView::OpenSecurityOptions() {
  if (CKVModel::GetInstance().GetPasswordState() == CKVModel::kPasswordSet)
    kv::Navigate(kHomeSecurityOptionsCommand);
  else
    KVUserMessage::Inform(view_.Window(), kNeedPasswordTextId);
}

// ------------------------------------------------------------ focus, keys

void CAccountsSummaryView::OnKeyDown(UINT key) { KVBarViewKeys::OnKey(focus_, view_.Window(), key); }

void CAccountsSummaryView::OnActivate(WPARAM wParam, LPARAM lParam) {
  view_.OnActivate(wParam, lParam);
  if (LOWORD(wParam) == WA_INACTIVE) {
    int focused = focus_.FocusedIndex();
    if (focused >= 0) rememberedFocus_ = focused;
  }
}

void CAccountsSummaryView::OnSetFocus() {
  int remembered = rememberedFocus_;
  rememberedFocus_ = -1;
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  if (remembered == kFocusList || remembered == kFocusCombo) {
    if (HWND control = focus_.At(remembered)) SetFocus(control);
  } else if (remembered == kFocusBar) {
    helper.SetButtonBarLastFocus(helper.GetButtonBarFocus());
    helper.MoveButtonBarFocus(kBarTake);
  }
}

void CAccountsSummaryView::OnKillFocus() {
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  if (helper.GetButtonBarInfo() != &barInfo_) return;
  helper.SetButtonBarLastFocus(helper.GetButtonBarFocus());
  helper.MoveButtonBarFocus(kBarClear);
}

void CAccountsSummaryView::OnPen(UINT message, LPARAM lParam) {
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  if (helper.GetButtonBarInfo() != &barInfo_) return;
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (message == WM_MOUSEMOVE) {
    helper.OnButtonBarMove(point);
    return;
  }
  SIPINFO sip{};
  sip.cbSize = sizeof sip;
  if (SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0) && (sip.fdwFlags & SIPF_ON)) return;
  helper.OnButtonBarTap(point, message == WM_LBUTTONDOWN ? 0 : 1);
}

// ------------------------------------------------------------ state block

void CAccountsSummaryView::SaveState(void* block) const {
  AccountsSummaryState state{};
  state.selectedRow = selectedRow_;
  state.focusedControl = -1;  // restores no focus
  int focused = focus_.FocusedIndex();
  if (focused >= 0) {
    state.focusedControl = focused;
    state.focusedButton = CKVUIHelper::GetInstance().GetButtonBarFocus();
  }
  state.column0Width = list_.ColumnWidth(0);
  state.column1Width = list_.ColumnWidth(1);
  state.balanceKind = balanceKind_;
  KVStateBlock<AccountsSummaryState>::Save(kAccountsSummaryView, block, state);
}

void CAccountsSummaryView::RestoreState(const void* block) {
  AccountsSummaryState state{};
  if (!KVStateBlock<AccountsSummaryState>::Load(kAccountsSummaryView, block, state)) return;
  if (state.selectedRow >= 0 && rowCount_ != 0 && list_.Selected() < rowCount_) {
    selectedRow_ = std::min(state.selectedRow, rowCount_ - 1);
    list_.Select(selectedRow_);
  }
  list_.SetColumnWidth(0, std::max(0, state.column0Width));
  list_.SetColumnWidth(1, std::max(0, state.column1Width));
  if (combo_ != nullptr) SendMessageW(combo_, CB_SETCURSEL, state.balanceKind, 0);
  SetBalanceKind(state.balanceKind);
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  switch (state.focusedControl) {
    case kFocusList:
      SetFocus(list_.Window());
      break;
    case kFocusCombo:
      if (combo_ != nullptr) SetFocus(combo_);
      break;
    case kFocusBar:
      SetFocus(view_.Window());
      helper.SetButtonBarFocus(state.focusedButton);
      helper.MoveButtonBarFocus(kBarTake);
      break;
    default:
      break;
  }
}

// -------------------------------------------------------- window procedure

LRESULT CAccountsSummaryView::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CAccountsSummaryView* self = PeekInstance();
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_DATE_CLASSES};
      if (!InitCommonControlsEx(&init)) return 0;
      self->view_.ResetActivation();
      break;
    }
    case WM_PAINT:
      if (self->view_.Window() == window) {
        self->OnPaint();
        return 0;
      }
      break;
    case WM_KEYDOWN:
      self->OnKeyDown(static_cast<UINT>(wParam));
      return 1;
    case WM_SETTINGCHANGE: {
      bool panelUp = self->view_.OnSettingChange(wParam, lParam);
      self->Layout(self->view_.ClientRect(), panelUp);
      return 1;
    }
    case WM_ACTIVATE:
      self->OnActivate(wParam, lParam);
      if (LOWORD(wParam) == WA_INACTIVE) return 0;
      break;
    case WM_SETFOCUS:
      self->OnSetFocus();
      break;
    case WM_KILLFOCUS:
      self->OnKillFocus();
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      self->OnPen(message, lParam);
      break;
    case WM_HOTKEY:
      if (kv::IsBackKey(message, lParam)) SHSendBackToFocusWindow(message, wParam, lParam);
      break;
    case WM_NOTIFY:
      return self->OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_MEASUREITEM:
      if (wParam == static_cast<WPARAM>(kAccountsListId)) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->itemHeight =
            static_cast<UINT>(self->list_.Font().RowHeight(static_cast<int>(measure->itemHeight)));
        return TRUE;
      }
      break;
    case WM_DRAWITEM:
      if (wParam == static_cast<WPARAM>(kAccountsListId)) {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.itemID >= static_cast<UINT>(self->rowCount_)) return 0;
        self->DrawRow(item);
        return TRUE;
      }
      break;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == self->totalLabel_)
        return self->OnCtlColorStatic(reinterpret_cast<HDC>(wParam), self->totalLabel_);
      break;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == self->combo_ && self->combo_ != nullptr) {
        if (HIWORD(wParam) == CBN_SELENDOK)
          self->SetBalanceKind(static_cast<int>(SendMessageW(self->combo_, CB_GETCURSEL, 0, 0)));
      } else if (kv::IsMenuCommand(wParam)) {
        self->OnCommand(kv::CommandId(wParam));
      }
      break;
    default:
      if (message >= kHomeButtonIds[0] && message <= kHomeButtonIds[kHomeButtonCount - 1]) {
        self->OnCommand(message);
        return 0;
      }
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
