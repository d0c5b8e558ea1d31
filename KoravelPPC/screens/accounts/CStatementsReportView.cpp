/*
 * Builds the register's window for the current account, places its parts and routes window
 * messages to them. The pane holds the rows, filter and sort, the footer shows one balance, and
 * balanceKind_ says which. Create fills the pane before it makes the controls, because menu,
 * combos and footer are set from its rows and filter. Whatever changes the rows must afterwards
 * call SetBalanceKind, and EnableDetails if their number may differ. SaveState and RestoreState
 * carry selection, widths, balance kind and focus over to a view made again.
 */
#include "screens/accounts/CStatementsReportView.h"

#include <algorithm>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVStateBlock.h"
#include "screens/KVTitleStrip.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVViewTable.h"

namespace {

constexpr int kButtonCellWidth = 23;
constexpr int kButtonCellHeight = 22;

// Nothing refers to this object by name; its constructor ties the class to kRegisterView.
const KVRegisterView<CStatementsReportView> kRegistration(kRegisterView);

UINT CheckUnacceptedMessage() {
  // Windows gives the same id for the same string each time, so one call is enough and the static
  // keeps its result.
  static const UINT message = RegisterWindowMessageW(u"KV_CHECK_FOR_UNACCEPTED_TXN");
  return message;
}

// RECT wants edges, not sizes: Box(150, 0, 90, 20) has its right edge at 240 and its bottom at 20.
RECT Box(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

}  // namespace

// ------------------------------------------------------------------ create

HWND CStatementsReportView::Create(HINSTANCE instance, LPARAM argument) {
  accountIndex_ = static_cast<int>(argument);
  // The model's current account wins over the argument, which counts only while there is no
  // account list.
  if (CKVAccountList* dataSet = CKVModel::GetInstance().GetAccountList())
    accountIndex_ = dataSet->GetCurrentAccountIndex();
  if (!OpenWindow(instance)) return nullptr;
  pane_.Fill(Window());
  CreateControls();
  HWND window = ShowView();
  // Posted, not called, so that Create returns with the window shown before a question can open
  // over it. OnOtherMessage picks it up.
  PostMessageW(window, CheckUnacceptedMessage(), 0, 0);
  return window;
}

void CStatementsReportView::CreateControls() {
  // The menu bar has to exist before EnableDetails, which sends its message to it.
  AddMenuBar();
  EnableDetails();
  CreateRowMenu();
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  const int W = client.right - client.left;
  const int H = client.bottom - client.top;
  // The gap under the filter grows with the screen: 5 pixels at 192 dpi, and 2 at 96 dpi, where
  // 480 / 192 is cut down.
  const int listTop = layout.S(20) + 5 * layout.DpiY() / 192;
  pane_.CreateControls(Instance(), Window(), Box(W - layout.S(90), 0, layout.S(90), layout.S(20)),
                       RECT{0, listTop, W, H - KVButtonBar::kHeight - layout.S(25)});
  CreateButtonBar();
  footer_.Create(Instance(), Window(), layout.S(20) + layout.S(40));
  InitCombos();
  // SaveState keeps the focus as an index into this ring and RestoreState hands it back, so the
  // order here must agree with the kFocus values.
  focus_.SetControls({pane_.FilterCombo(), pane_.List(), footer_.Combo(), Window()});
  focus_.SetListKeys(KVFocusRing::ListKeys::kLeaveAtEnd);
  UseButtonBar(bar_, focus_);
  PlaceControls(client, false, true);
  SetBalanceKind(balanceKind_);
  SetFocus(pane_.List());
}

void CStatementsReportView::CreateButtonBar() {
  bar_.Init(ButtonBarInfo{kRegisterButtonCount, Window(), kButtonCellWidth, kButtonCellHeight, nullptr,
                          kRegisterButtonBarBitmapId},
            Instance());
  // The bar reports a button by its id from this table, which OnOtherMessage recognises and hands
  // to OnMenuCommand.
  bar_.SetMessages(kRegisterButtonIds);
}

void CStatementsReportView::CreateRowMenu() {
  rowMenu_ = CreatePopupMenu();
  // Without a menu the view still works; ShowRowMenu then returns at once.
  if (rowMenu_ == nullptr) return;
  const std::pair<UINT, UINT> items[] = {{kRowMenuDeleteCommand, kRowMenuDeleteTextId},
                                         {kRowMenuEditCommand, kRowMenuEditTextId},
                                         {kRowMenuPurgeCommand, kRowMenuPurgeTextId}};
  for (const auto& [command, textId] : items) {
    const std::u16string text = KVUserMessage::LoadText(textId, 50);
    AppendMenuW(rowMenu_, MF_STRING, command, text.c_str());
  }
}

void CStatementsReportView::InitCombos() {
  // The kind can be chosen only under filter 0. Any other filter forces kBalance, so callers
  // follow with SetBalanceKind to bring the amount into line.
  if (pane_.Filter() == 0) {
    footer_.EnableKinds(true);
  } else {
    balanceKind_ = kBalance;
    footer_.EnableKinds(false);
  }
  footer_.SelectKind(balanceKind_);
}

void CStatementsReportView::EnableDetails() {
  if (MenuBar() != nullptr)
    SendMessageW(MenuBar(), TB_ENABLEBUTTON, kRegisterDetailsCommand,
                 MAKELONG(pane_.RowCount() > 0 ? TRUE : FALSE, 0));
}

// The footer band lies between the list and the bar (the screen's bottom
// while the input panel is up).
void CStatementsReportView::PlaceControls(const RECT& client, bool panelUp, bool atCreation) {
  const KVLayout& layout = Layout();
  const bool highRes = layout.IsHighRes();
  const int W = client.right - client.left;
  const int H = client.bottom - client.top;
  const int dpi = layout.DpiY();
  // At creation the filter's width is scaled; later placements use a fixed 170 pixels on a high
  // resolution screen and 90 otherwise.
  RECT filter = atCreation ? Box(W - layout.S(90), 0, layout.S(90), layout.S(20))
                : highRes  ? Box(W - 170, 0, 170, layout.S(20))
                           : Box(W - 90, 0, 90, layout.S(20));
  const int listTop = layout.S(20) + 5 * dpi / 192;
  // The list stops S(25) above the bar, or above the screen's bottom while the input panel is up;
  // that strip is the footer band.
  const int listBottom = (panelUp ? H : H - KVButtonBar::kHeight) - layout.S(25);
  pane_.Place(filter, RECT{0, listTop, W, listBottom});

  const int bandBottom = panelUp ? H : H - KVButtonBar::kHeight;
  const int comboX = KVLayout::Percent(W, 3);
  // Starts at the band's middle and goes up by about half a combo. With a band of 25, 96 dpi and
  // an S(2) of 2, 12 - 7 - 2 puts it 3 pixels below the list.
  const int comboY = listBottom + (bandBottom - listBottom) / 2 - 15 * dpi / 192 - layout.S(2);
  const int comboWidth = layout.S(60) + comboX;
  const int comboHeight = atCreation ? layout.S(20) : layout.S(20) + (highRes ? 80 : 0);
  const int labelX = comboX + comboWidth + 1;
  // The label takes the rest of the line up to a right margin of 3 percent, the same as on the
  // left.
  footer_.Place(Box(comboX, comboY, comboWidth, comboHeight),
                Box(labelX, comboY + layout.S(2), W - labelX - KVLayout::Percent(W, 3), layout.S(15)));

  bar_.PlaceAtBottom(W, H, panelUp);
  if (!atCreation) InvalidateRect(nullptr, nullptr, TRUE);
}

// ----------------------------------------------------------------- destroy

// The bar's bitmap goes after the windows, with the view.
void CStatementsReportView::OnDestroy() {
  pane_.Destroy();
  footer_.Destroy();
  // A popup menu that belongs to no window is not destroyed with one, so the view does it. The
  // null keeps a later call from using the dead handle.
  if (rowMenu_ != nullptr) DestroyMenu(rowMenu_);
  rowMenu_ = nullptr;
}

// ------------------------------------------------------------------- paint

void CStatementsReportView::OnPaintBody(HDC dc, const PAINTSTRUCT&) {
  if (!pane_.AccountName().empty())
    KVTitleStrip::PaintText(Window(), dc, pane_.AccountName().c_str());
  UpdateFooter();
}

bool CStatementsReportView::OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& item) {
  return controlId == static_cast<UINT>(RegisterListPane::kListId) && pane_.OnMeasureItem(item);
}

bool CStatementsReportView::OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item) {
  if (controlId != static_cast<UINT>(RegisterListPane::kListId)) return false;
  pane_.DrawRow(item);
  return true;
}

HBRUSH CStatementsReportView::OnStaticColour(HDC dc, HWND control) {
  return footer_.OnStaticColour(dc, control);
}

// ---------------------------------------------------- footer, filter, sort

void CStatementsReportView::UpdateFooter() {
  // Shows the amount the footer already has, with the pane's present format; no balance is worked
  // out, which keeps painting cheap.
  footer_.Show(footer_.Amount(), pane_.ShowDecimals(), pane_.CurrencySymbol());
}

void CStatementsReportView::SetBalanceKind(int kind) {
  balanceKind_ = kind;
  const CKVAccount* account = pane_.Account();
  // The shown amount stays when there is no account or the kind is neither of the two below.
  std::int64_t balance = footer_.Amount();
  // This balance follows the pane's filter, while the cleared one asks with a fixed argument
  // whatever the filter is.
  if (account != nullptr && kind == kBalance) balance = account->GetBalance(pane_.Filter());
  if (account != nullptr && kind == kCleared) balance = account->GetBalance(3);
  footer_.Show(balance, pane_.ShowDecimals(), pane_.CurrencySymbol());
  if (footer_.Label() != nullptr) InvalidateRect(footer_.Label(), nullptr, TRUE);
}

void CStatementsReportView::SetFilter(int filter) {
  if (!pane_.SetFilter(static_cast<std::uint32_t>(filter))) return;
  // InitCombos may set the kind back to kBalance, so it has to run before the footer is worked
  // out.
  InitCombos();
  SetBalanceKind(balanceKind_);
  EnableDetails();
}

void CStatementsReportView::OnControlCommand(HWND control, UINT, UINT code) {
  // CBN_SELENDOK comes when a choice is accepted, not when the list is closed without one. The
  // selection's index is used directly as filter or kind, so the items' order must match those
  // values.
  if (code != CBN_SELENDOK || control == nullptr) return;
  const int selection = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
  if (control == pane_.FilterCombo()) SetFilter(selection);
  else if (control == footer_.Combo()) SetBalanceKind(selection);
}

LRESULT CStatementsReportView::OnNotify(const NMHDR& header) {
  LRESULT result = 0;
  // The pane sees each notification first, and what it handles goes no further.
  if (pane_.OnListNotify(header, result)) return result;
  if (header.idFrom != static_cast<UINT_PTR>(RegisterListPane::kListId)) return 0;
  switch (header.code) {
    case LVN_ITEMACTIVATE:
      // Activation only remembers the row; opening it is left to OnGesture.
      pane_.SetSelected(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
      return 1;
    case LVN_COLUMNCLICK: {
      const auto& click = reinterpret_cast<const NMLISTVIEW&>(header);
      // A click on a header has no item, only a column. A new order changes the rows, so the
      // footer is set again.
      if (click.iItem == -1 && pane_.SortByColumn(click.iSubItem)) SetBalanceKind(balanceKind_);
      return 0;
    }
    case NM_RECOGNIZEGESTURE:
      OnGesture(reinterpret_cast<const NMRGINFO&>(header));
      return 0;
    default:
      return 0;
  }
}

// ------------------------------------------------------------ focus, keys

void CStatementsReportView::OnPen(UINT message, POINT point) {
  if (message == WM_MOUSEMOVE) return;
  const bool down = message == WM_LBUTTONDOWN;
  footer_.SetPressed(down, point);
  // The press shows on pen down, but the adjustment opens on release, so sliding off the footer
  // before lifting opens nothing.
  if (!down && footer_.Contains(point)) kv::Navigate(kRegisterAdjustBalanceCommand);
}

void CStatementsReportView::OnBackKey() { kv::Back(); }

bool CStatementsReportView::OnOtherMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  // A registered message gets its id at run time, so it cannot be a case label and is compared
  // here.
  if (message == CheckUnacceptedMessage()) {
    CheckUnacceptedTransactions();
    result = 0;
    return true;
  }
  // Only the table's first and last ids are compared, so the ids must ascend and enclose no other
  // message.
  if (message >= kRegisterButtonIds[0] && message <= kRegisterButtonIds[kRegisterButtonCount - 1]) {
    OnMenuCommand(message);
    result = 0;
    return true;
  }
  return false;
}

// ------------------------------------------------------------ state block

void CStatementsReportView::SaveState(void* block) const {
  RegisterState state{};
  state.selectedRow = pane_.Selected();
  // The person's widths, so that the view made again fits them as this one did.
  const RegisterWidths preferred = pane_.PreferredWidths();
  std::copy(preferred.begin(), preferred.end(), std::begin(state.widths));
  state.widthsValid = widthsValid_ ? 1 : 0;
  state.balanceKind = balanceKind_;
  state.focusedControl = focus_.FocusedIndex();
  // With no control of the ring in focus, the button keeps its initial 0.
  if (state.focusedControl >= 0) state.focusedButton = bar_.Focus();
  KVStateBlock<RegisterState>::Save(kRegisterView, block, state);
}

void CStatementsReportView::RestoreState(const void* block) {
  RegisterState state{};
  if (!KVStateBlock<RegisterState>::Load(kRegisterView, block, state)) return;
  const int rows = pane_.RowCount();
  if (state.selectedRow >= 0 && rows > 0) {
    // The register may have become shorter since the save: row 9 kept for a list of 6 rows becomes
    // row 5.
    pane_.SetSelected(std::min(state.selectedRow, rows - 1));
    pane_.ShowSelection();
  }
  // Cleared when the preferences were opened, and then the widths the pane chose for itself stay.
  if (state.widthsValid == 1) {
    RegisterWidths kept{};
    std::copy(std::begin(state.widths), std::end(state.widths), kept.begin());
    pane_.FitColumns(kept);
  }
  // The cleared balance returns only under filter 0, the rule InitCombos keeps; otherwise the kind
  // set at creation stays.
  if (state.balanceKind == kBalance || (state.balanceKind == kCleared && pane_.Filter() == 0)) {
    footer_.SelectKind(state.balanceKind);
    SetBalanceKind(state.balanceKind);
  }
  switch (state.focusedControl) {
    case kFocusFilter:
    case kFocusList:
    case kFocusBalanceKind:
      focus_.FocusAt(state.focusedControl);
      break;
    case kFocusBar:
      bar_.FocusButton(state.focusedButton);
      break;
    // An index of no known control leaves the focus where CreateControls put it, on the list.
    default:
      break;
  }
}
