/*
 * Takes the beginning balance, ending balance and closing date of a statement and stores them in
 * the current account. Create fetches the account, builds the controls and then fills them with
 * the values the account proposes. Continue goes through Save and moves on only if all three
 * fields could be read; Cancel goes back without storing. The handles and the borrowed account
 * pointer are valid from Create until OnDestroy.
 */
#include "screens/accounts/CReconcileSetupView.h"

#include <cstdint>

#include "model/CKVAccount.h"
#include "model/CKVModel.h"
#include "screens/KVFieldValue.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVLayout.h"
#include "screens/KVRegisterView.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

constexpr int kAmountReadChars = 99;

const KVRegisterView<CReconcileSetupView> kRegistration(kReconcileSetupView);

}  // namespace

HWND CReconcileSetupView::GetField(ReconcileSetupField field) const {
  switch (field) {
    case kBeginningBalanceField: return beginningEdit_;
    case kEndingBalanceField: return endingEdit_;
    case kClosingDateField: return datePicker_;
  }
  return nullptr;
}

HWND CReconcileSetupView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  account_ = CKVModel::GetInstance().GetCurrentAccount();
  if (account_ == nullptr || !CreateControls()) return nullptr;
  // Needs both the account and the edits, and comes before ShowView so that the view appears
  // already filled.
  LoadProposal();
  form_.Focus().FocusAt(0);
  return ShowView();
}

bool CReconcileSetupView::CreateControls() {
  if (!AddMenuBar()) return false;
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  prompt_ = form.Label(kStatementPromptId);
  // The label texts are found by adding the row to the first id, so the three ids must be
  // consecutive and in row order.
  for (int row = 0; row < kRowCount; ++row) labels_[row] = form.BoldLabel(kBeginningBalanceLabelId + row, SS_RIGHT);
  // The zeros are placeholders until LoadProposal puts in the account's figures.
  beginningEdit_ = form.Amount(kBeginningBalanceField, 0);
  endingEdit_ = form.Amount(kEndingBalanceField, 0);
  datePicker_ = form.DatePicker(kClosingDateField);
  if (prompt_ == nullptr || labels_[0] == nullptr || labels_[1] == nullptr || labels_[2] == nullptr ||
      beginningEdit_ == nullptr || endingEdit_ == nullptr || datePicker_ == nullptr)
    return false;
  LayOut();
  return true;
}

void CReconcileSetupView::LayOut() {
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  const int width = client.right - client.left;
  const int right = client.right;
  const int left = client.left + KVLayout::Percent(width, 10);
  const int promptTop = client.top + layout.SY(27);
  const int promptHeight = layout.SY(30);
  MoveWindow(prompt_, left, promptTop, right - KVLayout::Percent(width, 20), promptHeight, TRUE);
  // Same order as the labels, since one row index serves both arrays.
  const HWND fields[kRowCount] = {beginningEdit_, endingEdit_, datePicker_};
  const int fieldX = KVLayout::Percent(right, 50);
  // The bold labels end where they would, and begin further left so that
  // "Beginning Bal :" fits on its line.
  const int labelX = client.left + layout.S(2);
  // With a client area from 0 to 200 and S(2) equal to 2, the labels run from 2 to 90 and the
  // fields start at 100.
  const int labelWidth = left + KVLayout::Percent(right, 35) - labelX;
  int bottom = 0;
  for (int row = 0; row < kRowCount; ++row) {
    // With a client top of 0 and SY(n) equal to n, the rows start at 67, 94 and 121, and the last
    // field ends at 141.
    const int top = promptTop + promptHeight + layout.SY(10) + row * layout.SY(27);
    MoveWindow(labels_[row], labelX, top + layout.SY(2), labelWidth, layout.SY(15), TRUE);
    MoveWindow(fields[row], fieldX, top, KVLayout::Percent(right, 40), layout.SY(20), TRUE);
    bottom = top + layout.SY(20);
  }
  form_.OnLayout(bottom);
}

// A statement in progress as entered; after a reconcile the last ending
// balance and a month later; the first time the opening balance and now.
void CReconcileSetupView::LoadProposal() {
  std::int64_t beginning = 0;
  std::int64_t ending = 0;
  std::uint32_t date = 0;
  account_->GetReconcileSetup(&beginning, &ending, &date);
  KVFieldValue::ShowAmount(beginningEdit_, beginning);
  KVFieldValue::ShowAmount(endingEdit_, ending);
  KVFieldValue::SetPickerDate(datePicker_, date);
}

// Returns false at the first field that cannot be read. The date is read first but stored last, so
// the ending balance and the date reach the account only when all three are good.
bool CReconcileSetupView::Save() {
  std::uint32_t date = 0;
  if (!KVFieldValue::ReadPickerDate(datePicker_, date)) return false;
  std::int64_t beginning = 0;
  if (!KVFieldValue::ReadAmount(beginningEdit_, kAmountReadChars, beginning)) return false;
  account_->SetStatementBeginBalance(beginning);
  std::int64_t ending = 0;
  if (!KVFieldValue::ReadAmount(endingEdit_, kAmountReadChars, ending)) {
    KVUserMessage::Inform(Window(), kEndingBalanceInvalidTextId);
    return false;
  }
  account_->SetStatementEndBalance(ending);
  account_->SetStatementDate(date);
  return true;
}

void CReconcileSetupView::OnMenuCommand(UINT id) {
  if (id == kReconcileSetupContinueCommand) {
    // The same id is the menu command and the navigation event. When Save fails the view stays
    // open with the entries as typed.
    if (Save()) kv::Navigate(kReconcileSetupContinueCommand);
  } else if (id == kReconcileSetupCancelCommand) {
    kv::Back(0);
  }
}

void CReconcileSetupView::OnDestroy() {
  prompt_ = beginningEdit_ = endingEdit_ = datePicker_ = nullptr;
  for (HWND& label : labels_) label = nullptr;
  account_ = nullptr;
}
