/*
 * Lists the scheduled transactions and leads to their editor. rows_, the list control and editor_
 * must describe the same rows: Fill sets all three, while a delete refills rows_ and leaves the
 * control to the editor. Done and the back key both work out the nearest reminder before going
 * back. The selected row is kept in a state block and the column widths in the settings.
 */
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

constexpr int kMenuSoftKey = 1;

const KVRegisterView<CScheduledTransactionsView> kRegistration(kScheduledTransactionsView);

}  // namespace

// Asks the model on each call instead of keeping the pointer, so a changed data set leaves no
// stale one behind. A nonzero result counts as failure, and null makes Create give up.
CScheduledList* CScheduledTransactionsView::Scheduled() {
  CKVAccountList* dataSet = CKVModel::GetInstance().GetAccountList();
  CScheduledList* scheduled = nullptr;
  if (dataSet == nullptr || dataSet->GetScheduledList(&scheduled) != 0) return nullptr;
  return scheduled;
}

// The count starts at 0, so having no data set means having no accounts.
bool CScheduledTransactionsView::HasAccounts() {
  CKVAccountList* dataSet = CKVModel::GetInstance().GetAccountList();
  int count = 0;
  if (dataSet != nullptr) dataSet->GetAccountCount(&count);
  return count > 0;
}

HWND CScheduledTransactionsView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  AttachEditor();
  // Tried from left to right and stopped at the first failure. The menu bar and the list have to
  // exist before EnableMenu and Fill use them, and a failure takes the opened window down again.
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
  // The first handler is null because New is handled in OnMenuCommand. The delete handler captures
  // this, so the editor must not outlive the view. After a delete the preceding row is selected:
  // deleting row 3 leaves row 2 selected.
  editor_.Attach(Window(), list_, texts,
                 {nullptr, [](int row) { kv::Navigate(kScheduledEditCommand, row); },
                  [this](int row) { return DeleteRow(row); }},
                 KVListEditor::AfterDelete::kSelectPreceding);
}

// Without an account nothing can be scheduled: New, Edit and Delete are
// out of reach.
void CScheduledTransactionsView::EnableMenu() { kv::EnableSoftKey(MenuBar(), kMenuSoftKey, HasAccounts()); }

// The list is created with an empty rectangle and gets its real place from PlaceList. The columns
// are added before the kept widths are loaded into them; with none kept, the widths are computed.
bool CScheduledTransactionsView::CreateList() {
  if (list_.Create(Instance(), Window(), kScheduledListId, RECT{}, LVS_SHOWSELALWAYS,
                   KVReportList::kStandardExStyle) == nullptr)
    return false;
  list_.AddColumn({kScheduledPayeeColumnId});
  list_.AddColumn({kScheduledFrequencyColumnId});
  list_.AddColumn({kScheduledAmountColumnId, nullptr, 0, LVCFMT_LEFT, -1, KVColumnSpec::Amount({})});
  PlaceList();
  if (!list_.LoadColumnWidths(CKVModel::GetInstance().GetSettings(), kWidthsValue)) list_.FitColumns({});
  return true;
}

void CScheduledTransactionsView::PlaceList() {
  // A layout change without a list control is ignored.
  if (list_.Window() == nullptr) return;
  const RECT client = ClientRect();
  const int top = client.top + Layout().S(20);
  list_.Place(RECT{client.left, top, client.right, client.bottom});
}

void CScheduledTransactionsView::Fill() {
  rows_.Fill(Scheduled());
  std::vector<std::vector<std::u16string>> texts;
  for (int row = 0; row < rows_.Count(); ++row) {
    const ScheduledRows::Row& cells = rows_.At(row);
    texts.push_back({cells.payee, cells.frequency, cells.amount});
  }
  list_.SetTextRows(texts);
  editor_.SetRowCount(rows_.Count());
}

// The texts follow the list at once; the editor takes the row off the
// control.
bool CScheduledTransactionsView::DeleteRow(int row) { return rows_.Delete(row) && rows_.Fill(Scheduled()); }

void CScheduledTransactionsView::Edit() {
  // On an empty list Edit asks for a selection, while Delete tells that there are no items.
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
      // The account is checked again here because a disabled soft key does not stop a command that
      // reaches the window another way.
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
  // The 1 marks the block as filled. Row 0 is a valid selection, so a zeroed block could not
  // otherwise be told from a saved one.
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
  // The widths come from the control and must be saved before it is destroyed. The check covers a
  // view that ends before its list was created.
  if (list_.Window() != nullptr) list_.SaveColumnWidths(CKVModel::GetInstance().GetSettings(), kWidthsValue);
  list_.Destroy();
}
