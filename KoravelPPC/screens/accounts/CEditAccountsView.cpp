#include "screens/accounts/CEditAccountsView.h"

#include <string>

#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "resources/KoravelIds.h"
#include "screens/KVRegisterView.h"
#include "screens/KVStateBlock.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVViewTable.h"

namespace {

constexpr int kItemTextChars = 50;

const KVRegisterView<CEditAccountsView> kRegistration(kEditAccountsView);

}  // namespace

CKVAccountList* CEditAccountsView::DataSet() const { return CKVModel::GetInstance().GetAccountList(); }

HWND CEditAccountsView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  rowCount_ = 0;
  selectedRow_ = -1;
  if (AddMenuBar() && CreateList()) FillList();
  SetFocus(list_.Window());
  return ShowView();
}

bool CEditAccountsView::CreateList() {
  if (list_.Create(Instance(), Window(), kEditAccountsListId, RECT{},
                   LVS_SHOWSELALWAYS, KVReportList::kStandardExStyle) == nullptr)
    return false;
  KVListColumn column;
  column.titleId = kEditAccountsColumnId;
  column.format = LVCFMT_LEFT;
  list_.AddColumn(column);
  PlaceList();
  return true;
}

void CEditAccountsView::PlaceList() {
  if (list_.Window() == nullptr) return;
  const KVLayout& layout = Layout();
  RECT client = ClientRect();
  int top = client.top + layout.Pick(20, layout.S(20));
  MoveWindow(list_.Window(), 0, top, client.right - client.left, client.bottom - top, TRUE);
  RECT listClient{};
  GetClientRect(list_.Window(), &listClient);
  list_.SetColumnWidth(0, listClient.right - listClient.left - 2);
}

void CEditAccountsView::FillList() {
  CKVAccountList* dataSet = DataSet();
  if (dataSet == nullptr) return;
  int count = 0;
  dataSet->GetAccountCount(&count);
  for (int i = 0; i < count; ++i) {
    CKVAccount* account = dataSet->GetAccount(i);
    std::u16string name = kv::Wide(account ? account->GetName() : "");
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = name.data();
    item.cchTextMax = kItemTextChars;
    SendMessageW(list_.Window(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  rowCount_ = count;
}

void CEditAccountsView::SaveState(void* block) const {
  EditAccountsState state{0, selectedRow_};
  KVStateBlock<EditAccountsState>::Save(kEditAccountsView, block, state);
}

void CEditAccountsView::RestoreState(const void* block) {
  EditAccountsState state{};
  if (!KVStateBlock<EditAccountsState>::Load(kEditAccountsView, block, state)) return;
  if (rowCount_ <= 0 || state.selectedRow < 0) return;
  selectedRow_ = state.selectedRow < rowCount_ ? state.selectedRow : rowCount_ - 1;
  MarkSelected(selectedRow_);
}

int CEditAccountsView::SelectRow(int row) {
  if (row < 0 || row >= rowCount_) return 0;
  selectedRow_ = row;
  return CKVModel::GetInstance().SetCurrentAccountIndex(row) == 0 ? 1 : 0;
}

void CEditAccountsView::MarkSelected(int row) {
  if (row >= 0) list_.Select(row);
}

bool CEditAccountsView::CheckSelection() {
  HWND window = Window();
  bool ok = false;
  if (rowCount_ <= 0)
    KVUserMessage::Inform(window, kNoAccountsTextId);
  else if (selectedRow_ < 0)
    KVUserMessage::Inform(window, kSelectItemTextId);
  else if (selectedRow_ >= rowCount_)
    KVUserMessage::Refuse(window, kWrongIndexTextId);
  else
    ok = true;
  SetFocus(list_.Window());
  MarkSelected(selectedRow_ < rowCount_ ? selectedRow_ : -1);
  return ok;
}

int CEditAccountsView::GetSelectedIndex() { return CheckSelection() ? selectedRow_ : -1; }

void CEditAccountsView::DeleteSelected() {
  if (!CheckSelection()) return;
  bool confirmed = KVUserMessage::ConfirmDelete(Window(), kConfirmDeleteTextId);
  SetFocus(list_.Window());
  MarkSelected(selectedRow_);
  if (!confirmed) return;
  CKVAccountList* dataSet = DataSet();
  if (dataSet == nullptr || dataSet->RetireAccount(selectedRow_) != 0) return;
  int deleted = selectedRow_;
  SendMessageW(list_.Window(), LVM_DELETEITEM, static_cast<WPARAM>(deleted), 0);
  --rowCount_;
  if (rowCount_ <= 0) {
    selectedRow_ = -1;
    return;
  }
  int next = deleted < rowCount_ ? deleted : rowCount_ - 1;
  SelectRow(next);
  MarkSelected(next);
}

void CEditAccountsView::OnMenuCommand(UINT id) {
  switch (id) {
    case kEditAccountsNewCommand:
      kv::Navigate(kEditAccountsNewCommand, 0);
      break;
    case kEditAccountsEditCommand: {
      int row = GetSelectedIndex();
      if (row != -1) kv::Navigate(kEditAccountsEditCommand, row);
      break;
    }
    case kEditAccountsDoneCommand:
      kv::Back(0);
      break;
    case kEditAccountsDeleteCommand:
      DeleteSelected();
      break;
    default:
      break;
  }
}

LRESULT CEditAccountsView::OnNotify(const NMHDR& header) {
  if (static_cast<int>(header.idFrom) != kEditAccountsListId) return 0;
  if (header.code == LVN_ITEMACTIVATE) {
    SelectRow(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
  } else if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    if ((change.uChanged & LVIF_STATE) != 0 && (change.uNewState & (LVIS_SELECTED | LVIS_FOCUSED)) != 0)
      SelectRow(change.iItem);
  } else if (header.code == NM_RECOGNIZEGESTURE) {
    const auto& gesture = reinterpret_cast<const NMRGINFO&>(header);
    int row = static_cast<int>(gesture.dwItemSpec);
    SelectRow(row);
    if (KVReportList::IsContextGesture(Window(), gesture) && row >= 0 && row < rowCount_)
      kv::Navigate(kEditAccountsEditCommand, row);
  }
  return 0;
}

void CEditAccountsView::OnInitMenuPopup(HMENU menu) {
  int count = 0;
  if (CKVAccountList* dataSet = DataSet()) dataSet->GetAccountCount(&count);
  // The last account cannot be deleted.
  EnableMenuItem(menu, kEditAccountsDeleteCommand,
                 MF_BYCOMMAND | (count == 1 ? MF_GRAYED : MF_ENABLED));
}
