/*
 * Edits the monthly budget of the current report row as a positive figure plus a direction,
 * Deposit or Withdrawal. Create loads the row and amount first, builds the controls from them and
 * then fills them in. Done parses the figure, gives it its sign and hands it to RowBudget, while
 * Cancel leaves without storing. Layout can run again whenever the client area changes, and works
 * from the caption text kept in the view.
 */
#include "screens/planning/CBudgetAmountView.h"

#include <algorithm>

#include "model/Amounts.h"
#include "model/BudgetDefinitionStore.h"
#include "model/CKVModel.h"
#include "model/CKVReportItem.h"
#include "model/RowBudget.h"
#include "platform/kernel.h"
#include "resources/KoravelIds.h"
#include "screens/KVAmountText.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVRegisterView.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

constexpr int kAmountChars = 69;

// Built during static initialisation, which ties this class to the id kBudgetAmountView before any
// view is opened.
const KVRegisterView<CBudgetAmountView> kRegistration(kBudgetAmountView);

bool IsChecked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace

// Load comes before CreateControls, which puts the loaded caption into its label and measures it
// for the layout. A failure after the window is open destroys it and gives null.
HWND CBudgetAmountView::Create(HINSTANCE instance, LPARAM) {
  if (!OpenWindow(instance)) return nullptr;
  Load();
  if (!AddMenuBar() || !CreateControls()) {
    Destroy();
    return nullptr;
  }
  ShowAmount();
  SetFocus(controls_[kDeposit]);
  // Tells the form's focus keeper about the focus just set by hand, so the two agree.
  form_.Focus().Remember(kDeposit);
  return ShowView();
}

void CBudgetAmountView::Load() {
  CKVModel& model = CKVModel::GetInstance();
  // Cleared first, so that an early return below leaves no row or amount from an earlier load.
  row_ = nullptr;
  amount_ = 0;
  captionText_ = KVUserMessage::LoadText(kBudgetAmountCaptionId, 99);
  CKVAccountList* dataSet = model.GetAccountList();
  const BudgetDefinition* definition = dataSet != nullptr ? BudgetDefinitionStore::GetBudgetDefinition(model) : nullptr;
  // The row is asked for only when a definition exists. Without either, the caption stays without
  // a name and the amount stays 0.
  if (definition == nullptr || (row_ = model.GetCurrentReport()) == nullptr) return;
  // Kept for Save, so that the amount goes back under the same kind of item it was read from.
  by_ = definition->type;
  captionText_ += platform::Ansi1252ToUtf16(GetReportRowDisplayName(*row_));
  amount_ = RowBudget::Get(*dataSet, by_, *row_);
}

bool CBudgetAmountView::CreateControls() {
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  caption_ = form.Label(0);
  if (caption_ != nullptr) SetWindowTextW(caption_, captionText_.c_str());
  controls_[kDeposit] = form.Radio(kDepositId, kBudgetDepositTextId, true);
  controls_[kWithdrawal] = form.Radio(kWithdrawalId, kBudgetWithdrawalTextId);
  amountLabel_ = form.BoldLabel(kBudgetAmountLabelId);
  controls_[kAmount] = form.Amount(kAmountEditId, kAmountChars);
  // Every control is checked before Place, which moves and measures them all.
  if (caption_ == nullptr || amountLabel_ == nullptr) return false;
  for (HWND control : controls_)
    if (control == nullptr) return false;
  Place(ClientRect());
  return true;
}

// The caption wraps: its height counts every line the whole text takes.
int CBudgetAmountView::CaptionHeight(int width) const {
  const int lineHeight = Layout().S(15);
  HDC dc = GetDC(caption_);
  // With no width there is nothing to wrap into, so one line is assumed; a context obtained by
  // then must still be released.
  if (dc == nullptr || width <= 0) {
    if (dc != nullptr) ReleaseDC(caption_, dc);
    return lineHeight;
  }
  // A fresh device context does not carry the control's font, and measuring without it would give
  // the wrong line breaks.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(caption_, WM_GETFONT, 0, 0)));
  RECT measured{0, 0, width, 0};
  // DT_CALCRECT draws nothing: it keeps the width and extends the bottom of the rectangle to fit
  // the wrapped text.
  DrawTextW(dc, captionText_.c_str(), -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_LEFT);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(caption_, dc);
  const int textLine = metrics.tmHeight > 0 ? metrics.tmHeight : lineHeight;
  // Rounds up to whole lines. A measured height of 31 with lines of 16 gives (31 + 15) / 16 = 2.
  const int lines = (measured.bottom - measured.top + textLine - 1) / textLine;
  return (lines > 1 ? lines : 1) * (textLine > lineHeight ? textLine : lineHeight);
}

// Stacks the controls from the top, each starting below the one before, so a caption of more lines
// pushes the rest down.
void CBudgetAmountView::Place(const RECT& client) {
  const KVLayout& layout = Layout();
  const int span = client.right - client.left;
  const int x = client.left + static_cast<int>(span * 0.1);
  // For a client area from 0 to 240, x is 24 and the width 240 - 48 = 192, which leaves 24 free on
  // the right as well.
  const int width = client.right - static_cast<int>(span * 0.2);
  const int lineHeight = layout.S(20);
  int y = client.top + layout.S(5) + layout.S(2) + layout.S(20);
  const int captionHeight = CaptionHeight(width);
  MoveWindow(caption_, x, y, width, captionHeight, TRUE);
  y += layout.S(5) + captionHeight;
  MoveWindow(controls_[kDeposit], x, y, width, lineHeight, TRUE);
  y += layout.S(5) + lineHeight;
  MoveWindow(controls_[kWithdrawal], x, y, width, lineHeight, TRUE);
  y += layout.S(7) + lineHeight;
  // The bold label is wider than its share on a narrow screen: the edit
  // then starts after it.
  const HFONT bold = reinterpret_cast<HFONT>(SendMessageW(amountLabel_, WM_GETFONT, 0, 0));
  const int labelWidth = KVTextExtent::Width(Window(), bold, kv::WindowText(amountLabel_, 99)) + layout.S(4);
  // With a right edge of 240 and x at 24, a label of 94 with its gap ends at 118, so the edit
  // starts at 120. A label of 134 moves it to 158.
  const int editX = std::max(static_cast<int>(client.right * 0.5), x + labelWidth);
  // The second bound keeps the right margin equal to x: starting at 158 leaves 240 - 24 - 158 =
  // 58, instead of the usual 96.
  const int editWidth = std::min(static_cast<int>(client.right * 0.4), client.right - x - editX);
  MoveWindow(amountLabel_, x, y, editX - x, layout.S(15), TRUE);
  MoveWindow(controls_[kAmount], editX, y - 2, editWidth, lineHeight, TRUE);
  // Reports the bottom of the edit, the lowest control, measured from the top of the client area.
  form_.OnLayout(y - 2 + lineHeight - client.top);
}

// Drops the sign, which the radio buttons show. -1205 gives 12.05.
std::u16string CBudgetAmountView::MagnitudeText(std::int64_t amount) {
  const std::uint64_t magnitude = AmountMagnitude(amount);
  const std::uint64_t cents = magnitude % 100;
  // The two digits are written one by one so that 5 hundredths come out as 05 and not as 5.
  std::string text = std::to_string(magnitude / 100) + '.' + static_cast<char>('0' + cents / 10) +
                     static_cast<char>('0' + cents % 10);
  return std::u16string(text.begin(), text.end());
}

// A positive budget is money coming in; zero and below go out. The
// hundredths always show, so that Done keeps the stored amount.
void CBudgetAmountView::ShowAmount() {
  const bool deposit = amount_ > 0;
  SendMessageW(controls_[kDeposit], BM_SETCHECK, deposit ? BST_CHECKED : BST_UNCHECKED, 0);
  SendMessageW(controls_[kWithdrawal], BM_SETCHECK, deposit ? BST_UNCHECKED : BST_CHECKED, 0);
  SetWindowTextW(controls_[kAmount], MagnitudeText(amount_).c_str());
}

// False when the text is refused: the view stays with the edit focused.
bool CBudgetAmountView::Save() {
  // Reads up to the same limit the edit was created with.
  const std::u16string text = kv::WindowText(controls_[kAmount], kAmountChars);
  if (text.empty()) {
    KVUserMessage::Refuse(Window(), kEnterValidAmountStringId);
    SetFocus(controls_[kAmount]);
    return false;
  }
  if (!KVAmountText::Require(controls_[kAmount], text)) return false;
  std::int64_t amount = ParseAmount(kv::Narrow(text).c_str(), '.', ',');
  // The sign comes from the radio buttons: 100.00 with Withdrawal becomes -10000. Zero is the same
  // either way and shows as Withdrawal when opened again.
  if (!IsChecked(controls_[kDeposit])) amount = -amount;
  CKVAccountList* dataSet = CKVModel::GetInstance().GetAccountList();
  // Without a row or data set there is nothing to store, and Done still closes the view.
  if (row_ != nullptr && dataSet != nullptr) RowBudget::Set(*dataSet, by_, *row_, amount);
  return true;
}

void CBudgetAmountView::OnLayout(const RECT& client, bool) { Place(client); }

void CBudgetAmountView::OnMenuCommand(UINT id) {
  // A refused text ends here, before Back, so the typed entry stays on the screen to be corrected.
  // Cancel does not reach Save.
  if (id == kFormDoneCommand && !Save()) return;
  if (id == kFormDoneCommand || id == kFormCancelCommand) kv::Back();
}
