/*
 * Shows a five-row form for moving an amount between two accounts and, on OK, has the account list
 * create the transfer. Creation opens the window, builds the controls and fills both account
 * choices in that order, and gives up with null when a step fails. The rows have fixed places in
 * fields_: date, from, amount, to, cleared; building, layout and reading all rely on them. The
 * choices are filled in account order, so a selected index is used directly as an account index.
 */
#include "screens/accounts/CTransferFundsView.h"

#include <algorithm>
#include <string>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "screens/KVComboBox.h"
#include "screens/KVFieldValue.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVLayout.h"
#include "screens/KVRegisterView.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

constexpr int kAmountReadChars = 99;
// The height given to a drop-down combo box includes its opened list, so this is the room for the
// list below the field.
constexpr int kDropExtra = 80;
constexpr int kRightMargin = 4;

const KVRegisterView<CTransferFundsView> kRegistration(kTransferFundsView);

}  // namespace

// The control ids have to run on from kTransferDateField in row order. An id outside the five rows
// gives null, as does a valid one once OnDestroy has cleared the handles.
HWND CTransferFundsView::GetField(TransferField field) const {
  const int index = field - kTransferDateField;
  return index >= 0 && index < kRowCount ? fields_[index] : nullptr;
}

HWND CTransferFundsView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  dataSet_ = CKVModel::GetInstance().GetAccountList();
  // The order matters: FillAccounts writes into the drop-downs that CreateControls has made and
  // reads the account list fetched above.
  if (dataSet_ == nullptr || !CreateControls() || !FillAccounts()) return nullptr;
  LayOut();  // again, for the names the choices hold
  form_.Focus().FocusAt(0);
  return ShowView();
}

bool CTransferFundsView::CreateControls() {
  if (!AddMenuBar()) return false;
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  for (int row = 0; row < kRowCount; ++row) labels_[row] = form.Label(kTransferDateLabelId + row, SS_RIGHT);
  fields_[0] = form.DatePicker(kTransferDateField, DTS_SHORTDATECENTURYFORMAT);
  fields_[1] = form.Combo(kTransferFromField);
  fields_[2] = form.Amount(kTransferAmountField, 0);
  fields_[3] = form.Combo(kTransferToField);
  fields_[4] = form.Check(kTransferClearedField, 0);
  // A single check after building covers the ten controls, and LayOut is reached only when they
  // all exist.
  for (int row = 0; row < kRowCount; ++row)
    if (labels_[row] == nullptr || fields_[row] == nullptr) return false;
  LayOut();
  return true;
}

// Both drop-downs list every account by name; From starts on the first, To
// on the second. No account at all: nothing to transfer between.
bool CTransferFundsView::FillAccounts() {
  int count = 0;
  dataSet_->GetAccountCount(&count);
  if (count <= 0) return false;
  for (int i = 0; i < count; ++i) {
    const CKVAccount* account = dataSet_->GetAccount(i);
    // An account that cannot be read still gets an entry, with an empty name. Skipping it would
    // shift the later entries away from their account indexes.
    const std::u16string name = kv::Wide(account != nullptr ? account->GetName() : "");
    for (HWND combo : {fields_[1], fields_[3]})
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  SendMessageW(fields_[1], CB_SETCURSEL, 0, 0);
  // With a single account there is no item 1, so To is left without a selection and ChosenAccount
  // returns -1 for it.
  SendMessageW(fields_[3], CB_SETCURSEL, 1, 0);
  return true;
}

void CTransferFundsView::LayOut() {
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  const int width = client.right - client.left;
  const int right = client.right;
  const int fieldHeight = layout.SY(20);
  const int fieldX = KVLayout::Percent(right, 35);
  const int fieldWidth = KVLayout::Percent(right, 50);
  // The account choices widen to show a name whole, as far as the screen has room.
  const int choicesRoom = std::max(fieldWidth, right - layout.S(kRightMargin) - fieldX);
  const int choicesWidth = std::min(choicesRoom, std::max(KVComboBox::WidthForChoices(fields_[1], fieldWidth),
                                                          KVComboBox::WidthForChoices(fields_[3], fieldWidth)));
  int bottom = 0;
  for (int row = 0; row < kRowCount; ++row) {
    // Unscaled, the rows start at 27 and follow 25 apart, so the last one starts at 127 and bottom
    // ends at 147.
    const int top = client.top + layout.SY(27) + row * layout.SY(25);
    MoveWindow(labels_[row], client.left + KVLayout::Percent(width, 10), top, KVLayout::Percent(right, 25),
               layout.SY(15), TRUE);
    const bool combo = row == 1 || row == 3;
    MoveWindow(fields_[row], fieldX, top, combo ? choicesWidth : fieldWidth,
               fieldHeight + (combo ? layout.SY(kDropExtra) : 0), TRUE);
    bottom = top + fieldHeight;
  }
  form_.OnLayout(bottom);
}

// Returns -1, which is CB_ERR, when nothing is selected; callers have to check for it before using
// the index.
int CTransferFundsView::ChosenAccount(HWND combo) const {
  return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

// A transfer moves a positive amount from From to To; the other direction
// is a transfer the other way round.
bool CTransferFundsView::ReadTransferAmount(std::int64_t& amount) {
  if (!KVFieldValue::ReadAmount(fields_[2], kAmountReadChars, amount)) return false;
  if (amount > 0) return true;
  KVUserMessage::Refuse(Window(), kEnterValidAmountStringId);
  return false;
}

// True only when the transfer was created, which is what lets OK close the form. An unreadable
// date returns at once, while a later failure puts the focus on the amount.
bool CTransferFundsView::Transfer() {
  std::uint32_t date = 0;
  if (!KVFieldValue::ReadPickerDate(fields_[0], date)) return false;
  const int from = ChosenAccount(fields_[1]);
  const int to = ChosenAccount(fields_[3]);
  std::int64_t amount = 0;
  bool made = false;
  if (ReadTransferAmount(amount)) {
    const bool cleared = SendMessageW(fields_[4], BM_GETCHECK, 0, 0) == BST_CHECKED;
    // Two empty choices are equal as well, both -1, so the second condition keeps the same-account
    // message for a real account.
    if (from == to && from >= 0)
      KVUserMessage::Refuse(Window(), kSameAccountTextId);
    else if (from >= 0 && to >= 0) {
      const int result = dataSet_->CreateTransfer(date, dataSet_->GetAccount(from), dataSet_->GetAccount(to),
                                                  amount, cleared);
      if (result == CKVAccount::kRegisterFull) KVUserMessage::Refuse(Window(), kAccountFullTextId);
      // Converted into the other account's currency, the amount is more than a file holds.
      if (result == CKVAccount::kAmountOutOfRange) KVUserMessage::Refuse(Window(), kEnterValidAmountStringId);
      made = result == 0;
    }
  }
  if (!made) SetFocus(fields_[2]);
  return made;
}

void CTransferFundsView::OnMenuCommand(UINT id) {
  if (id == kTransferOkCommand) {
    // After a refusal the form stays open with its entries, so they can be corrected.
    if (Transfer()) kv::Back(0);
  } else if (id == kTransferCancelCommand) {
    kv::Back(0);
  }
}

void CTransferFundsView::OnDestroy() {
  for (HWND& label : labels_) label = nullptr;
  for (HWND& field : fields_) field = nullptr;
  // The list comes from the model and is only let go of here, not deleted.
  dataSet_ = nullptr;
}
