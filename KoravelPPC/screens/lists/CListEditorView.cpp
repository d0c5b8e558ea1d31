#include "screens/lists/CListEditorView.h"

#include <string>

#include "model/CKVModel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVStateBlock.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "shell/CKVUIHelper.h"

namespace {

constexpr int kCategoryStrip = 0;
constexpr int kCategoryIndent = 21;  // px, not scaled
constexpr int kCategoryIconInset = 5;

const KVRegisterView<CEditPayeesView> kPayees(ListEditorMemberOf(ListEditorKind::kPayees).viewId);
const KVRegisterView<CEditClassesView> kClasses(ListEditorMemberOf(ListEditorKind::kClasses).viewId);
const KVRegisterView<CEditCategoriesView> kCategories(ListEditorMemberOf(ListEditorKind::kCategories).viewId);
const KVRegisterView<CEditCurrenciesView> kCurrencies(ListEditorMemberOf(ListEditorKind::kCurrencies).viewId);
const KVRegisterView<CEditTransactionTypeView> kTypes(
    ListEditorMemberOf(ListEditorKind::kTransactionTypes).viewId);

constexpr bool IsOwnerDrawn(ListEditorKind kind) { return kind == ListEditorKind::kCategories; }
// The list's top edge scales everywhere in these two, elsewhere only on a
// high-resolution screen.
constexpr bool ScalesTopAlways(ListEditorKind kind) {
  return kind == ListEditorKind::kCategories || kind == ListEditorKind::kCurrencies;
}

}  // namespace

template <ListEditorKind Kind>
HWND CListEditorView<Kind>::Create(HINSTANCE instance) {
  if (!this->OpenWindow(instance)) return nullptr;
  source_ = CListEditorSource(CKVModel::GetInstance().GetAccountList(), Kind);
  selectedRow_ = -1;
  if (IsOwnerDrawn(Kind)) {
    CKVUIHelper& helper = CKVUIHelper::GetInstance();
    strip_ = this->Own(helper.LoadStripBitmap(kCategoryStrip));
  }
  const bool listMade = this->AddMenuBar() && CreateList();
  if (!listMade && source_.KeepsRowSelected()) {
    this->Destroy();
    return nullptr;
  }
  if (listMade) {
    Fill();
    PlaceList();  // a one-column list spans what its scroll bar leaves
  }
  SetFocus(list_.Window());
  return this->ShowView();
}

template <ListEditorKind Kind>
bool CListEditorView<Kind>::CreateList() {
  DWORD style = source_.KeepsRowSelected() ? LVS_SHOWSELALWAYS : 0;
  if (IsOwnerDrawn(Kind)) style |= KVReportList::kOwnerDrawnData;
  if (list_.Create(this->Instance(), this->Window(), Member().listId, RECT{}, style,
                   KVReportList::kStandardExStyle) == nullptr)
    return false;
  for (int column = 0; column < Member().columnCount; ++column) {
    KVListColumn heading;
    heading.titleId = Member().columnTitles[column];
    list_.AddColumn(heading);
  }
  PlaceList();
  const RECT client = this->ClientRect();
  const int share = (client.right - client.left - 2) / Member().columnCount;
  if (Member().widthsValue != nullptr &&
      !list_.LoadColumnWidths(CKVModel::GetInstance().GetSettings(), Member().widthsValue))
    for (int column = 0; column < Member().columnCount; ++column) list_.SetColumnWidth(column, share);
  return true;
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::PlaceList() {
  if (list_.Window() == nullptr) return;
  const KVLayout& layout = this->Layout();
  const RECT client = this->ClientRect();
  const int top = client.top + (ScalesTopAlways(Kind) ? layout.S(20) : layout.Pick(20, layout.S(20)));
  MoveWindow(list_.Window(), 0, top, client.right - client.left, client.bottom - top, TRUE);
  if (Member().widthsValue != nullptr) return;
  RECT listClient{};
  GetClientRect(list_.Window(), &listClient);
  list_.SetColumnWidth(0, listClient.right - listClient.left - 2);
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::Fill() {
  HWND list = list_.Window();
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  source_.Fill();
  if (IsOwnerDrawn(Kind)) {
    list_.SetRowCount(source_.RowCount());
  } else {
    for (int row = 0; row < source_.RowCount(); ++row) list_.InsertTextRow(row, source_.RowTexts(row));
  }
  if (!source_.KeepsRowSelected()) return;
  if (selectedRow_ == -1) selectedRow_ = 0;
  MarkSelected(selectedRow_);
  if (IsOwnerDrawn(Kind)) UpdateWindow(list);
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::MarkSelected(int row) {
  if (row >= 0 && row < source_.RowCount()) list_.Select(row);
}

template <ListEditorKind Kind>
bool CListEditorView<Kind>::Report(const ListEditorMessage& message) {
  if (message) KVUserMessage::Show(this->Window(), KVUserMessage::LoadText(message.textId), MB_OK | message.icon);
  return static_cast<bool>(message);
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::Edit() {
  LPARAM argument = 0;
  bool post = false;
  const bool refused = Report(source_.CheckEdit(selectedRow_, argument, post));
  if (!source_.KeepsRowSelected()) {
    if (Kind != ListEditorKind::kTransactionTypes || !refused) SetFocus(list_.Window());
    MarkSelected(selectedRow_);
  }
  if (post) kv::Navigate(Member().editCommand, argument);
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::DeleteSelected() {
  if (Report(source_.CheckDelete(selectedRow_))) {
    MarkSelected(selectedRow_);
    return;
  }
  const bool confirmed = KVUserMessage::ConfirmDelete(this->Window(), kConfirmDeleteTextId);
  SetFocus(list_.Window());
  MarkSelected(selectedRow_);
  if (!confirmed) return;
  const int deleted = selectedRow_;
  if (!source_.Delete(deleted)) return;
  selectedRow_ = source_.SelectionAfterDelete(deleted);
  if (source_.KeepsRowSelected()) {
    Fill();
  } else {
    SendMessageW(list_.Window(), LVM_DELETEITEM, static_cast<WPARAM>(deleted), 0);
  }
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::SetBase() {
  if (selectedRow_ < 0 || selectedRow_ >= source_.RowCount()) return;
  if (!KVUserMessage::Show(this->Window(), KVUserMessage::LoadText(kSetBaseQuestionId),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1))
    return;
  if (source_.SetBase(selectedRow_)) Fill();
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::SaveState(void* block) const {
  // The flag is written by every member, so that no block is read unset.
  const int row = source_.KeepsRowSelected() || selectedRow_ < source_.RowCount() ? selectedRow_ : -1;
  KVStateBlock<ListEditorState>::Save(Member().viewId, block, ListEditorState{1, row});
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::RestoreState(const void* block) {
  ListEditorState state{};
  if (!KVStateBlock<ListEditorState>::Load(Member().viewId, block, state) || state.filled == 0) return;
  const int rows = source_.RowCount();
  if (rows == 0 || state.selectedRow < 0) return;
  selectedRow_ = state.selectedRow < rows ? state.selectedRow : rows - 1;
  SetFocus(list_.Window());
  MarkSelected(selectedRow_);
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::OnDestroy() {
  if (Member().widthsValue != nullptr && list_.Window() != nullptr)
    list_.SaveColumnWidths(CKVModel::GetInstance().GetSettings(), Member().widthsValue);
  list_.Destroy();
  if (strip_ != nullptr) CKVUIHelper::GetInstance().ForgetStripBitmap(strip_);
  strip_ = nullptr;
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::OnMenuCommand(UINT id) {
  const ListEditorMember& member = Member();
  if (id == member.doneCommand) {
    kv::Back(0);
  } else if (id == member.newCommand) {
    kv::Navigate(member.newCommand, 0);
  } else if (id == member.editCommand) {
    Edit();
  } else if (id == member.deleteCommand) {
    DeleteSelected();
  } else if (Kind == ListEditorKind::kCurrencies && id == kCurrencySetBaseCommand) {
    SetBase();
  }
}

template <ListEditorKind Kind>
LRESULT CListEditorView<Kind>::OnNotify(const NMHDR& header) {
  if (static_cast<int>(header.idFrom) != Member().listId) return 0;
  if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    const bool selects = (change.uChanged & LVIF_STATE) != 0 &&
                         (change.uNewState & (LVIS_SELECTED | LVIS_FOCUSED)) != 0;
    if (selects && change.iItem >= 0 && change.iItem < source_.RowCount()) selectedRow_ = change.iItem;
  } else if (header.code == NM_RECOGNIZEGESTURE) {
    const auto& gesture = reinterpret_cast<const NMRGINFO&>(header);
    const int row = static_cast<int>(gesture.dwItemSpec);
    if (row < 0 || row >= source_.RowCount()) return 0;
    selectedRow_ = row;
    if (KVReportList::IsContextGesture(this->Window(), gesture)) Edit();
  }
  return 0;
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::OnBackKey() {
  kv::Back(0);
}

template <ListEditorKind Kind>
bool CListEditorView<Kind>::OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item) {
  if (!IsOwnerDrawn(Kind) || static_cast<int>(controlId) != Member().listId) return false;
  HDC dc = item.hDC;
  RECT box = item.rcItem;
  if ((item.itemAction & ODA_DRAWENTIRE) != 0) FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if ((item.itemState & ODS_SELECTED) != 0) {
    FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
    DrawFocusRect(dc, &box);
  }
  const int row = static_cast<int>(item.itemID);
  if (row < 0 || row >= source_.RowCount()) return true;
  const CategoryRow category = source_.CategoryRowAt(row);
  SetBkMode(dc, TRANSPARENT);
  if (category.subCategory) box.left += kCategoryIndent;
  if (category.icon != 0) {
    CKVUIHelper& helper = CKVUIHelper::GetInstance();
    const StripInfo* strip = helper.GetStripInfo(kCategoryStrip);
    const int cellHeight = strip != nullptr ? strip->cellHeight : 10;
    helper.DrawStripIcon(kCategoryStrip, category.icon, dc, box.left + this->Layout().S(kCategoryIconInset),
                         box.top + (box.bottom - box.top - cellHeight) / 2);
  }
  box.left += kCategoryIndent;
  std::u16string name = category.name;
  DrawTextW(dc, name.c_str(), -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  return true;
}

template class CListEditorView<ListEditorKind::kPayees>;
template class CListEditorView<ListEditorKind::kClasses>;
template class CListEditorView<ListEditorKind::kCategories>;
template class CListEditorView<ListEditorKind::kCurrencies>;
template class CListEditorView<ListEditorKind::kTransactionTypes>;
