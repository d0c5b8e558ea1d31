/*
 * Shows one account as a form and writes it into a new account or into the model's current one.
 * Create builds and places the controls, FillForm fills the lists and, in edit mode, loads the
 * account, and Save checks the form before it touches its target. Between leaving for another view
 * and coming back, the record lives in scratch_: SaveState fills it and hands it to the model as
 * the edit account, and RestoreState takes it back. Who frees the scratch follows from that
 * hand-over, so scratch_ and the model's edit account have to change together.
 */
#include "screens/accounts/CAccountsInfoView.h"

#include <algorithm>
#include <memory>

#include "model/Amounts.h"
#include "model/CCurrencyList.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "resources/KoravelIds.h"
#include "screens/KVAmountText.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVIconStrips.h"
#include "screens/KVOnlineRequests.h"
#include "screens/KVRegisterView.h"
#include "screens/KVStateBlock.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

constexpr int kIconStrip = 2;
constexpr int kLabelChars = 100;
constexpr int kNameLimit = 25;
constexpr int kBankLimit = 32;
constexpr int kAccountNumberLimit = 20;
// Read sizes are larger than the 25 characters the name field takes by typing, so text put in by
// the program is still read beyond that limit.
constexpr int kNameReadChars = 32;
constexpr int kBalanceReadChars = 32;
// Every amount the model holds fits whole; a longer text is no amount, and
// the amount check says so.
constexpr int kBalanceLimit = kBalanceReadChars;
constexpr int kMaxAccountNumberChars = 20;

// Two view ids share this one class; Create tells them apart by the id it is given.
const KVRegisterView<CAccountsInfoView> kNewAccountRegistration(kNewAccountView);
const KVRegisterView<CAccountsInfoView> kEditAccountRegistration(kEditAccountView);

// The account types whose opening balance is usually negative.
bool IsOwedType(int type) { return type == kCredit || type == kLiability || type == kLineOfCredit; }

}  // namespace

CKVAccountList* CAccountsInfoView::DataSet() const { return CKVModel::GetInstance().GetAccountList(); }

HWND CAccountsInfoView::Create(HINSTANCE instance, ViewId id, LPARAM) {
  // Any id other than kNewAccountView opens the form in edit mode.
  return Create(instance, id == kNewAccountView ? kNewAccount : kEditAccount);
}

HWND CAccountsInfoView::Create(HINSTANCE instance, int mode) {
  if (!OpenWindow(instance)) return nullptr;
  // Create starts as a first opening. Only RestoreState, which runs later, sets restored_ and
  // makes LoadAccount read the scratch instead of the current account.
  restored_ = 0;
  if (CreateControls() && (mode == kNewAccount || mode == kEditAccount)) {
    mode_ = mode;
    // If the lists cannot be filled the window is still shown, but the focus is not moved into the
    // fields.
    if (FillForm()) form_.Focus().Move(1, Window());
  }
  return ShowView();
}

bool CAccountsInfoView::CreateControls() {
  if (!AddMenuBar()) return false;
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  // The order is that of the rows: LayOut and IconBox address labels_ by index, with 6 as the
  // currency and 7 as the icon. Adding a row means changing those indexes too.
  static constexpr UINT kLabelIds[kRowCount] = {kAccountNameLabelId, kOnlineLabelId,  kTypeLabelId,
                                               kBankLabelId,        kAccountNumberLabelId,
                                               kOpeningBalanceLabelId, kCurrencyLabelId, kIconLabelId};
  for (int i = 0; i < kRowCount; ++i) labels_[i] = form.BoldLabel(kLabelIds[i], SS_RIGHT);
  nameEdit_ = form.Edit(kNameField, kNameLimit);
  onlineCombo_ = form.Combo(kOnlineField);
  typeCombo_ = form.Combo(kTypeField);
  bankEdit_ = form.Edit(kBankField, kBankLimit);
  numberEdit_ = form.Edit(kAccountNumberField, kAccountNumberLimit, ES_AUTOHSCROLL | ES_NUMBER);
  balanceEdit_ = form.Amount(kOpeningBalanceField, kBalanceLimit);
  currencyCombo_ = form.Combo(kCurrencyField);
  inTotalCheck_ = form.Check(kInTotalField, kInTotalTextId);
  LayOut();
  return true;
}

// Measures each label in its own font. The icon label is left out, since it stands in the currency
// row and not in the left column. Example, with S(3) as 3: at width 240 the fields start at 84 and
// 30% is 72. A widest label of 78 gives 78, one of 60 gives 72, and one of 90 is held at 81, short
// of the field.
int CAccountsInfoView::LabelWidth(int width, int fieldX) const {
  int widest = 0;
  for (int row = 0; row < kRowCount - 1; ++row) {
    if (labels_[row] == nullptr) continue;
    WCHAR text[kLabelChars + 1] = {};
    GetWindowTextW(labels_[row], text, kLabelChars);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(labels_[row], WM_GETFONT, 0, 0));
    widest = std::max(widest, KVTextExtent::Width(labels_[row], font, text));
  }
  // Right-aligned labels wrap when too narrow, hiding their end.
  return std::max(KVLayout::Percent(width, 30), std::min(widest, fieldX - Layout().S(3)));
}

void CAccountsInfoView::LayOut() {
  const KVLayout& layout = Layout();
  RECT client = ClientRect();
  int width = client.right - client.left;
  // Multiplied before the division, so the gap grows in whole pixels: 2 at 96 DPI, 3 at 144, 4 at
  // 192.
  int k = 2 * layout.DpiX() / 96;
  int fieldHeight = layout.S(20);
  int labelHeight = layout.S(15);
  int fieldX = KVLayout::Percent(width, 35);
  int fieldWidth = KVLayout::Percent(width, 50);
  // With k 2 and a field height of 20 the rows are 22 apart and row 0 starts 27 below the client's
  // top, so row 3 starts at 27 + 66 = 93.
  auto rowTop = [&](int row) { return client.top + k + 5 + 20 + row * (k + fieldHeight); };
  HWND fields[] = {nameEdit_, onlineCombo_, typeCombo_, bankEdit_, numberEdit_, balanceEdit_};
  // The height given to a combo box includes its open list. The extra is the room for the list and
  // does not make the closed field taller.
  const int dropExtra[] = {0, 40, 80, 0, 0, 0};
  const int labelWidth = LabelWidth(width, fieldX);
  for (int row = 0; row < 6; ++row) {
    MoveWindow(labels_[row], 0, rowTop(row) + 2, labelWidth, labelHeight, TRUE);
    MoveWindow(fields[row], fieldX, rowTop(row), fieldWidth, fieldHeight + dropExtra[row], TRUE);
  }
  // Row 6 holds two things side by side. At width 240 the currency combo runs from 84 to 132 and
  // the icon label from 132 to 168; IconBox puts the icon to the right of that.
  MoveWindow(labels_[6], 0, rowTop(6) + 2, labelWidth, labelHeight, TRUE);
  MoveWindow(currencyCombo_, fieldX, rowTop(6), KVLayout::Percent(width, 55) - fieldX, fieldHeight + 80,
             TRUE);
  MoveWindow(labels_[7], KVLayout::Percent(width, 55), rowTop(6) + 2, KVLayout::Percent(width, 15),
             labelHeight, TRUE);
  // The check box ends at the client's right edge.
  int checkX = KVLayout::Percent(width, 10);
  MoveWindow(inTotalCheck_, checkX, rowTop(7), width - checkX, fieldHeight, TRUE);
  form_.OnLayout(rowTop(7) + fieldHeight);
}

// The lists come first: LoadAccount selects entries in them, looks up currencyIds_ and copies into
// the scratch that FillLists makes. A new account keeps the defaults set by FillLists.
bool CAccountsInfoView::FillForm() {
  if (!FillLists()) return false;
  if (mode_ == kEditAccount) LoadAccount();
  return true;
}

bool CAccountsInfoView::FillLists() {
  CKVAccountList* dataSet = DataSet();
  if (dataSet == nullptr) return false;
  // The order matters: index 1 means enabled wherever the online combo is read.
  for (UINT text : {kOnlineDisabledTextId, kOnlineEnabledTextId}) {
    std::u16string item = KVUserMessage::LoadText(text, 99);
    SendMessageW(onlineCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  SendMessageW(onlineCombo_, CB_SETCURSEL, 0, 0);
  // The bitmap is loaded once per window. Without it or its cell data the method stops before a
  // scratch exists, and Save does nothing without a scratch.
  if (stripBitmap_ == nullptr) stripBitmap_ = Own(KVIconStrips::Load(kIconStrip));
  if (stripBitmap_ == nullptr || KVIconStrips::Cells(kIconStrip) == nullptr) return false;
  int types = 0;
  CKVAccountList::GetAccountTypeCount(&types);
  // The position in the list is used as the account type itself when the form is read and loaded,
  // so the entries must be added in type order.
  for (int i = 0; i < types; ++i) {
    AccountTypeInfo info{};
    CKVAccountList::GetAccountTypeInfo(i, &info);
    std::u16string text = KVUserMessage::LoadText(info.stringId, 99);
    SendMessageW(typeCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendMessageW(typeCombo_, CB_SETCURSEL, 0, 0);
  // Runs parallel to the currency combo: entry i is the id of list item i. Both must be filled in
  // the same loop.
  currencyIds_.clear();
  CCurrencyList* currencies = nullptr;
  if (dataSet->GetCurrencyList(&currencies) == 0 && currencies != nullptr) {
    for (CKVItem* item : *currencies) {
      auto* currency = static_cast<CCurrencyItem*>(item);
      std::u16string symbol = kv::Wide(currency->GetName());
      SendMessageW(currencyCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(symbol.c_str()));
      currencyIds_.push_back(currency->GetId());
    }
  }
  SendMessageW(currencyCombo_, CB_SETCURSEL, 0, 0);
  // A scratch left from an earlier fill is freed before its pointer is overwritten.
  DiscardScratch();
  scratch_ = new CKVAccount(dataSet);
  shown_ = scratch_;
  icon_ = CKVAccount::GetDefaultIcon(kChecking);
  SendMessageW(inTotalCheck_, BM_SETCHECK, BST_UNCHECKED, 0);
  return true;
}

// Runs from Create with restored_ 0, and again from RestoreState with the value SaveState stored,
// which is 1. The first run copies the current account into the scratch and shows the account; the
// second shows the scratch, which holds what the user had entered.
void CAccountsInfoView::LoadAccount() {
  CKVModel& model = CKVModel::GetInstance();
  if (restored_ == 0) {
    // With an account being edited in the model the form is about to be restored.
    if (model.GetEditAccount() != nullptr) return;
    CKVAccount* current = model.GetCurrentAccount();
    if (current == nullptr || scratch_ == nullptr) return;
    // The whole record is copied, with values no control shows, because Save later copies the
    // scratch back over the account.
    current->CopyRecordTo(scratch_);
    shown_ = current;
  } else {
    shown_ = scratch_;
  }
  if (shown_ == nullptr) return;
  // The record's own name field is used when GetName is empty.
  const char* name = shown_->GetName()[0] != '\0' ? shown_->GetName() : shown_->GetRecord().name;
  SetWindowTextW(nameEdit_, kv::Wide(name).c_str());
  ShowOnline(shown_->GetOnline() == 1);
  int type = shown_->GetType();
  if (type >= 0 && type <= 7) SendMessageW(typeCombo_, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
  SetWindowTextW(bankEdit_, kv::Wide(shown_->GetBankName()).c_str());
  SetWindowTextW(numberEdit_, kv::Wide(shown_->GetAccountNumber()).c_str());
  char amount[kAmountTextSize + 1] = {};
  FormatAmount(shown_->GetOpeningBalance(), amount, kAmountPlain, '.');
  SetWindowTextW(balanceEdit_, kv::Wide(amount).c_str());
  // A currency id that is not in the list stays -1, which clears the selection. WriteFields then
  // leaves the account's currency id as it is.
  int currency = -1;
  for (std::size_t i = 0; i < currencyIds_.size(); ++i)
    if (currencyIds_[i] == shown_->GetCurrencyId()) currency = static_cast<int>(i);
  SendMessageW(currencyCombo_, CB_SETCURSEL, static_cast<WPARAM>(currency), 0);
  // An icon picked in the chooser wins over the stored one. It is used up here, or the next
  // account opened would take it as well.
  if (model.GetChosenIcon() >= 0) {
    icon_ = static_cast<std::uint16_t>(model.GetChosenIcon());
    model.SetChosenIcon(-1);
  } else {
    icon_ = shown_->GetIcon();
  }
  SendMessageW(inTotalCheck_, BM_SETCHECK, shown_->IsInTotal() ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Also records the state in onlineState_, from which OnOnlineChosen tells whether access was off
// before.
void CAccountsInfoView::ShowOnline(bool online) {
  onlineState_ = online ? 1 : 0;
  SendMessageW(onlineCombo_, CB_SETCURSEL, static_cast<WPARAM>(onlineState_), 0);
  // Online access fixes the type and the bank's account data.
  for (HWND field : {typeCombo_, bankEdit_, numberEdit_}) EnableWindow(field, online ? FALSE : TRUE);
}

std::string CAccountsInfoView::FieldText(HWND field, int maxChars) const {
  return kv::Narrow(kv::WindowText(field, maxChars));
}

int CAccountsInfoView::ComboIndex(HWND combo) const {
  return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

// Online access cannot work without the institution's entry in the FI list.
bool CAccountsInfoView::OnlineWithoutInstitution() const {
  // The scratch is asked, because that is the record the model holds while the online setup is
  // open. With no KVOnlineRequests object the institution counts as absent.
  KVOnlineRequests* online = KVOnlineRequests::Offered();
  return ComboIndex(onlineCombo_) == 1 &&
         (scratch_ == nullptr || online == nullptr || !online->HasInstitution(*scratch_));
}

// The checks stop at the first failure, so the user gets one message at a time. Nothing is written
// to an account here.
bool CAccountsInfoView::NameAndAccessAccepted() {
  HWND window = Window();
  CKVAccountList* dataSet = DataSet();
  std::string name;
  if (!KVUserMessage::ReadName(window, nameEdit_, kNameReadChars, kEnterAccountNameTextId, name)) return false;
  // Only the result of the conversion counts; the narrowed text is dropped and WriteFields reads
  // the fields again. The limit of 32 also covers the 20 characters of the account number.
  std::string typed;
  for (HWND field : {bankEdit_, numberEdit_})
    if (!KVUserMessage::NarrowTyped(window, kv::WindowText(field, kBankLimit), typed)) return false;
  // The account being edited keeps its name, also when the form shows its
  // copy after coming back from the online setup or the icons.
  const CKVAccount* edited = mode_ == kEditAccount ? CKVModel::GetInstance().GetCurrentAccount() : nullptr;
  if (dataSet != nullptr && dataSet->AccountNameExists(name.c_str(), edited)) {
    KVUserMessage::Refuse(window, kAccountExistsTextId);
    return false;
  }
  if (OnlineWithoutInstitution()) {
    KVUserMessage::Refuse(window, kOnlineWithoutInstitutionTextId);
    return false;
  }
  return true;
}

// Save calls this before it changes anything. The name and access checks come first, then the
// balance, and the question about the sign last, when the amount is known to be readable.
bool CAccountsInfoView::Validate() {
  HWND window = Window();
  if (!NameAndAccessAccepted()) {
    InvalidateRect(window, nullptr, TRUE);
    SetFocus(window);
    return false;
  }
  // The size passed to GetWindowTextW counts the closing zero, hence 33 for 32 characters.
  std::u16string balanceText(kBalanceReadChars + 1, u'\0');
  GetWindowTextW(balanceEdit_, balanceText.data(), kBalanceReadChars + 1);
  // An empty balance is zero; any other text must be an amount, or the user is told so.
  if (balanceText[0] != u'\0' && !KVAmountText::Require(balanceEdit_, balanceText.c_str())) return false;
  // Amounts are whole hundredths: "100.00" becomes 10000. For a credit account that is above zero
  // and the user is asked; "-100.00" becomes -10000 and passes without a question.
  std::int64_t balance = ParseAmount(FieldText(balanceEdit_, kBalanceReadChars).c_str(), '.', ',');
  if (IsOwedType(ComboIndex(typeCombo_)) && balance > 0 &&
      !KVUserMessage::Ask(window, kNegativeBalanceQuestionId)) {
    SetFocus(window);
    return false;
  }
  SetFocus(window);
  return true;
}

// Copies the controls into either the scratch or the account being saved. When an account is
// edited the name is left out, since RenameTarget has already dealt with it together with the
// file.
void CAccountsInfoView::WriteFields(CKVAccount& account, bool withName) const {
  std::string name = FieldText(nameEdit_, kNameReadChars + 1);
  if (withName && !name.empty()) account.SetName(name.c_str());
  int online = ComboIndex(onlineCombo_);
  // No selection reads as -1, which counts as offline.
  account.SetOnline(online > 0);
  int type = ComboIndex(typeCombo_);
  if (type >= 0) account.SetType(static_cast<std::uint8_t>(type));
  account.SetBankName(FieldText(bankEdit_, kBankLimit).c_str());
  // One character more than allowed is read so that a number that is too long can be noticed. 20
  // characters are stored; 21 store an empty number, not a shortened one.
  std::string number = FieldText(numberEdit_, kMaxAccountNumberChars + 1);
  account.SetAccountNumber(number.size() > kMaxAccountNumberChars ? "" : number.c_str());
  std::int64_t balance = 0;
  std::string balanceText = FieldText(balanceEdit_, kBalanceReadChars);
  if (!balanceText.empty()) balance = ParseAmount(balanceText.c_str(), '.', ',');
  account.SetOpeningBalance(balance);
  // Has to follow SetOpeningBalance, since the account's balances build on it.
  account.RecalcBalances();
  int currency = ComboIndex(currencyCombo_);
  if (currency >= 0 && currency < static_cast<int>(currencyIds_.size()))
    account.SetCurrencyId(currencyIds_[static_cast<std::size_t>(currency)]);
  account.SetIcon(icon_);
  account.SetInTotal(SendMessageW(inTotalCheck_, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

// An empty or unchanged name needs no rename. The comparison is exact, so "Savings" to "SAVINGS"
// goes through RenameAccount and changes the file's name too.
bool CAccountsInfoView::RenameTarget(CKVAccount& target, const std::string& name) {
  if (name.empty() || name == target.GetName()) return true;
  CKVAccountList* dataSet = DataSet();
  int result = dataSet != nullptr ? dataSet->RenameAccount(&target, name.c_str()) : ERROR_INVALID_NAME;
  if (result == 0) return true;
  // The file kept its old name, so the account keeps it too: a new name
  // over the old file would leave a second account file at the next save.
  KVUserMessage::Refuse(Window(),
                        result == ERROR_ALREADY_EXISTS ? kAccountExistsTextId : kRenameFailedTextId);
  SetFocus(nameEdit_);
  return false;
}

// Checks, finds the target, renames, copies the scratch record and then lays the form's fields
// over it. On failure the form stays open with its scratch.
bool CAccountsInfoView::Save() {
  if (!Validate()) return false;
  CKVAccountList* dataSet = DataSet();
  if (dataSet == nullptr || scratch_ == nullptr) return false;
  CKVAccount* target = nullptr;
  // Holds the new account until the list has taken it, so an early return frees it.
  std::unique_ptr<CKVAccount> created;
  if (mode_ == kNewAccount) {
    created = std::make_unique<CKVAccount>(dataSet);
    target = created.get();
  } else {
    target = CKVModel::GetInstance().GetCurrentAccount();
    if (target == nullptr) return false;
    // The rename comes before any other change: if it fails, the account still has all its old
    // values.
    if (!RenameTarget(*target, FieldText(nameEdit_, kNameReadChars + 1))) return false;
  }
  // A copy of the text, because CopyRecordFrom overwrites the target's record.
  std::string name = target->GetName();
  // Brings over what was set outside this form, such as the customer id from the online setup.
  // WriteFields must follow, or older scratch values would replace what the form shows.
  target->CopyRecordFrom(scratch_);
  // The record copied over carries the scratch's name field; the name
  // stays what the file is called.
  if (mode_ == kEditAccount) target->SetName(name.c_str());
  WriteFields(*target, mode_ == kNewAccount);
  if (mode_ == kNewAccount) {
    dataSet->AddAccount(target);
    // An account in the list belongs to the data set (a file it could not
    // write yet is written at the next save); one left out was refused
    // because a file of its name is there.
    if (dataSet->IndexOf(target) < 0) {
      KVUserMessage::Refuse(Window(), kAccountExistsTextId);
      SetFocus(nameEdit_);
      return false;
    }
    // The list owns the account now; without the release it would be deleted here as well.
    created.release();
  }
  // Its content is in the target by now, and OnDestroy will find no scratch to free.
  DiscardScratch();
  kv::Back(0);
  return true;
}

// Nothing is checked here: a half-filled form may be left for the icon chooser or the online
// setup, and Validate runs at Done.
void CAccountsInfoView::SaveFormToScratch() {
  if (scratch_ == nullptr) return;
  WriteFields(*scratch_, true);
  if (SendMessageW(onlineCombo_, CB_GETCURSEL, 0, 0) < 0) scratch_->SetOnline(false);
}

// The model lets go of the scratch before it is deleted, so that neither the edit account nor an
// online setup points at freed memory. Calling it without a scratch does nothing.
void CAccountsInfoView::DiscardScratch() {
  if (scratch_ == nullptr) return;
  CKVModel& model = CKVModel::GetInstance();
  if (model.GetEditAccount() == scratch_) model.SetEditAccount(nullptr);
  model.EndOnlineSetupOf(scratch_);
  delete scratch_;
  if (shown_ == scratch_) shown_ = nullptr;
  scratch_ = nullptr;
}

void CAccountsInfoView::SaveState(void* block) {
  // The 1 marks a form to be restored and makes LoadAccount read the scratch when the view is
  // back.
  AccountsInfoState state{1, mode_};
  KVStateBlock<AccountsInfoState>::Save(mode_ == kNewAccount ? kNewAccountView : kEditAccountView,
                                        block, state);
  SaveFormToScratch();
  // From here on the model keeps the scratch, and OnDestroy leaves it alone.
  CKVModel::GetInstance().SetEditAccount(scratch_);
}

// Runs on a form that Create has already built with a scratch of its own. With no readable state
// or no waiting account the form stays as Create left it.
void CAccountsInfoView::RestoreState(const void* block) {
  AccountsInfoState state{};
  ViewId id = mode_ == kNewAccount ? kNewAccountView : kEditAccountView;
  if (!KVStateBlock<AccountsInfoState>::Load(id, block, state)) return;
  CKVModel& model = CKVModel::GetInstance();
  CKVAccount* waiting = model.GetEditAccount();
  if (waiting == nullptr) return;
  restored_ = state.restored;
  mode_ = state.mode;
  // Takes the ownership back: with the pointer still in the model, OnDestroy would not free the
  // scratch.
  model.SetEditAccount(nullptr);
  // Frees the empty scratch made by FillLists before the waiting one takes its place.
  if (scratch_ != waiting) DiscardScratch();
  scratch_ = waiting;
  LoadAccount();
  // The form was drawn with the icon it had before the chooser.
  const RECT frame = IconFrame();
  InvalidateRect(Window(), &frame, TRUE);
}

void CAccountsInfoView::OnDestroy() {
  // A scratch account handed to the model belongs to it until the form
  // comes back; any other is the form's own.
  if (scratch_ != nullptr && CKVModel::GetInstance().GetEditAccount() != scratch_) {
    CKVModel::GetInstance().EndOnlineSetupOf(scratch_);
    delete scratch_;
  }
  scratch_ = shown_ = nullptr;
  // The handle was passed to Own when loaded, so only the pointer is cleared; the next window
  // loads the strip again.
  stripBitmap_ = nullptr;
}

HWND CAccountsInfoView::GetField(AccountInfoField field) const {
  switch (field) {
    case kNameField: return nameEdit_;
    case kOnlineField: return onlineCombo_;
    case kTypeField: return typeCombo_;
    case kBankField: return bankEdit_;
    case kAccountNumberField: return numberEdit_;
    case kOpeningBalanceField: return balanceEdit_;
    case kCurrencyField: return currencyCombo_;
    case kInTotalField: return inTotalCheck_;
  }
  return nullptr;
}

// ---------------------------------------------------------------- messages

void CAccountsInfoView::OpenIconChooser() {
  // The new mode reaches the chooser under kAccountInfoCancelCommand. This is a key for Navigate
  // and does not pass through OnMenuCommand, where the same id drops the form.
  kv::Navigate(mode_ == kNewAccount ? kAccountInfoCancelCommand : kAccountInfoIconsCommand, 0);
}

void CAccountsInfoView::OnControlCommand(HWND control, UINT, UINT code) {
  // CBN_SELENDOK comes from a choice by the user. CB_SETCURSEL does not send it, so filling the
  // form opens no other view.
  if (control == onlineCombo_ && code == CBN_SELENDOK) OnOnlineChosen();
  if (control == typeCombo_ && code == CBN_SELENDOK) OnTypeChosen();
}

void CAccountsInfoView::OnMenuCommand(UINT id) {
  switch (id) {
    case kAccountInfoDoneCommand:
      Save();
      break;
    case kAccountInfoCancelCommand:
      // The edits live in the controls and the scratch, so dropping the scratch leaves the current
      // account untouched.
      DiscardScratch();
      kv::Back(0);
      break;
    case kAccountInfoOnlineCommand:
      kv::Navigate(kAccountInfoOnlineCommand, 0);
      break;
    case kAccountInfoIconsCommand:
      OpenIconChooser();
      break;
    default:
      break;
  }
}

void CAccountsInfoView::OnOnlineChosen() {
  int chosen = ComboIndex(onlineCombo_);
  int before = onlineState_;
  onlineState_ = chosen == 1 ? 1 : 0;
  if (chosen == 1) {
    // The argument is 1 when access was off before and 0 when it was already on. The fields are
    // not locked here but by ShowOnline on the way back, if the scratch has come back online.
    kv::Navigate(kAccountInfoOnlineCommand, before == 0 ? 1 : 0);
  } else {
    for (HWND field : {typeCombo_, bankEdit_, numberEdit_}) EnableWindow(field, TRUE);
  }
}

void CAccountsInfoView::OnTypeChosen() {
  int type = ComboIndex(typeCombo_);
  if (type < 0) return;
  // A new type replaces the icon, also one picked earlier in the chooser.
  icon_ = CKVAccount::GetDefaultIcon(type);
  RECT client = ClientRect();
  client.top = client.bottom / 2;
  InvalidateRect(Window(), &client, TRUE);
}

// Worked out from the label's place on the screen, so the icon follows the label wherever the
// layout puts it. The label lies 2 below its row's top, so at 96 DPI, with k 2, the icon starts
// level with the row. Without strip data the box is 24 by 20.
RECT CAccountsInfoView::IconBox() const {
  RECT label{};
  GetWindowRect(labels_[7], &label);
  POINT origin{label.right, label.top};
  ScreenToClient(Window(), &origin);
  const KVLayout& layout = Layout();
  int k = 2 * layout.DpiX() / 96;
  const StripInfo* strip = KVIconStrips::Cells(kIconStrip);
  int width = strip ? strip->cellWidth : 24;
  int height = strip ? strip->cellHeight : 20;
  int x = origin.x + layout.S(5);
  int y = origin.y - k;
  return RECT{x, y, x + width, y + height};
}

// The icon with its pressed-colour margin.
RECT CAccountsInfoView::IconFrame() const {
  const RECT box = IconBox();
  return RECT{box.left - 2, box.top - 1, box.right + 2, box.bottom + 4};
}

void CAccountsInfoView::PaintIcon(HDC dc) {
  const RECT box = IconBox();
  const RECT frame = IconFrame();
  HBRUSH brush = CreateSolidBrush(GetSysColor(iconPressed_ ? COLOR_ACTIVECAPTION : COLOR_WINDOW));
  // Filling the whole frame first wipes the previous icon and shows the pressed colour around the
  // new one.
  FillRect(dc, &frame, brush);
  DeleteObject(brush);
  KVIconStrips::Draw(kIconStrip, icon_, dc, box.left, box.top);
}

// A tap counts only if the pen goes down and comes up on the icon. Sliding off before lifting
// cancels it.
void CAccountsInfoView::OnPen(UINT message, POINT point) {
  if (message == WM_MOUSEMOVE) return;
  const RECT frame = IconFrame();
  bool inside = PtInRect(&frame, point) != FALSE;
  // Kept before the next line overwrites it, since lifting the pen always clears iconPressed_.
  bool wasPressed = iconPressed_;
  iconPressed_ = message == WM_LBUTTONDOWN && inside;
  InvalidateRect(Window(), &frame, TRUE);
  if (message == WM_LBUTTONUP && inside && wasPressed) OpenIconChooser();
}

void CAccountsInfoView::OnPaintBody(HDC dc, const PAINTSTRUCT&) {
  if (stripBitmap_ != nullptr) PaintIcon(dc);
}
