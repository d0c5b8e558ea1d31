/*
 * Lists the accounts of a CFiAccountsList it is given and assigns the chosen one to the model's
 * edit account. Fill adds the rows in the list's order and Choose uses the row number as an index
 * into the same list, so rows must not be sorted or removed in between. Done goes through the
 * picker, whose callback is Choose.
 */
#include "screens/online/CSelectAccountView.h"

#include <string>

#include "model/CFiAccountsList.h"
#include "model/CKVAccount.h"
#include "model/CKVModel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/online/COnlineAccountChoice.h"

namespace {

const KVRegisterView<CSelectAccountView> kRegistration(kSelectAccountView);

constexpr int kCreatedTop = 25;
constexpr int kLaidOutTop = 20;

}  // namespace

HWND CSelectAccountView::Create(HINSTANCE instance, LPARAM argument) {
  // The list is the view's from here on, whatever follows.
  accounts_.reset(reinterpret_cast<CFiAccountsList*>(argument));
  if (!OpenWindow(instance)) return nullptr;
  CKVModel& model = CKVModel::GetInstance();
  // The edit account is asked for only when an account list exists. Without one the rows still
  // appear, but Choose does nothing.
  account_ = model.GetAccountList() != nullptr ? model.GetEditAccount() : nullptr;
  AddMenuBar();
  if (!CreateList()) return nullptr;
  picker_.Attach(Window(), list_, [this](int row) { Choose(row); });
  Fill();
  SetFocus(list_.Window());
  return ShowView();
}

bool CSelectAccountView::CreateList() {
  if (list_.Create(Instance(), Window(), kBankAccountListId, RECT{}, 0, KVReportList::kStandardExStyle) == nullptr)
    return false;
  for (UINT title : {kAccountTypeColumnId, kAccountNumberColumnId}) {
    KVListColumn column;
    column.titleId = title;
    list_.AddColumn(column);
  }
  PlaceList(kCreatedTop);
  // Comes after PlaceList because the columns are fitted to the width the list has by then.
  list_.FitColumns({});
  return true;
}

// The two columns share the list's client width, so no sideways scrolling.
void CSelectAccountView::PlaceList(int topOffset) {
  const RECT client = ClientRect();
  const int top = client.top + Layout().S(topOffset);
  list_.Place(RECT{client.left, top, client.right, client.bottom});
}

// One row per reported account: its type's name and its number; the row
// of the account's current number is selected.
void CSelectAccountView::Fill() {
  if (accounts_ == nullptr) return;
  const std::string current = account_ != nullptr ? account_->GetAccountNumber() : "";
  int selected = -1;
  // The first null ends the loop, so no count is needed.
  for (int row = 0; CFiAccountInfo* info = accounts_->GetAccountAt(row); ++row) {
    // A type missing from the table gives a negative row. Its name cell stays blank, but the
    // account is still listed, which keeps rows and indexes in step.
    const int typeRow = COnlineAccountChoice::RowOf(info->GetType());
    const std::u16string type =
        typeRow >= 0 ? KVUserMessage::LoadText(COnlineAccountChoice::kTypes[typeRow].nameId, 99) : u"";
    list_.InsertTextRow(row, {type, kv::Wide(info->GetAccountId())});
    // The first matching row wins, and an account without a number selects none.
    if (selected < 0 && !current.empty() && current == info->GetAccountId()) selected = row;
  }
  if (selected >= 0) list_.Select(selected);
}

void CSelectAccountView::Choose(int row) {
  // The rows keep the accounts' order.
  if (accounts_ == nullptr || row < 0 || row >= list_.RowCount()) return;
  const CFiAccountInfo* info = accounts_->GetAccountAt(row);
  if (info == nullptr || account_ == nullptr) return;
  // After a refusal the view stays open with the focus back on the list, so that another row can
  // be picked.
  if (!COnlineAccountChoice::Assign(Window(), *account_, info->GetBankId(), info->GetAccountId(), info->GetType())) {
    SetFocus(list_.Window());
    return;
  }
  kv::Back(0);
}

void CSelectAccountView::OnLayout(const RECT&, bool) { PlaceList(kLaidOutTop); }

void CSelectAccountView::OnMenuCommand(UINT id) {
  if (id == kChooseDoneCommand) picker_.PickSelected();
  else if (id == kChooseCancelCommand) kv::Back(0);
}

void CSelectAccountView::OnDestroy() {
  list_.Destroy();
  // A fresh picker drops the callback that holds this view's pointer.
  picker_ = KVPickList();
  accounts_.reset();
  account_ = nullptr;
}
