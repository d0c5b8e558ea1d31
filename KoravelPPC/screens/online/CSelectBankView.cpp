/*
 * Lists institutions by name and stores the chosen one's uid in the model's edit account. Fill
 * puts each uid into its row's data and Choose reads it back from there, so the choice depends
 * neither on the name nor on the row's place. The picker reports picks to Choose and selection
 * changes to the Done soft key. The institutions belong to the model's account list, and the view
 * only points at them.
 */
#include "screens/online/CSelectBankView.h"

#include "model/CFiItem.h"
#include "model/CFiList.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVText.h"
#include "screens/KVViewCommands.h"

namespace {

const KVRegisterView<CSelectBankView> kRegistration(kSelectBankView);

constexpr int kDoneSoftKey = 0;

}  // namespace

HWND CSelectBankView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  CKVModel& model = CKVModel::GetInstance();
  CKVAccountList* dataSet = model.GetAccountList();
  account_ = dataSet != nullptr ? model.GetEditAccount() : nullptr;
  institutions_ = dataSet != nullptr ? &dataSet->GetFiList() : nullptr;
  AddMenuBar();
  // Done starts disabled. The picker is attached before Fill, so the row that Fill selects can
  // already switch it on.
  kv::EnableSoftKey(MenuBar(), kDoneSoftKey, false);
  if (!CreateList()) return nullptr;
  picker_.Attach(Window(), list_, [this](int row) { Choose(row); },
                 [this](bool selected) { kv::EnableSoftKey(MenuBar(), kDoneSoftKey, selected); });
  Fill();
  SetFocus(list_.Window());
  return ShowView();
}

bool CSelectBankView::CreateList() {
  // LVS_SHOWSELALWAYS keeps the selected bank marked while the focus is elsewhere.
  if (list_.Create(Instance(), Window(), kBankListId, RECT{}, LVS_SHOWSELALWAYS, KVReportList::kStandardExStyle) ==
      nullptr)
    return false;
  KVListColumn column;
  column.titleId = kBankNameColumnId;
  list_.AddColumn(column);
  PlaceList();
  list_.FitColumns({});
  return true;
}

void CSelectBankView::PlaceList() {
  const RECT client = ClientRect();
  list_.Place(RECT{client.left, client.top + Layout().S(20), client.right, client.bottom});
}

// One row per live institution, in the list's order, with its FI uid as
// the row's data: two banks of one name stay apart.
void CSelectBankView::Fill() {
  if (institutions_ == nullptr || account_ == nullptr) return;
  const std::uint32_t current = account_->GetFiId();
  int selected = -1;
  int row = 0;
  for (CKVItem* item : *institutions_) {
    // The cast is unchecked and relies on the list holding only CFiItem objects.
    const auto* institution = static_cast<const CFiItem*>(item);
    list_.InsertTextRow(row, {kv::Wide(institution->GetName())}, static_cast<LPARAM>(institution->GetUid()));
    // A uid of 0 stands for no bank yet, so nothing is selected then.
    if (current != 0 && institution->GetUid() == current) selected = row;
    ++row;
  }
  if (selected >= 0) list_.Select(selected);
}

void CSelectBankView::Choose(int row) {
  LVITEMW entry{};
  entry.mask = LVIF_PARAM;
  entry.iItem = row;
  // The message fails for a row that does not exist, and the account then keeps its bank.
  if (account_ != nullptr && institutions_ != nullptr &&
      SendMessageW(list_.Window(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&entry))) {
    // Casting back to 32 bits restores the uid even when its top bit made the LPARAM negative.
    const auto uid = static_cast<std::uint32_t>(entry.lParam);
    // The uid is looked up again, so one that is no longer in the list is not stored.
    if (institutions_->FindById(uid) != nullptr) account_->SetFiId(uid);
  }
  kv::Back(0);
}

void CSelectBankView::OnMenuCommand(UINT id) {
  if (id == kChooseDoneCommand) picker_.PickSelected();
  else if (id == kChooseCancelCommand) kv::Back(0);
}

void CSelectBankView::OnDestroy() {
  list_.Destroy();
  // Drops both callbacks, which hold this view's pointer.
  picker_ = KVPickList();
  account_ = nullptr;
  institutions_ = nullptr;
}
