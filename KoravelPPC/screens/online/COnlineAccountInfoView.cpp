/*
 * Runs the form for typing a bank account by hand. Create builds the fields and fills them from
 * the account being edited. Done goes through Save, which reads the fields back, lets Check judge
 * them without touching any window, and leaves the write to COnlineAccountChoice::Assign. The type
 * combo's rows and COnlineAccountChoice::kTypes share one order, which links the selection to the
 * stored type.
 */
#include "screens/online/COnlineAccountInfoView.h"

#include "model/CKVAccount.h"
#include "model/CKVModel.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVRegisterView.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/online/COnlineAccountChoice.h"

namespace {

const KVRegisterView<COnlineAccountInfoView> kRegistration(kOnlineAccountInfoView);

constexpr int kReadChars = 99;

}  // namespace

HWND COnlineAccountInfoView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  AddMenuBar();
  CreateControls();
  CKVModel& model = CKVModel::GetInstance();
  // Without a data set there is no account to edit; the form then opens blank and Save writes
  // nothing.
  account_ = model.GetAccountList() != nullptr ? model.GetEditAccount() : nullptr;
  Fill();
  SetFocus(typeCombo_);
  return ShowView();
}

void COnlineAccountInfoView::CreateControls() {
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  labels_[0] = form.BoldLabel(kOnlineTypeLabelId);
  typeCombo_ = form.Combo(0);
  labels_[1] = form.BoldLabel(kOnlineAccountNumberLabelId);
  numberField_ = form.Edit(kBankAccountNumberFieldId, kAccountNumberChars, ES_AUTOHSCROLL | ES_NUMBER);
  labels_[2] = form.BoldLabel(kRoutingNumberLabelId);
  routingField_ = form.Edit(kRoutingNumberFieldId, kRoutingNumberChars, ES_AUTOHSCROLL | ES_NUMBER);
  // The names go in by table order, because Check uses the selected row as an index into kTypes.
  for (const COnlineAccountChoice::TypeRow& row : COnlineAccountChoice::kTypes) {
    const std::u16string name = KVUserMessage::LoadText(row.nameId, kReadChars);
    SendMessageW(typeCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  LayOut();
}

void COnlineAccountInfoView::Fill() {
  if (account_ == nullptr) return;
  if (account_->GetAccountNumber()[0] != '\0')
    SetWindowTextW(numberField_, kv::Wide(account_->GetAccountNumber()).c_str());
  if (account_->GetBankId()[0] != '\0') SetWindowTextW(routingField_, kv::Wide(account_->GetBankId()).c_str());
  // A type outside the table gives row -1, which clears the combo's selection. CB_GETCURSEL then
  // returns -1 as well, and Check keeps the current type unless the user picks one.
  SendMessageW(typeCombo_, CB_SETCURSEL, static_cast<WPARAM>(COnlineAccountChoice::RowOf(account_->GetType())), 0);
}

// Places labels and fields in one column. Where S(n) is n and the client starts at 0, the rows
// begin at 25, 45, 70, 90, 115 and 135, and the last ends at 155.
void COnlineAccountInfoView::LayOut() {
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  const int x = client.left + layout.S(10);
  const int width = client.right - layout.S(20);
  int y = client.top + layout.S(25);
  struct Row {
    HWND control;
    int height;
  };
  const Row rows[] = {
      {labels_[0], layout.S(15)},   {typeCombo_, layout.S(20)},   {labels_[1], layout.S(15)},
      {numberField_, layout.S(20)}, {labels_[2], layout.S(15)}, {routingField_, layout.S(20)},
  };
  int bottom = y;
  for (const Row& row : rows) {
    // The combo's height takes its list in.
    const int height = row.control == typeCombo_ ? row.height + 80 : row.height;
    MoveWindow(row.control, x, y, width, height, TRUE);
    bottom = y + row.height;
    y += row.height + layout.S(5);
  }
  // The form gets the lower edge of the last field, without the gap that y has already added.
  form_.OnLayout(bottom);
}

UINT COnlineAccountInfoView::Check(int typeRow, std::uint8_t currentType, const std::string& accountNumber,
                                   const std::string& routingNumber, Entry& entry) {
  // The type is settled before the checks, so it is set even when the entry is refused; the two
  // numbers are filled in only on success.
  entry.type = typeRow >= 0 && typeRow < COnlineAccountChoice::kTypeCount
                   ? COnlineAccountChoice::kTypes[typeRow].accountType
                   : currentType;
  if (accountNumber.empty()) return kEmptyAccountNumberTextId;
  // A credit card has no routing number.
  const bool noRouting = routingNumber.empty() && entry.type == COnlineAccountChoice::kCreditType;
  if (routingNumber.size() != kRoutingNumberChars && !noRouting) return kRoutingNumberLengthTextId;
  entry.accountNumber = accountNumber;
  entry.routingNumber = routingNumber;
  return 0;
}

bool COnlineAccountInfoView::Save() {
  Entry entry;
  const int typeRow = static_cast<int>(SendMessageW(typeCombo_, CB_GETCURSEL, 0, 0));
  const UINT refusal =
      Check(typeRow, account_ != nullptr ? account_->GetType() : 0,
            kv::Narrow(kv::WindowText(numberField_, kAccountNumberChars)),
            kv::Narrow(kv::WindowText(routingField_, kReadChars)), entry);
  if (refusal != 0) {
    KVUserMessage::Refuse(Window(), refusal);
    return false;
  }
  // With no account to write into, a valid entry simply closes the view.
  if (account_ == nullptr) return true;
  // Assign tells the user itself when the account is already in use, and its false keeps the view
  // open with the typed text.
  return COnlineAccountChoice::Assign(Window(), *account_, entry.routingNumber.c_str(), entry.accountNumber.c_str(),
                                      entry.type);
}

void COnlineAccountInfoView::OnMenuCommand(UINT id) {
  if (id == kChooseDoneCommand) {
    if (Save()) kv::Back(0);
  } else if (id == kChooseCancelCommand) {
    kv::Back(0);
  }
}

void COnlineAccountInfoView::OnDestroy() {
  typeCombo_ = numberField_ = routingField_ = nullptr;
  for (HWND& label : labels_) label = nullptr;
  form_ = KVForm();
}
