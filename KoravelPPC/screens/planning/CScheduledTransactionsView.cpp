#include "screens/planning/CScheduledTransactionsView.h"

#include <string>

#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CScheduledList.h"
#include "screens/KVRegisterView.h"
#include "screens/KVStateBlock.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "shell/KVViewTable.h"

namespace {

constexpr int kColumnCount = 3;
constexpr int kMenuSoftKey = 1;

const KVRegisterView<CScheduledTransactionsView> kRegistration(kScheduledTransactionsView);

}  // namespace

CScheduledList* CScheduledTransactionsView::Scheduled() {
  CKVAccountList* dataSet = CKVModel::GetInstance().GetAccountList();
  CScheduledList* scheduled = nullptr;
  if (dataSet == nullptr || dataSet->GetScheduledList(&scheduled) != 0) return nullptr;
  return scheduled;
}

bool CScheduledTransactionsView::HasAccounts() {
  CKVAccountList* dataSet = CKVModel::GetInstance().GetAccountList();
  int count = 0;
  if (dataSet != nullptr) dataSet->GetAccountCount(&count);
  return count > 0;
}

HWND CScheduledTransactionsView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  AttachEditor();
  if (Scheduled() == nullptr || !AddMenuBar() || !CreateList()) {
    Destroy();
    return nullptr;
  }
  EnableMenu();
  Fill();
  SetFocus(list_.Window());
  return ShowView();
}

void CScheduledTransactionsView::AttachEditor() {
  KVListEditor::Texts texts;
  texts.noItems = {kNoItemsTextId, MB_ICONINFORMATION};
  texts.selectItem = {kSelectAnItemTextId, MB_ICONINFORMATION};
  editor_.Attach(Window(), list_, texts,
                 {nullptr, [](int row) { kv::Navigate(kScheduledEditCommand, row); },
                  [this](int row) { return DeleteRow(row); }},
                 KVListEditor::AfterDelete::kSelectPreceding);
}

// Without an account nothing can be scheduled: New, Edit and Delete are
// out of reach.
void CScheduledTransactionsView::EnableMenu() { kv::EnableSoftKey(MenuBar(), kMenuSoftKey, HasAccounts()); }

bool CScheduledTransactionsView::CreateList() {
  if (list_.Create(Instance(), Window(), kScheduledListId, RECT{}, LVS_SHOWSELALWAYS,
                   KVReportList::kStandardExStyle) == nullptr)
    return false;
  const UINT titles[kColumnCount] = {kScheduledPayeeColumnId, kScheduledFrequencyColumnId, kScheduledAmountColumnId};
  for (UINT title : titles) {
    KVListColumn column;
    column.titleId = title;
    list_.AddColumn(column);
  }
  PlaceList();
  const RECT client = ClientRect();
  if (!list_.LoadColumnWidths(CKVModel::GetInstance().GetSettings(), kWidthsValue))
    for (int column = 0; column < kColumnCount; ++column)
      list_.SetColumnWidth(column, (client.right - client.left - 2) / kColumnCount);
  return true;
}

void CScheduledTransactionsView::PlaceList() {
  if (list_.Window() == nullptr) return;
  const RECT client = ClientRect();
  const int top = client.top + Layout().S(20);
  MoveWindow(list_.Window(), client.left, top, client.right - client.left, client.bottom - top, TRUE);
}

void CScheduledTransactionsView::Fill() {
  SendMessageW(list_.Window(), LVM_DELETEALLITEMS, 0, 0);
  rows_.Fill(Scheduled());
  for (int row = 0; row < rows_.Count(); ++row) {
    const ScheduledRows::Row& texts = rows_.At(row);
    list_.InsertTextRow(row, {texts.payee, texts.frequency, texts.amount});
  }
  editor_.SetRowCount(rows_.Count());
}

// The texts follow the list at once; the editor takes the row off the
// control.
bool CScheduledTransactionsView::DeleteRow(int row) { return rows_.Delete(row) && rows_.Fill(Scheduled()); }

void CScheduledTransactionsView::Edit() {
  if (editor_.RowCount() == 0) {
    KVUserMessage::Tell(Window(), kSelectAnItemTextId, MB_ICONINFORMATION);
    SetFocus(list_.Window());
    return;
  }
  editor_.EditSelected();
}

void CScheduledTransactionsView::Done() {
  CKVModel::GetInstance().UpdateNearestReminder();
  kv::Back(0);
}

void CScheduledTransactionsView::OnMenuCommand(UINT id) {
  switch (id) {
    case kScheduledDoneCommand:
      Done();
      break;
    case kScheduledNewCommand:
      if (HasAccounts()) kv::Navigate(kScheduledNewCommand, 0);
      break;
    case kScheduledEditCommand:
      if (HasAccounts()) Edit();
      break;
    case kScheduledDeleteCommand:
      if (HasAccounts()) editor_.DeleteSelected();
      break;
    default:
      break;
  }
}

void CScheduledTransactionsView::SaveState(void* block) const {
  KVStateBlock<ScheduledTransactionsState>::Save(kScheduledTransactionsView, block,
                                                 ScheduledTransactionsState{1, editor_.SelectedRow()});
}

void CScheduledTransactionsView::RestoreState(const void* block) {
  ScheduledTransactionsState state{};
  if (!KVStateBlock<ScheduledTransactionsState>::Load(kScheduledTransactionsView, block, state) || state.filled == 0)
    return;
  editor_.Restore(state.selectedRow);
  SetFocus(list_.Window());
}

void CScheduledTransactionsView::OnDestroy() {
  if (list_.Window() != nullptr) list_.SaveColumnWidths(CKVModel::GetInstance().GetSettings(), kWidthsValue);
  list_.Destroy();
}
