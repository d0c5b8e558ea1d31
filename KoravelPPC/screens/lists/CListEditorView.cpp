/*
 * Runs the five list editors from one template, with the member table and a few tests on Kind
 * choosing the differences. Create opens the window, builds source_, ties editor_ to it, then
 * makes and fills the list. Row numbers are shared: source_ holds the rows, list_ shows them and
 * editor_ tracks the selected one, and Fill brings the three back in step. Edit and delete
 * commands go to editor_, which holds the callbacks that AttachEditor gives it.
 */
#include "screens/lists/CListEditorView.h"

#include <string>
#include <utility>

#include "model/CKVModel.h"
#include "resources/KoravelIds.h"
#include "screens/KVIconStrips.h"
#include "screens/KVRegisterView.h"
#include "screens/KVStateBlock.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

constexpr int kCategoryStrip = 0;
// Used twice for a subcategory: its name starts 42 px from the row's edge, a top-level name 21 px.
constexpr int kCategoryIndent = 21;  // px, not scaled
constexpr int kCategoryIconInset = 5;

// The view ids come from kListEditorMembers, which is indexed by the enum's value, so the table's
// order must match ListEditorKind.
const KVRegisterView<CEditPayeesView> kPayees(ListEditorMemberOf(ListEditorKind::kPayees).viewId);
const KVRegisterView<CEditClassesView> kClasses(ListEditorMemberOf(ListEditorKind::kClasses).viewId);
const KVRegisterView<CEditCategoriesView> kCategories(ListEditorMemberOf(ListEditorKind::kCategories).viewId);
const KVRegisterView<CEditCurrenciesView> kCurrencies(ListEditorMemberOf(ListEditorKind::kCurrencies).viewId);
const KVRegisterView<CEditTransactionTypeView> kTypes(
    ListEditorMemberOf(ListEditorKind::kTransactionTypes).viewId);

// Create, CreateList, Fill and OnDrawItem all branch on this; a kind added here also needs rows
// that CategoryRowAt can supply.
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
  // Must come before AttachEditor and CreateList, which both ask source_ whether a row stays
  // selected.
  source_ = CListEditorSource(CKVModel::GetInstance().GetAccountList(), Kind);
  AttachEditor();
  if (IsOwnerDrawn(Kind)) {
    strip_ = this->Own(KVIconStrips::Load(kCategoryStrip));
  }
  const bool listMade = this->AddMenuBar() && CreateList();
  // Kinds that keep a row selected give up the window when the menu bar or the list cannot be
  // made; the others still show the view, unfilled.
  if (!listMade && source_.KeepsRowSelected()) {
    this->Destroy();
    return nullptr;
  }
  if (listMade) {
    Fill();
    if (source_.KeepsRowSelected()) editor_.Restore(0);
    PlaceList();  // a one-column list spans what its scroll bar leaves
  }
  SetFocus(list_.Window());
  return this->ShowView();
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::AttachEditor() {
  // Categories and currencies keep a row selected and are read again after
  // a delete; the others remember the row that followed the deleted one.
  const bool keepsRow = source_.KeepsRowSelected();
  // The lambdas capture this, so they work on the view's current source_ even after it is filled
  // again.
  KVListEditor::Actions actions{
      nullptr, [this](int row) { kv::Navigate(Member().editCommand, source_.EditArgument(row)); },
      [this](int row) { return source_.Delete(row); },
      [this](int row, KVListEditor::Action action) { return Check(row, action); }, nullptr};
  if (keepsRow) actions.refill = [this] { Fill(); };
  editor_.Attach(this->Window(), list_, KVListEditor::Texts{}, std::move(actions),
                 keepsRow ? KVListEditor::AfterDelete::kSelectPreceding : KVListEditor::AfterDelete::kRememberFollowing);
}

// A delete needs only the message to show. An edit also reports whether the form opens; the
// argument that CheckEdit fills in is dropped here because the edit action asks EditArgument
// itself.
template <ListEditorKind Kind>
KVListEditor::Verdict CListEditorView<Kind>::Check(int row, KVListEditor::Action action) const {
  if (action == KVListEditor::Action::kDelete) {
    const ListEditorMessage refusal = source_.CheckDelete(row);
    return {{refusal.textId, refusal.icon}};
  }
  LPARAM argument = 0;
  bool opens = false;
  const ListEditorMessage refusal = source_.CheckEdit(row, argument, opens);
  return {{refusal.textId, refusal.icon}, opens};
}

template <ListEditorKind Kind>
bool CListEditorView<Kind>::CreateList() {
  // LVS_SHOWSELALWAYS keeps the selected row visible while the focus is elsewhere.
  DWORD style = source_.KeepsRowSelected() ? LVS_SHOWSELALWAYS : 0;
  if (IsOwnerDrawn(Kind)) style |= KVReportList::kOwnerDrawnData;
  if (list_.Create(this->Instance(), this->Window(), Member().listId, RECT{}, style,
                   KVReportList::kStandardExStyle) == nullptr)
    return false;
  for (int column = 0; column < Member().columnCount; ++column) {
    KVListColumn heading;
    heading.titleId = Member().columnTitles[column];
    // A numberColumn of -1 matches no column, so those lists have no amount column.
    if (column == Member().numberColumn) heading.fit.kind = KVColumnKind::kAmount;
    list_.AddColumn(heading);
  }
  // The list was created with an empty rectangle, so it gets its real size before the columns are
  // fitted.
  PlaceList();
  // Columns are fitted when the kind stores no widths or when the stored ones fail to load.
  if (Member().widthsValue == nullptr ||
      !list_.LoadColumnWidths(CKVModel::GetInstance().GetSettings(), Member().widthsValue))
    list_.FitColumns({});
  return true;
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::PlaceList() {
  const KVLayout& layout = this->Layout();
  const RECT client = this->ClientRect();
  const int top = client.top + (ScalesTopAlways(Kind) ? layout.S(20) : layout.Pick(20, layout.S(20)));
  list_.Place(RECT{0, top, client.right - client.left, client.bottom});
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::Fill() {
  // The old rows go first, so the list holds no row numbers from before source_ is read again.
  SendMessageW(list_.Window(), LVM_DELETEALLITEMS, 0, 0);
  source_.Fill();
  if (IsOwnerDrawn(Kind)) {
    // An owner-drawn list needs only the count; OnDrawItem fetches each row from source_ as it is
    // painted.
    list_.SetRowCount(source_.RowCount());
  } else {
    std::vector<std::vector<std::u16string>> texts;
    for (int row = 0; row < source_.RowCount(); ++row) texts.push_back(source_.RowTexts(row));
    list_.SetTextRows(texts);
  }
  editor_.SetRowCount(source_.RowCount());
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::SetBase() {
  // With no valid row selected the command does nothing, not even ask.
  const int row = editor_.SelectedRow();
  if (row < 0 || row >= source_.RowCount()) return;
  if (!KVUserMessage::Show(this->Window(), KVUserMessage::LoadText(kSetBaseQuestionId),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1))
    return;
  if (!source_.SetBase(row)) return;
  // Refilling empties the list and with it the selection, so the same row number is selected again
  // afterwards.
  Fill();
  editor_.Restore(row);
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::SaveState(void* block) const {
  // The flag is written by every member, so that no block is read unset.
  const int selected = editor_.SelectedRow();
  // Kinds that only remember a row may hold one past the end: row 4 with 4 rows left is saved as
  // -1.
  const int row = source_.KeepsRowSelected() || selected < source_.RowCount() ? selected : -1;
  KVStateBlock<ListEditorState>::Save(Member().viewId, block, ListEditorState{1, row});
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::RestoreState(const void* block) {
  ListEditorState state{};
  // A block that fails to load or whose flag is 0 leaves the selection as it is.
  if (KVStateBlock<ListEditorState>::Load(Member().viewId, block, state) && state.filled != 0)
    editor_.Restore(state.selectedRow);
}

template <ListEditorKind Kind>
void CListEditorView<Kind>::OnDestroy() {
  // Widths are read from the live list, so this has to precede list_.Destroy; the window is null
  // if the list was never made.
  if (Member().widthsValue != nullptr && list_.Window() != nullptr)
    list_.SaveColumnWidths(CKVModel::GetInstance().GetSettings(), Member().widthsValue);
  list_.Destroy();
  if (strip_ != nullptr) KVIconStrips::Forget(strip_);
  // Cleared so that a second call does not forget the strip again.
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
    editor_.EditSelected();
  } else if (id == member.deleteCommand) {
    editor_.DeleteSelected();
  } else if (Kind == ListEditorKind::kCurrencies && id == kCurrencySetBaseCommand) {
    SetBase();
  }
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
  // White goes down first and the highlight over it, so a selected row ends in the selection's
  // colour.
  if ((item.itemAction & ODA_DRAWENTIRE) != 0) FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if ((item.itemState & ODS_SELECTED) != 0) {
    FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
    DrawFocusRect(dc, &box);
  }
  const int row = static_cast<int>(item.itemID);
  // A row that source_ no longer has gets its background only, and still counts as drawn.
  if (row < 0 || row >= source_.RowCount()) return true;
  const CategoryRow category = source_.CategoryRowAt(row);
  SetBkMode(dc, TRANSPARENT);
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const COLORREF previousInk = SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  if (category.subCategory) box.left += kCategoryIndent;
  if (category.icon != 0) {
    const StripInfo* strip = KVIconStrips::Cells(kCategoryStrip);
    const int cellHeight = strip != nullptr ? strip->cellHeight : 10;
    // The icon sits in the indent left of the name and is centred by height: a 10 px cell in a 20
    // px row starts 5 px down.
    KVIconStrips::Draw(kCategoryStrip, category.icon, dc, box.left + this->Layout().S(kCategoryIconInset),
                         box.top + (box.bottom - box.top - cellHeight) / 2);
  }
  box.left += kCategoryIndent;
  std::u16string name = category.name;
  // DT_NOPREFIX shows an ampersand in a category name as typed instead of underlining the next
  // letter.
  DrawTextW(dc, name.c_str(), -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(dc, previousInk);
  return true;
}

// The member functions are defined in this .cpp, so a new kind needs its own line here or its
// users will not link.
template class CListEditorView<ListEditorKind::kPayees>;
template class CListEditorView<ListEditorKind::kClasses>;
template class CListEditorView<ListEditorKind::kCategories>;
template class CListEditorView<ListEditorKind::kCurrencies>;
template class CListEditorView<ListEditorKind::kTransactionTypes>;
