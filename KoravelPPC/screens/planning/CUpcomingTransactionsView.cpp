/*
 * Keeps a list of due occurrences in step with the Through choice and runs the menu commands on
 * the selected row. Rebuild is the centre: it builds rows_ from the account list and the choice,
 * then fills list_ and tells editor_ the count, so one row number means the same occurrence in all
 * three. Record and Skip check the row, change the data, rebuild and then have the model work out
 * its nearest reminder again. The Through choice lives in the drop-down list and is copied to the
 * preferences by Done and to the state block by SaveState.
 */
#include "screens/planning/CUpcomingTransactionsView.h"

#include <string>

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "screens/KVComboBox.h"
#include "screens/KVRegisterView.h"
#include "screens/KVStateBlock.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "shell/KVViewTable.h"

namespace {


const KVRegisterView<CUpcomingTransactionsView> kRegistration(kUpcomingTransactionsView);

}  // namespace

// Create and Done allow for null here: without settings Create selects the default horizon and
// Done stores no choice.
CKVPreferences* CUpcomingTransactionsView::Settings() { return CKVModel::GetInstance().GetSettings(); }

HWND CUpcomingTransactionsView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  AttachEditor();
  // The rows are built from the account list, so without one the view does not open. The window
  // exists by now and has to be destroyed on the way out.
  if (CKVModel::GetInstance().GetAccountList() == nullptr || !AddMenuBar() || !CreateControls()) {
    Destroy();
    return nullptr;
  }
  const CKVPreferences* settings = Settings();
  // Rebuild reads the horizon back from the drop-down list, so the choice must be selected before
  // the first build, and CreateControls must have filled the drop-down before that.
  SelectThrough(settings != nullptr ? settings->GetUpcomingThroughMode() : UpcomingRows::kDefaultThrough);
  if (!Rebuild()) {
    Destroy();
    return nullptr;
  }
  SetFocus(list_.Window());
  form_.Focus().Remember(0);
  return ShowView();
}

// A wrong index gives the user the same text as no selection. Of the three callbacks only the
// middle one is set; it takes the row to EditRow. It captures this, which is sound because editor_
// is a member of the same view.
void CUpcomingTransactionsView::AttachEditor() {
  KVListEditor::Texts texts;
  texts.noItems = {kNoItemsTextId, MB_ICONINFORMATION};
  texts.selectItem = {kSelectAnItemTextId, MB_ICONINFORMATION};
  texts.wrongIndex = texts.selectItem;
  editor_.Attach(Window(), list_, texts, {nullptr, [this](int row) { EditRow(row); }, nullptr});
}

bool CUpcomingTransactionsView::CreateControls() {
  if (list_.Create(Instance(), Window(), kUpcomingListId, RECT{}, LVS_SHOWSELALWAYS,
                   KVReportList::kStandardExStyle) == nullptr)
    return false;
  // The columns stand in the order in which Rebuild fills the cells of a row: date, payee, amount.
  // Change both together.
  list_.AddColumn({kUpcomingDateColumnId, nullptr, 0, LVCFMT_LEFT, -1, KVColumnSpec::Date({})});
  list_.AddColumn({kUpcomingTransactionColumnId});
  list_.AddColumn({kUpcomingAmountColumnId, nullptr, 0, LVCFMT_LEFT, -1, KVColumnSpec::Amount({})});
  const std::u16string label = KVUserMessage::LoadText(kThroughLabelId, 99);
  // The label and the drop-down list are created without a size; Place positions both.
  label_ = CreateWindowExW(0, u"STATIC", label.c_str(), WS_CHILD | WS_VISIBLE | SS_RIGHT, 0, 0, 0, 0, Window(),
                           nullptr, Instance(), nullptr);
  through_ = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL |
                             CBS_DROPDOWNLIST, 0, 0, 0, 0, Window(),
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kThroughComboId)), Instance(), nullptr);
  if (label_ == nullptr || through_ == nullptr) return false;
  // The index of a text is the value that Through returns, UpcomingRows builds with and Done
  // stores, so the order of these texts must match the order of the horizons.
  KVComboBox::AddTexts(through_, kFirstThroughTextId, UpcomingRows::kThroughCount);
  UseForm(form_);
  // The list comes first, which is why Create remembers control 0 after giving the list the focus.
  form_.Focus().SetControls({list_.Window(), through_});
  form_.Focus().SetListKeys(KVFocusRing::ListKeys::kLeaveAtEnd);
  const RECT client = ClientRect();
  Place(client);
  // Without kept widths each column asks for a third of the list.
  const int third = (client.right - 2) / 3;
  if (!list_.LoadColumnWidths(Settings(), kWidthsValue)) list_.FitColumns({third, third, third});
  return true;
}

// The list fills the client area above the Through choice, which sits
// along the bottom.
void CUpcomingTransactionsView::Place(const RECT& client) {
  // A layout may arrive before CreateControls has made the list; there is nothing to place then.
  if (list_.Window() == nullptr) return;
  const KVLayout& layout = Layout();
  const int width = client.right - client.left;
  // For a client area of 240 by 268 with S(n) equal to n, the list runs from 20 to 239 and the
  // lower row starts at 244, leaving a gap of 5. The label is 238 / 3 = 79 wide from 10, and the
  // drop-down list starts at 10 + 8 + 79 = 97 and is 119 wide.
  const int listTop = client.top + layout.S(20);
  list_.Place(RECT{client.left, listTop, client.left + width, client.bottom - layout.S(29)});
  const int rowTop = client.bottom - layout.S(24);
  const int labelWidth = (width - 2) / 3;
  MoveWindow(label_, client.left + layout.S(10), rowTop, labelWidth, layout.S(20), TRUE);
  // The drop-down list opens below the field.
  MoveWindow(through_, client.left + layout.S(10) + layout.S(8) + labelWidth, rowTop, (width - 2) / 2,
             layout.S(20) + layout.S(80), TRUE);
  form_.OnLayout(0);
}

int CUpcomingTransactionsView::Through() const { return KVComboBox::Selection(through_); }

// CB_SETCURSEL sends the parent no notification, so OnControlCommand does not run; callers rebuild
// the list themselves.
void CUpcomingTransactionsView::SelectThrough(unsigned stored) {
  SendMessageW(through_, CB_SETCURSEL, static_cast<WPARAM>(UpcomingRows::ThroughIndex(stored)), 0);
}

// The row kept stays highlighted while the rebuilt list still has it, so
// that the commands act on the row the user sees selected.
bool CUpcomingTransactionsView::Rebuild() {
  // This is a position, not an occurrence. When the row at 2 goes away, position 2 names the row
  // that followed it. It is read before the count changes below.
  const int kept = editor_.SelectedRow();
  const bool built = rows_.Build(CKVModel::GetInstance().GetAccountList(), Through());
  std::vector<std::vector<std::u16string>> texts;
  for (int row = 0; row < rows_.Count(); ++row) {
    const UpcomingRows::Row& cells = rows_.At(row);
    texts.push_back({cells.date, cells.payee, cells.amount});
  }
  list_.SetTextRows(texts);
  editor_.SetRowCount(rows_.Count());
  ShowRow(kept);
  // The list is filled whatever the result; only Create acts on a failure, by giving up the view.
  return built;
}

// A row of -1, a row past the end and any row of an empty list end in Forget, so callers may pass
// a position that no longer exists.
void CUpcomingTransactionsView::ShowRow(int row) {
  if (row < 0 || row >= rows_.Count()) {
    editor_.Forget();
    return;
  }
  editor_.SelectRow(row);
  list_.Select(row);
}

// Only out-of-order rows are turned away here. A row in another state still comes through, which
// is why Record and Skip test for kFirstPending themselves.
int CUpcomingTransactionsView::CheckedFirstPending() {
  const int row = editor_.CheckedRow();
  return row < 0 || RefusedOutOfOrder(row) ? -1 : row;
}

bool CUpcomingTransactionsView::RefusedOutOfOrder(int row) {
  if (rows_.StateAt(row) != CUpcomingTxnList::kOutOfOrder) return false;
  KVUserMessage::Inform(Window(), kOutOfOrderTextId);
  SetFocus(list_.Window());
  return true;
}

// The row number travels along as the argument of the navigation. A row that is neither out of
// order nor first pending does nothing.
void CUpcomingTransactionsView::EditRow(int row) {
  if (RefusedOutOfOrder(row)) return;
  if (rows_.StateAt(row) == CUpcomingTxnList::kFirstPending) kv::Navigate(kUpcomingEditEvent, row);
}

// Ends on the row before the recorded one: after row 4 row 3 is selected, after row 0 the new row
// 0. If the list is empty by then, ShowRow(0) forgets the selection. A refused recording leaves
// rows and selection alone.
void CUpcomingTransactionsView::Record() {
  const int row = CheckedFirstPending();
  if (row < 0) return;
  if (rows_.StateAt(row) == CUpcomingTxnList::kFirstPending) {
    if (!rows_.Record(row)) {
      KVUserMessage::Refuse(Window(), kNotRecordedTextId);
    } else {
      // Forgetting first keeps Rebuild from selecting the old position again, so that ShowRow
      // alone decides.
      editor_.Forget();
      Rebuild();
      ShowRow(row > 0 ? row - 1 : 0);
    }
    SetFocus(list_.Window());
  }
  CKVModel::GetInstance().UpdateNearestReminder();
}

// Unlike Record this leaves the selection to Rebuild, so the same position stays selected: after
// skipping row 0 it is row 0 again.
void CUpcomingTransactionsView::Skip() {
  const int row = CheckedFirstPending();
  if (row < 0) return;
  if (rows_.StateAt(row) == CUpcomingTxnList::kFirstPending && rows_.Skip(row)) Rebuild();
  CKVModel::GetInstance().UpdateNearestReminder();
}

// The list is rebuilt before the message appears, so the user already sees behind it the rows that
// could not be recorded.
void CUpcomingTransactionsView::RecordAll() {
  const int failed = rows_.RecordAll();
  Rebuild();
  CKVModel::GetInstance().UpdateNearestReminder();
  if (failed > 0) {
    const std::u16string text = KVUserMessage::Format(KVUserMessage::LoadText(kSomeNotRecordedTextId), {failed});
    KVUserMessage::Show(Window(), text, MB_OK | MB_ICONEXCLAMATION);
    SetFocus(list_.Window());
  }
}

// What is stored is the index in the drop-down list, the same number SelectThrough takes back on
// the next opening.
void CUpcomingTransactionsView::Done() {
  if (CKVPreferences* settings = Settings()) settings->SetUpcomingThroughMode(static_cast<DWORD>(Through()));
  CKVModel::GetInstance().UpdateNearestReminder();
  kv::Back(0);
}

void CUpcomingTransactionsView::OnMenuCommand(UINT id) {
  switch (id) {
    case kUpcomingDoneCommand:
      Done();
      break;
    case kUpcomingRecordAllCommand:
      RecordAll();
      break;
    case kUpcomingRecordCommand:
      Record();
      break;
    case kUpcomingEditCommand:
      editor_.EditSelected();
      break;
    case kUpcomingSkipCommand:
      Skip();
      break;
    // Cancel drops only the Through choice. Occurrences already recorded or skipped stay so, as
    // those commands change the data at once.
    case kUpcomingCancelCommand:
      kv::Back(0);
      break;
    default:
      break;
  }
}

// Only an accepted choice rebuilds the list; one given up sends CBN_SELENDCANCEL and leaves the
// rows as they are.
void CUpcomingTransactionsView::OnControlCommand(HWND control, UINT, UINT code) {
  if (control == through_ && code == CBN_SELENDOK) Rebuild();
}

// The editor sees each notification first, and its answer is returned even when an activated row
// goes on to be edited.
LRESULT CUpcomingTransactionsView::OnNotify(const NMHDR& header) {
  const LRESULT result = editor_.OnNotify(header);
  if (static_cast<int>(header.idFrom) == kUpcomingListId && header.code == LVN_ITEMACTIVATE)
    editor_.EditSelected();
  return result;
}

// The leading 1 marks the block as filled; RestoreState ignores a block where it is 0.
void CUpcomingTransactionsView::SaveState(void* block) const {
  KVStateBlock<UpcomingTransactionsState>::Save(kUpcomingTransactionsView, block,
                                                UpcomingTransactionsState{1, editor_.SelectedRow(), Through()});
}

void CUpcomingTransactionsView::RestoreState(const void* block) {
  UpcomingTransactionsState state{};
  if (!KVStateBlock<UpcomingTransactionsState>::Load(kUpcomingTransactionsView, block, state) || state.filled == 0)
    return;
  // The order matters: the choice first, because Rebuild reads it; then Forget, so that Rebuild
  // brings back no older row; and the saved row last, once the count is known and ShowRow can
  // check it.
  SelectThrough(static_cast<unsigned>(state.through));
  editor_.Forget();
  Rebuild();
  ShowRow(state.selectedRow);
  SetFocus(list_.Window());
}

void CUpcomingTransactionsView::OnDestroy() {
  // The widths must be read while the list window exists, so they are saved before Destroy. The
  // list may be missing when Create failed early.
  if (list_.Window() != nullptr) list_.SaveColumnWidths(Settings(), kWidthsValue);
  list_.Destroy();
  rows_.Build(nullptr, 0);
}
