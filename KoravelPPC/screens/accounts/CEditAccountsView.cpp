/*
 * Shows the account names in a one-column list and leaves selecting, editing and deleting to a
 * list editor, which calls back into the model and the navigation. Create attaches the editor to
 * the list first and fills the rows afterwards. A row number is also the account's index in the
 * data set, and the callbacks and the saved state rely on that.
 */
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
#include "shell/KVViewTable.h"

namespace {

const KVRegisterView<CEditAccountsView> kRegistration(kEditAccountsView);

}  // namespace

CKVAccountList* CEditAccountsView::DataSet() const { return CKVModel::GetInstance().GetAccountList(); }

HWND CEditAccountsView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  KVListEditor::Texts texts;
  texts.noItems = {kNoAccountsTextId, MB_ICONINFORMATION};
  texts.wrongIndex = {kWrongIndexTextId, MB_ICONEXCLAMATION};
  // The model calls return 0 for success, so the callbacks compare with 0 to tell the editor
  // whether the step worked. Delete also reports failure when there is no data set.
  editor_.Attach(Window(), list_, texts,
                 {[](int row) { return CKVModel::GetInstance().SetCurrentAccountIndex(row) == 0; },
                  [](int row) { kv::Navigate(kEditAccountsEditCommand, row); },
                  [this](int row) { return DataSet() != nullptr && DataSet()->RetireAccount(row) == 0; }});
  if (AddMenuBar() && CreateList()) FillList();
  SetFocus(list_.Window());
  return ShowView();
}

bool CEditAccountsView::CreateList() {
  if (list_.Create(Instance(), Window(), kEditAccountsListId, RECT{}, LVS_SHOWSELALWAYS,
                   KVReportList::kStandardExStyle) == nullptr)
    return false;
  KVListColumn column;
  column.titleId = kEditAccountsColumnId;
  column.format = LVCFMT_LEFT;
  list_.AddColumn(column);
  PlaceList();
  list_.FitColumns({});
  return true;
}

void CEditAccountsView::PlaceList() {
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  list_.Place(RECT{0, client.top + layout.Pick(20, layout.S(20)), client.right - client.left, client.bottom});
}

void CEditAccountsView::FillList() {
  CKVAccountList* dataSet = DataSet();
  if (dataSet == nullptr) return;
  int count = 0;
  dataSet->GetAccountCount(&count);
  for (int i = 0; i < count; ++i) {
    CKVAccount* account = dataSet->GetAccount(i);
    // A missing account still gets a row, with an empty name; skipping it would shift the later
    // rows away from their account indexes.
    list_.InsertTextRow(i, {kv::Wide(account ? account->GetName() : "")});
  }
  // The editor keeps its own row count, which has to match the rows just inserted.
  editor_.SetRowCount(count);
}

void CEditAccountsView::SaveState(void* block) const {
  EditAccountsState state{0, editor_.SelectedRow()};
  KVStateBlock<EditAccountsState>::Save(kEditAccountsView, block, state);
}

void CEditAccountsView::RestoreState(const void* block) {
  EditAccountsState state{};
  // The selection is restored only when the block loads as this view's state; otherwise the list
  // stays as Create left it.
  if (KVStateBlock<EditAccountsState>::Load(kEditAccountsView, block, state)) editor_.Restore(state.selectedRow);
}

void CEditAccountsView::OnMenuCommand(UINT id) {
  switch (id) {
    case kEditAccountsNewCommand:
      kv::Navigate(kEditAccountsNewCommand, 0);
      break;
    case kEditAccountsEditCommand:
      editor_.EditSelected();
      break;
    case kEditAccountsDoneCommand:
      kv::Back(0);
      break;
    case kEditAccountsDeleteCommand:
      editor_.DeleteSelected();
      break;
    default:
      break;
  }
}

// Runs each time the menu opens, so the greying follows the current number of accounts, also after
// a deletion.
void CEditAccountsView::OnInitMenuPopup(HMENU menu) {
  int count = 0;
  if (CKVAccountList* dataSet = DataSet()) dataSet->GetAccountCount(&count);
  // The last account cannot be deleted.
  EnableMenuItem(menu, kEditAccountsDeleteCommand,
                 MF_BYCOMMAND | (count == 1 ? MF_GRAYED : MF_ENABLED));
}
