/*
 * Edits one split line of the item that the model currently has open. Create copies the stored
 * line into split_, opens the window, builds the controls, fills both combos and then shows the
 * copy. categoryEntries_ and classEntries_ run parallel to the combos' entries, so a position in a
 * combo turns into an id and back. Save starts from the item's present lines, replaces the one at
 * line_ and hands the whole array back.
 */
#include "screens/accounts/CSplitTransactionEditView.h"

#include <string>

#include "model/CClassList.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVCategoryItem.h"
#include "model/CKVCategoryList.h"
#include "model/CKVModel.h"
#include "screens/KVAmountText.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVRegisterView.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

constexpr int kEntryChars = 49;
constexpr int kReadChars = 255;
constexpr int kDropDownExtra = 80;  // px of the open list, not scaled
constexpr UINT kLabelIds[CSplitTransactionEditView::kFieldCount] = {kCategoryFieldLabelId, kClassFieldLabelId,
                                                                   kMemoFieldLabelId, kAmountFieldLabelId};
constexpr int kFieldIds[CSplitTransactionEditView::kFieldCount] = {1001, 1002, 1003, 1004};

const KVRegisterView<CSplitTransactionEditView> kRegistration(kSplitLineView);

CKVAccountList* DataSet() { return CKVModel::GetInstance().GetAccountList(); }

// The cut counts bytes of the narrow text and comes before widening, so an entry shows at most its
// first 49.
void AddEntry(HWND combo, const std::string& text) {
  const std::u16string entry = kv::Wide(text.substr(0, kEntryChars).c_str());
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

}  // namespace

HWND CSplitTransactionEditView::Create(HINSTANCE instance, LPARAM line) {
  item_ = EditedItem::FromModel();
  CKVAccountList* dataSet = DataSet();
  CKVCategoryList* categories = nullptr;
  CClassList* classes = nullptr;
  // Everything later steps rely on is settled before a window exists: Save indexes with line_
  // unchecked, and the fill methods dereference both lists. A refusal here leaves nothing to
  // destroy, whereas a failure after OpenWindow has to call Destroy.
  if (line < 0 || line >= CSplitArray::kLineCount || !item_.IsOpen() || dataSet == nullptr ||
      dataSet->GetCategoryList(&categories) != 0 || dataSet->GetClassList(&classes) != 0)
    return nullptr;
  line_ = static_cast<int>(line);
  CSplitArray lines;
  item_.GetSplits(lines);
  split_ = lines[line_];
  if (!OpenWindow(instance)) return nullptr;
  if (!AddMenuBar() || !CreateControls()) {
    Destroy();
    return nullptr;
  }
  Place();
  // Both combos must be filled before ShowLine, which finds the line's ids by searching the entry
  // vectors.
  FillCategories();
  FillClasses();
  ShowLine();
  form_.Focus().FocusAt(kCategory);
  return ShowView();
}

bool CSplitTransactionEditView::CreateControls() {
  UseForm(form_);
  KVFormBuilder builder(Window(), Instance(), Layout(), form_, Owned());
  for (int field = 0; field < kFieldCount; ++field) {
    labels_[field] = builder.BoldLabel(kLabelIds[field], SS_RIGHT);
    switch (field) {
      case kCategory:
      case kClass:
        fields_[field] = builder.Combo(kFieldIds[field], CBS_DROPDOWNLIST | WS_VSCROLL);
        break;
      case kMemo:
        fields_[field] = builder.Edit(kFieldIds[field], kMemoLimit);
        break;
      default:
        fields_[field] = builder.Amount(kFieldIds[field], 0);
        break;
    }
    if (labels_[field] == nullptr || fields_[field] == nullptr) return false;
  }
  return true;
}

void CSplitTransactionEditView::Place() {
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  // With a client 240 wide and S(10) giving 10, the labels take 238 / 3 = 79, the fields start at
  // 89 and are 119 wide, ending at 208.
  const int third = (client.right - client.left - 2) / 3;
  const int fieldWidth = (client.right - client.left - 2) / 2;
  const int fieldX = third + layout.S(10);
  int bottom = client.top;
  for (int field = 0; field < kFieldCount; ++field) {
    // Unscaled, the rows start 30, 55, 80 and 105 below the client's top, and the last one ends at
    // 125, the height passed to the form.
    const int top = client.top + layout.SY(5) + layout.SY(25) * (field + 1);
    // A combo's window height includes its open list, so only the two combos get the extra.
    const int extra = field == kCategory || field == kClass ? kDropDownExtra : 0;
    MoveWindow(labels_[field], 0, top, third, layout.SY(20), TRUE);
    MoveWindow(fields_[field], fieldX, top, fieldWidth, layout.SY(20) + extra, TRUE);
    bottom = top + layout.SY(20);
  }
  form_.OnLayout(bottom - client.top);
  InvalidateRect(Window(), nullptr, TRUE);
}

// The categories in their list's order by full name, then every account
// but the one the item goes into, in square brackets.
void CSplitTransactionEditView::FillCategories() {
  HWND combo = fields_[kCategory];
  CKVAccountList* dataSet = DataSet();
  CKVCategoryList* categories = nullptr;
  dataSet->GetCategoryList(&categories);
  const CKVCategoryItem* parent = nullptr;  // sub-categories follow their parent
  for (const CKVItem* item : *categories) {
    const auto* category = static_cast<const CKVCategoryItem*>(item);
    std::string name = category->GetName();
    // The remembered parent spares a search through the list: "Fuel" right after "Auto" becomes
    // "Auto:Fuel". A sub-category found elsewhere asks for its full name, and keeps its own name
    // if that comes back empty.
    if (category->IsTopLevel())
      parent = category;
    else if (parent != nullptr && parent->GetUid() == category->GetParent())
      name = std::string(parent->GetName()) + ":" + name;
    else if (const std::string fullName = category->GetFullName(*categories); !fullName.empty())
      name = fullName;
    AddEntry(combo, name);
    // Each AddEntry needs its push_back in the same order, or a choice would save a neighbour's
    // id.
    categoryEntries_.push_back(category->GetUid());
  }
  for (const CKVItem* item : *dataSet) {
    const auto* account = static_cast<const CKVAccount*>(item);
    // The account is skipped before both the entry and its id are added, so the two stay in step.
    if (account == item_.Account()) continue;
    AddEntry(combo, account->GetLabel());
    categoryEntries_.push_back(account->GetId());
  }
}

void CSplitTransactionEditView::FillClasses() {
  CClassList* classes = nullptr;
  DataSet()->GetClassList(&classes);
  for (const CKVItem* item : *classes) {
    AddEntry(fields_[kClass], item->GetName());
    classEntries_.push_back(static_cast<const CKVNamedItem*>(item)->GetUid());
  }
}

// Gives the combo position of an id, or -1 for a zero id and for one that isn't among the entries.
// CB_SETCURSEL takes -1 as "no selection", so ShowLine passes it on unchanged.
int CSplitTransactionEditView::EntryOf(const std::vector<ItemUid>& entries, const ItemUid& id) {
  if (ItemUid::IsZero(id)) return -1;
  for (std::size_t entry = 0; entry < entries.size(); ++entry)
    if (entries[entry] == id) return static_cast<int>(entry);
  return -1;
}

// Null means nothing is chosen, as CB_GETCURSEL then answers with the negative CB_ERR. The pointer
// leads into the vector and holds only until that changes.
const ItemUid* CSplitTransactionEditView::ChosenEntry(HWND combo, const std::vector<ItemUid>& entries) {
  const LRESULT entry = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (entry < 0 || static_cast<std::size_t>(entry) >= entries.size()) return nullptr;
  return &entries[static_cast<std::size_t>(entry)];
}

void CSplitTransactionEditView::ShowLine() {
  SendMessageW(fields_[kCategory], CB_SETCURSEL, static_cast<WPARAM>(EntryOf(categoryEntries_, split_.category)), 0);
  SendMessageW(fields_[kClass], CB_SETCURSEL, static_cast<WPARAM>(EntryOf(classEntries_, split_.classId)), 0);
  SetWindowTextW(fields_[kMemo], kv::Wide(split_.memo.c_str()).c_str());
  SetWindowTextW(fields_[kAmount], KVAmountText::Format(split_.amount).c_str());
}

bool CSplitTransactionEditView::Save() {
  std::int64_t amount = 0;
  // Both readings that can refuse come before the item's lines are touched, so a false return
  // leaves the item as it was and the view open.
  if (!KVAmountText::Read(Window(), fields_[kAmount], KVAmountText::Sign::kAny, &amount)) return false;
  std::string memo;
  if (!KVUserMessage::NarrowTyped(Window(), kv::WindowText(fields_[kMemo], kReadChars), memo)) {
    SetFocus(fields_[kMemo]);
    return false;
  }
  // SetSplits takes all lines together, so they are fetched first and the others go back
  // unchanged.
  CSplitArray lines;
  item_.GetSplits(lines);
  CSplitLine& line = lines[line_];
  line.amount = amount;
  // Without a choice the stored id stays. A line whose category isn't among the entries shows an
  // empty combo and still keeps its category on Done.
  if (const ItemUid* category = ChosenEntry(fields_[kCategory], categoryEntries_)) line.category = *category;
  if (const ItemUid* classId = ChosenEntry(fields_[kClass], classEntries_)) line.classId = *classId;
  line.memo = memo;
  item_.SetSplits(lines);
  return true;
}

void CSplitTransactionEditView::OnMenuCommand(UINT id) {
  // A refused Save falls to the next test, which doesn't match the Done id, so the user stays in
  // the editor.
  if (id == kAddEditDoneCommand && Save())
    kv::Back(0);
  else if (id == kAddEditCancelCommand)
    kv::Back(0);
}

// The fill methods only append. Entries left over from an earlier window would shift every
// position if Create ran again on this object.
void CSplitTransactionEditView::OnDestroy() {
  form_ = KVForm();
  categoryEntries_.clear();
  classEntries_.clear();
}
