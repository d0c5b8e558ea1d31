/*
 * Lets the user switch online access for one account on or off and fill in its bank, customer id,
 * password and account number. Create builds the controls, copies the account into working members
 * and fills the fields from them. The bank and account fields start online requests and, on
 * success, navigate to the next screen, while Save checks the entries and writes them to the
 * account. A setup session in the model spans this: it begins in LoadAccount, keeps typed text
 * while the view's state is saved, and ends in Save or CancelSetup.
 */
#include "screens/online/COnlineSetupView.h"

#include "model/CFiAccountsList.h"
#include "model/CFiItem.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/COnlineSetupSession.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVRegisterView.h"
#include "screens/KVStateBlock.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/online/COnlineRequest.h"
#include "shell/KVSecretText.h"

namespace {

// Nothing below refers to this object; its construction at program start is its whole use.
const KVRegisterView<COnlineSetupView> kRegistration(kOnlineSetupView);

constexpr int kFieldLimit = 32;
constexpr int kReadChars = 99;
constexpr int kSaveReadChars = 98;
constexpr int kListFieldInset = 2;  // the list box draws its item this far in on either side

// Doubles as a marker: ShowsPlaceholder compares the field with this text, so both are read with
// the same limit, kReadChars.
std::u16string WillPrompt() { return KVUserMessage::LoadText(kWillPromptTextId, kReadChars); }

}  // namespace

// The order matters: FillFields writes into the controls that CreateControls made, using the
// members that LoadAccount set. Without an account the view still opens, with its rows hidden.
HWND COnlineSetupView::Create(HINSTANCE instance, LPARAM argument) {
  if (!OpenWindow(instance)) return nullptr;
  AddMenuBar();
  CreateControls();
  LoadAccount(argument);
  FillFields();
  SetFocus(check_);
  return ShowView();
}

// Makes a list box that serves as a one-item button. It is created with no size, and LayOut places
// it later. LBS_NOTIFY is needed because OnControlCommand acts on LBN_SELCHANGE, and
// LBS_NOINTEGRALHEIGHT keeps the box from shrinking to a whole number of items.
HWND COnlineSetupView::AddListField(int id) {
  HWND field = CreateWindowExW(0, u"LISTBOX", u"",
                               WS_CHILD | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 0,
                               0, 0, 0, Window(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               Instance(), nullptr);
  SendMessageW(field, LB_SETITEMHEIGHT, 0, MAKELPARAM(Layout().S(20), 0));
  form_.Focus().Add(field);
  return field;
}

void COnlineSetupView::CreateControls() {
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  // The controls are created in the order check box, bank, customer id, password, account.
  // ShowRows counts on it when it addresses the field of a row as focus position row + 1.
  check_ = form.Check(kEnableAccessCheckId, kEnableAccessTextId);
  static constexpr UINT kLabelIds[kRowCount] = {kBankRowLabelId, kCustomerIdRowLabelId, kPasswordRowLabelId,
                                                kAccountRowLabelId};
  for (int row = 0; row < kRowCount; ++row) labels_[row] = form.BoldLabel(kLabelIds[row], SS_RIGHT);
  bankField_ = AddListField(kBankFieldId);
  customerIdField_ = form.Edit(kCustomerIdFieldId, kFieldLimit);
  passwordField_ = form.Edit(kOnlinePasswordFieldId, kFieldLimit);
  accountField_ = AddListField(kAccountFieldId);
  // Setting an edit's text sends a change notification at once. Without the flag, OnControlCommand
  // would take it for typing, find the placeholder in the field and clear it again.
  settingText_ = true;
  SetWindowTextW(passwordField_, WillPrompt().c_str());
  settingText_ = false;
  const std::string none;
  SetListFieldItem(bankField_, none);
  SetListFieldItem(accountField_, none);
  ShowRows(false);
}

void COnlineSetupView::LoadAccount(LPARAM argument) {
  CKVModel& model = CKVModel::GetInstance();
  dataSet_ = model.GetAccountList();
  // Without a data set there is no account either, so a non-null account_ means that dataSet_ can
  // be used too.
  account_ = dataSet_ != nullptr ? model.GetEditAccount() : nullptr;
  if (account_ == nullptr) return;
  // Begun before anything here can change the account, since CancelSetup relies on this session to
  // put the account back.
  model.BeginOnlineSetup(account_, argument == kSwitchedOn);
  // From here on the view works on copies. The bank name, type and account number reach the
  // account only through Save.
  accountType_ = account_->GetType();
  accountNumber_ = account_->GetAccountNumber();
  customerId_ = account_->GetCustomerId();
  customerIdPresent_ = !customerId_.empty();
  fiUid_ = account_->GetFiId();
  // Null when no entry has this id. The bank name is then empty and the bank counts as not chosen.
  institution_ = dataSet_->GetFiList().FindById(fiUid_);
  bankName_ = institution_ != nullptr ? institution_->GetName() : "";
}

void COnlineSetupView::FillFields() {
  if (account_ != nullptr) {
    if (institution_ != nullptr && !bankName_.empty()) {
      SetListFieldItem(bankField_, bankName_);
      bankChosen_ = true;
    }
    settingText_ = true;
    if (customerIdPresent_) SetWindowTextW(customerIdField_, kv::Wide(customerId_.c_str()).c_str());
    settingText_ = false;
    // A saved password replaces the placeholder and is shown masked; otherwise the placeholder
    // stays.
    if (account_->GetSavedPassword()[0] != '\0') ShowPassword(kv::Wide(account_->GetSavedPassword()));
    if (!accountNumber_.empty()) SetListFieldItem(accountField_, accountNumber_);
    if (account_->IsOnline()) {
      // BM_SETCHECK sends no click notification, so SetAccess is called by hand to bring up the
      // rows.
      SendMessageW(check_, BM_SETCHECK, BST_CHECKED, 0);
      SetAccess(true);
    }
  }
  LayOut();
}

// The one item of the bank or account field: the text, or "--Select--".
void COnlineSetupView::SetListFieldItem(HWND field, const std::string& text) {
  // The full text is kept apart from the item shown, so that a later layout with a wider field can
  // fit it again from the whole text.
  ListFieldText(field) = text.empty() ? KVUserMessage::LoadText(kSelectItemPlaceholderId, kReadChars)
                                      : kv::Wide(text.c_str());
  ShowListFieldItem(field);
}

std::u16string& COnlineSetupView::ListFieldText(HWND field) {
  return field == bankField_ ? bankFieldText_ : accountFieldText_;
}

// The field's text as its width shows it: cut with "..." when too long.
void COnlineSetupView::ShowListFieldItem(HWND field) {
  if (field == nullptr) return;
  RECT client{};
  GetClientRect(field, &client);
  // Right after creation the field has no size, so the width comes out negative and the text goes
  // in uncut. LayOut calls this again once the field has its real width.
  const int width = client.right - client.left - 2 * Layout().S(kListFieldInset);
  const std::u16string item = width > 0 ? KVTextExtent::Fitted(field, ListFieldText(field), width) : ListFieldText(field);
  SendMessageW(field, LB_RESETCONTENT, 0, 0);
  SendMessageW(field, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void COnlineSetupView::ShowPassword(const std::u16string& text) {
  settingText_ = true;
  // The mask is set before the text, so the password is never drawn readable. The mask also tells
  // ShowsPlaceholder that the field no longer holds the placeholder, even when the text is empty.
  SendMessageW(passwordField_, EM_SETPASSWORDCHAR, u'*', 0);
  SetWindowTextW(passwordField_, text.c_str());
  settingText_ = false;
}

void COnlineSetupView::ShowRows(bool show) {
  // Must stay in the order of the labels and of the focus positions, as in LayOut.
  HWND fields[kRowCount] = {bankField_, customerIdField_, passwordField_, accountField_};
  for (int row = 0; row < kRowCount; ++row) {
    ShowWindow(labels_[row], show ? SW_SHOW : SW_HIDE);
    ShowWindow(fields[row], show ? SW_SHOW : SW_HIDE);
    // Hidden fields are out of the focus order.
    form_.Focus().SetControl(row + 1, show ? fields[row] : nullptr);
  }
}

void COnlineSetupView::SetAccess(bool enabled) {
  accessEnabled_ = enabled;
  // Never set back here: from the first switch on, ContentHeight reserves room below the check box
  // even with access off.
  toggled_ = true;
  ShowRows(enabled);
  LayOut();
}

int COnlineSetupView::ContentHeight(int checkBottom, int rowStep) const {
  // At a scale of one, with the check box ending at 45 and rows of 25, this gives 45 before any
  // switch, 45 + 4 * 25 + 5 = 150 with access on and 45 + 2 * 25 = 95 with access off.
  if (!toggled_) return checkBottom;
  return accessEnabled_ ? checkBottom + kRowCount * rowStep + 5 : checkBottom + 2 * rowStep;
}

void COnlineSetupView::LayOut() {
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  const int width = client.right;
  MoveWindow(check_, client.left + layout.S(10), client.top + layout.S(25), width - layout.S(20), layout.S(20),
             TRUE);
  const int checkBottom = client.top + layout.S(25) + layout.S(20);
  const int rowStep = layout.S(25);
  HWND fields[kRowCount] = {bankField_, customerIdField_, passwordField_, accountField_};
  int bottom = checkBottom;
  // Hidden rows are placed as well, so they are right when shown. In a width of 240, a label ends
  // at 96 and its field runs from 108 to 228.
  for (int row = 0; row < kRowCount; ++row) {
    MoveWindow(labels_[row], 0, bottom + layout.S(10), KVLayout::Percent(width, 40), layout.S(15), TRUE);
    MoveWindow(fields[row], KVLayout::Percent(width, 45), bottom + layout.S(5), KVLayout::Percent(width, 50),
               layout.S(20), TRUE);
    bottom += rowStep;
  }
  // Done after the move, because the cut of the text depends on the field's new width.
  for (HWND field : {bankField_, accountField_}) ShowListFieldItem(field);
  form_.OnLayout(ContentHeight(checkBottom, rowStep));
  InvalidateRect(Window(), nullptr, TRUE);
}

// ------------------------------------------------------------ the password

std::u16string COnlineSetupView::PasswordFieldText() const { return kv::WindowText(passwordField_, kReadChars); }

bool COnlineSetupView::ShowsPlaceholder() const {
  // A masked field holds a password, even one that reads the same as the placeholder; the text is
  // compared only while there is no mask.
  if (SendMessageW(passwordField_, EM_GETPASSWORDCHAR, 0, 0) != 0) return false;
  return PasswordFieldText() == WillPrompt();
}

void COnlineSetupView::ClearPlaceholder() {
  if (ShowsPlaceholder()) ShowPassword(u"");
}

// The password typed into the field, else the one the prompt asks for.
bool COnlineSetupView::ReadRequestPassword(OnlinePassword& password, bool& typed) {
  // Tells the caller where the password came from, since only one typed into the field is stored
  // in the account.
  typed = false;
  if (!ShowsPlaceholder()) {
    KVSecretText text = KVSecretText::FromEdit(passwordField_);
    if (!text.IsEmpty()) {
      password.Assign(text.Get());
      typed = true;
      return true;
    }
  }
  // Null is passed as the saved password, so the prompt opens even when the account has one
  // stored. Its second line names the customer id instead of the account number, which may not be
  // chosen yet.
  return COnlineRequest::ObtainPassword(Instance(), Window(), nullptr, bankName_.c_str(), customerId_.c_str(),
                                        password);
}

// ------------------------------------------------------------ procedures

void COnlineSetupView::Refuse(UINT textId) { KVUserMessage::Refuse(Window(), textId); }

// The typed customer id, refused when empty or holding characters the
// files cannot; the field then takes the focus for the latter.
bool COnlineSetupView::ReadCustomerId(int maxChars, std::string& customerId) {
  if (!KVUserMessage::NarrowField(Window(), customerIdField_, maxChars, customerId)) return false;
  if (!customerId.empty()) return true;
  Refuse(kEnterCustomerIdTextId);
  return false;
}

bool COnlineSetupView::RunBankProcedure() {
  if (account_ == nullptr) return false;
  account_->SetOnline(accessEnabled_);
  CFiList& institutions = dataSet_->GetFiList();
  // FetchInstitutions is used rather than UpdateInstitutions, because Run already shows a failure;
  // the other would open a second box, and do so under the progress window.
  const int code = COnlineRequest::Run(Instance(), Window(), [&institutions](CKVProgress* progress) {
    institutions.SetProgress(progress);
    OnlineResult result = COnlineRequest::FetchInstitutions(institutions);
    // The progress window goes with the request.
    institutions.SetProgress(nullptr);
    return result;
  });
  return code == 0;
}

OnlineResult COnlineSetupView::FetchAccounts(CKVProgress* progress, const char* password,
                                             CFiAccountsList& accounts) {
  // Uses institution_ without a test, so the caller has to rule out null.
  institution_->SetProgress(progress);
  // The account list is asked for only after the profile was refreshed. A profile failure is
  // returned as it is, without the leniency applied to the list below.
  OnlineResult result = COnlineRequest::ResultOf(*institution_, institution_->RefreshProfile(true));
  if (result.code == 0) {
    accounts.SetProgress(progress);
    // A code of 2000 from this call ends as 0 and the setup goes on, while 15500, 1223 and 52 keep
    // their codes and stop it.
    result = COnlineRequest::ResultOf(
        *institution_, institution_->GetAccountInfo(customerId_.c_str(), password, accounts));
    accounts.SetProgress(nullptr);
    // A bank that cannot list the accounts leaves them to be typed in;
    // only a refused password or a cancel keeps the setup where it is.
    if (result.code != kOnlineSignonRefusedCode && !COnlineRequest::IsCancel(result.code)) result = OnlineResult{};
  }
  // Reached on every path, so the entry does not keep a pointer to a progress window that ends
  // with Run.
  institution_->SetProgress(nullptr);
  return result;
}

// Checks the entries, asks the bank for its accounts and tells SelectAccount where to go next. The
// list is handed over only with kSelectAccount; with the other steps the caller's pointer is left
// untouched.
COnlineSetupView::AccountStep COnlineSetupView::RunAccountProcedure(
    std::unique_ptr<CFiAccountsList>& accounts) {
  if (account_ == nullptr) return AccountStep::kStay;
  if (!bankChosen_) {
    Refuse(kSelectBankTextId);
    return AccountStep::kStay;
  }
  if (!ReadCustomerId(kReadChars, customerId_)) return AccountStep::kStay;
  OnlinePassword password;
  bool typed = false;
  // The institution is tested here because FetchAccounts dereferences it.
  if (!ReadRequestPassword(password, typed) || institution_ == nullptr) return AccountStep::kStay;
  auto listed = std::make_unique<CFiAccountsList>();
  // A failed profile, a refused password or a cancel keeps the setup
  // where it is; a failure was shown.
  if (COnlineRequest::Run(Instance(), Window(), [&](CKVProgress* progress) {
        return FetchAccounts(progress, password.Text(), *listed);
      }) != 0)
    return AccountStep::kStay;
  // Reached only when the request ended with 0, so a failed attempt leaves the customer id and
  // password stored in the account as they were.
  account_->SetCustomerId(customerId_.c_str());
  // A password from the prompt serves this request only.
  if (typed) account_->SetSavedPassword(password.Text());
  // An empty list covers both a bank that reported no accounts and one whose listing failed, and
  // leads to entry by hand.
  if (listed->GetCount() == 0) return AccountStep::kEditAccount;
  accounts = std::move(listed);
  return AccountStep::kSelectAccount;
}

bool COnlineSetupView::Save() {
  // With nothing to save, success lets Done close the view.
  if (account_ == nullptr) return true;
  // With access off the fields are not checked and only the online flag is written, so the bank,
  // customer id and password stay in the account for the next time.
  if (accessEnabled_) {
    if (fiUid_ == 0) {
      Refuse(kSelectBankTextId);
      return false;
    }
    std::string customerId;
    if (!ReadCustomerId(kSaveReadChars, customerId)) return false;
    if (accountNumber_.empty()) {
      Refuse(kAssignAccountTextId);
      return false;
    }
    KVSecretText password;
    // While the placeholder is showing, the password stays empty and is saved as "", and
    // ObtainPassword then asks for it at each request.
    if (!ShowsPlaceholder()) password = KVSecretText::FromEdit(passwordField_);
    // Writing starts only after all the checks above have passed, so a refused save does not leave
    // the account half changed.
    account_->SetBankName(bankName_.c_str());
    account_->SetType(accountType_);
    account_->SetAccountNumber(accountNumber_.c_str());
    account_->SetCustomerId(customerId.c_str());
    account_->SetSavedPassword(password.IsEmpty() ? "" : password.Get());
  }
  account_->SetOnline(accessEnabled_);
  CKVModel::GetInstance().EndOnlineSetupOf(account_);
  return true;
}

void COnlineSetupView::CancelSetup() {
  CKVModel& model = CKVModel::GetInstance();
  // The bank and account procedures write to the account before Done is chosen, so leaving the
  // view is not enough to cancel. The session is used before the next line ends it.
  if (COnlineSetupSession* session = model.GetOnlineSetup(account_)) session->RestoreInto(*account_);
  model.EndOnlineSetupOf(account_);
}

// ------------------------------------------------------------ state

void COnlineSetupView::SaveState(void* block) {
  COnlineSetupSession* session = CKVModel::GetInstance().GetOnlineSetup(account_);
  if (session != nullptr)
    session->KeepTyped(kv::WindowText(customerIdField_, kReadChars), PasswordFieldText());
  // The state block records only whether a session existed; the typed texts are kept in the
  // session. The password text may be the placeholder, which RestoreState sorts out.
  KVStateBlock<OnlineSetupState>::Save(kOnlineSetupView, block, OnlineSetupState{session != nullptr});
}

void COnlineSetupView::RestoreState(const void*) {
  COnlineSetupSession* session = CKVModel::GetInstance().GetOnlineSetup(account_);
  if (session == nullptr || !session->HasTyped()) return;
  settingText_ = true;
  SetWindowTextW(customerIdField_, session->TypedCustomerId().c_str());
  settingText_ = false;
  // The flag above suppressed the change notification, so the working copy that OnControlCommand
  // would have updated is set here.
  customerId_ = kv::Narrow(session->TypedCustomerId());
  customerIdPresent_ = customerIdPresent_ || !customerId_.empty();
  const std::u16string& password = session->TypedPassword();
  // Passing the placeholder to ShowPassword would mask it and turn it into a password that Save
  // stores.
  if (!password.empty() && password != WillPrompt()) ShowPassword(password);
  // Dropped once used, so a later restore does not put old text over newer entries.
  session->ForgetTyped();
}

HWND COnlineSetupView::GetControl(OnlineSetupControl id) const {
  switch (id) {
    case kEnableAccessCheckId: return check_;
    case kBankFieldId: return bankField_;
    case kCustomerIdFieldId: return customerIdField_;
    case kOnlinePasswordFieldId: return passwordField_;
    case kAccountFieldId: return accountField_;
  }
  return nullptr;
}

void COnlineSetupView::OnDestroy() {
  // The handles are cleared because the windows behind them are going away.
  check_ = bankField_ = customerIdField_ = passwordField_ = accountField_ = nullptr;
  for (HWND& label : labels_) label = nullptr;
  form_ = KVForm();
}

// ------------------------------------------------------------ messages

void COnlineSetupView::SelectBank() {
  // The test is needed although the menu item is grayed, because taps and the Enter key on the
  // field also lead here.
  if (!accessEnabled_) return;
  if (RunBankProcedure()) kv::Navigate(kOnlineSetupSelectBankCommand, 0);
}

void COnlineSetupView::SelectAccount() {
  if (!accessEnabled_) return;
  std::unique_ptr<CFiAccountsList> accounts;
  // The list travels as a raw pointer in the message argument, so release gives up ownership here
  // and the receiving screen has to delete it. In the other cases the local pointer frees whatever
  // it holds.
  switch (RunAccountProcedure(accounts)) {
    case AccountStep::kSelectAccount:
      // The list passes to Select Account.
      kv::Navigate(kOnlineSetupAccountsListed, reinterpret_cast<LPARAM>(accounts.release()));
      break;
    case AccountStep::kEditAccount:
      kv::Navigate(kOnlineSetupAccountByHand, 0);
      break;
    case AccountStep::kStay:
      break;
  }
}

void COnlineSetupView::OnMenuCommand(UINT id) {
  switch (id) {
    case kOnlineSetupDoneCommand:
      // A refused save keeps the view open, with its message already shown.
      if (Save()) kv::Back(0);
      break;
    case kOnlineSetupCancelCommand:
      CancelSetup();
      kv::Back(0);
      break;
    case kOnlineSetupSelectBankCommand:
      SelectBank();
      break;
    case kOnlineSetupSelectAccountCommand:
      SelectAccount();
      break;
    case kOnlineSetupSetPasswordCommand:
      if (!accessEnabled_) break;
      // Emptied before the focus arrives, so typing starts in a masked, empty field.
      ClearPlaceholder();
      SetFocus(passwordField_);
      break;
    default:
      break;
  }
}

// A tap on the bank or account field selects its item: the field acts,
// then its item is unselected again so that the next tap acts too.
void COnlineSetupView::ActOnListField(HWND field) {
  // Clearing by message sends no LBN_SELCHANGE, so this does not call itself again. It comes first
  // because the action may navigate away.
  SendMessageW(field, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  if (field == bankField_) SelectBank();
  else SelectAccount();
}

void COnlineSetupView::OnControlCommand(HWND control, UINT, UINT code) {
  if (control == check_ && code == BN_CLICKED) {
    SetAccess(SendMessageW(check_, BM_GETCHECK, 0, 0) == BST_CHECKED);
  } else if ((control == bankField_ || control == accountField_) && code == LBN_SELCHANGE) {
    ActOnListField(control);
  } else if (control == customerIdField_ && !settingText_) {
    customerId_ = kv::Narrow(kv::WindowText(customerIdField_, kReadChars));
    // Stays true once an id was present, even if the field is emptied later. ReadCustomerId is
    // what refuses an empty id.
    customerIdPresent_ = customerIdPresent_ || !customerId_.empty();
  } else if (control == passwordField_ && !settingText_) {
    // Gaining the focus is a notification too, so entering the field is enough to remove the
    // placeholder. The change that ClearPlaceholder causes comes back with settingText_ set and is
    // ignored.
    ClearPlaceholder();
  }
}

void COnlineSetupView::OnKey(UINT key) {
  if (key != VK_RETURN) return;
  HWND focused = GetFocus();
  // The list boxes keep no selection, so Enter on a focused one is treated like a tap.
  if (focused == bankField_ || focused == accountField_) ActOnListField(focused);
}

void COnlineSetupView::OnInitMenuPopup(HMENU menu) {
  auto enable = [menu](UINT command, bool enabled) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  };
  enable(kOnlineSetupSelectBankCommand, accessEnabled_);
  enable(kOnlineSetupSetPasswordCommand, accessEnabled_);
  // With a bank chosen but no customer id so far, the item is grayed. A tap on the account field
  // does not pass through here, so RunAccountProcedure checks the bank and the id itself.
  enable(kOnlineSetupSelectAccountCommand, accessEnabled_ && bankChosen_ && customerIdPresent_);
}
