/*
 * Shows one of two balances of the current account and lets the user type the value it should
 * have. Create takes the account from the model, builds the form and loads the balance of the kind
 * chosen in the combo; another choice loads the edit again. Ok runs Apply, which hands the kind
 * and the typed amount to the account, and the view is left only when that succeeds. The account
 * belongs to the model, so the view merely drops its pointer in OnDestroy.
 */
#include "screens/accounts/CAdjustEndingBalanceView.h"

#include <cstdint>
#include <string>

#include "model/CKVAccount.h"
#include "model/CKVModel.h"
#include "screens/KVFieldValue.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVLayout.h"
#include "screens/KVRegisterView.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

constexpr int kAmountReadChars = 100;
constexpr int kKindCount = 2;

const KVRegisterView<CAdjustEndingBalanceView> kRegistration(kAdjustEndingBalanceView);

}  // namespace

// The account must be set before ShowCurrentBalance, which reads it without a check. Focus
// position 0 is the combo, the first field added to the form.
HWND CAdjustEndingBalanceView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  account_ = CKVModel::GetInstance().GetCurrentAccount();
  if (account_ == nullptr || !CreateControls()) return nullptr;
  ShowCurrentBalance();
  form_.Focus().FocusAt(0);
  return ShowView();
}

bool CAdjustEndingBalanceView::CreateControls() {
  if (!AddMenuBar()) return false;
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  label_ = form.BoldLabel(kNewBalanceLabelId);
  kindCombo_ = form.Combo(kAdjustKindField);
  amountEdit_ = form.Amount(kAdjustAmountField, 0);
  if (label_ == nullptr || kindCombo_ == nullptr || amountEdit_ == nullptr) return false;
  // The names lie at consecutive string ids in the order of Kind. The entry's index is later used
  // as the kind, so the order must not change.
  for (int kind = 0; kind < kKindCount; ++kind) {
    const std::u16string name = KVUserMessage::LoadText(kAdjustBalanceKindId + static_cast<UINT>(kind), 50);
    SendMessageW(kindCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  SendMessageW(kindCombo_, CB_SETCURSEL, kBalance, 0);
  LayOut();
  return true;
}

// Positions build on each other from the top. If S returned its argument unchanged, the label
// would start at 30, the fields at 57 and the form content would end at 77.
void CAdjustEndingBalanceView::LayOut() {
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  const int width = client.right - client.left;
  const int right = client.right;
  const int x = client.left + KVLayout::Percent(width, 10);
  const int labelTop = client.top + layout.S(5) + layout.S(20) + 5;
  MoveWindow(label_, x, labelTop, KVLayout::Percent(right, 80), layout.S(20), TRUE);
  const int fieldTop = labelTop + layout.S(20) + 7;
  // A combo's height includes its opened list, hence the extra 40 or 80.
  MoveWindow(kindCombo_, x, fieldTop, KVLayout::Percent(right, 38), layout.S(20) + layout.Pick(40, 80), TRUE);
  MoveWindow(amountEdit_, KVLayout::Percent(right, 50), fieldTop, KVLayout::Percent(right, 38), layout.S(20), TRUE);
  form_.OnLayout(fieldTop + layout.S(20));
}

// With nothing selected the combo answers -1, which counts as kBalance.
int CAdjustEndingBalanceView::ChosenKind() const {
  const int chosen = static_cast<int>(SendMessageW(kindCombo_, CB_GETCURSEL, 0, 0));
  return chosen == kCleared ? kCleared : kBalance;
}

// Replaces whatever was typed in the edit.
void CAdjustEndingBalanceView::ShowCurrentBalance() {
  KVFieldValue::ShowAmount(amountEdit_, account_->GetBalanceByKind(ChosenKind()));
}

bool CAdjustEndingBalanceView::Apply() {
  std::int64_t amount = 0;
  if (!KVFieldValue::ReadAmount(amountEdit_, kAmountReadChars, amount)) return false;
  const int result = account_->AdjustBalance(ChosenKind(), amount);
  // An opening balance past what an amount field holds is refused.
  if (result == CKVAccount::kAmountOutOfRange) KVUserMessage::Refuse(Window(), kEnterValidAmountStringId);
  return result == 0;
}

void CAdjustEndingBalanceView::OnMenuCommand(UINT id) {
  if (id == kAdjustOkCommand) {
    if (Apply()) kv::Back(0);
  } else if (id == kAdjustCancelCommand) {
    kv::Back(0);
  }
}

void CAdjustEndingBalanceView::OnControlCommand(HWND control, UINT, UINT code) {
  // One choice can send both codes; the second merely loads the balance again.
  if (control == kindCombo_ && (code == CBN_SELCHANGE || code == CBN_SELENDOK)) ShowCurrentBalance();
}

void CAdjustEndingBalanceView::OnDestroy() {
  label_ = kindCombo_ = amountEdit_ = nullptr;
  account_ = nullptr;
}
