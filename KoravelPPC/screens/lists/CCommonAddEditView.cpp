/*
 * Shows one form for six kinds of item and turns its controls into a save on the model. Create
 * maps the view id to a kind and a mode, builds the controls that kind needs and fills them from
 * the edited item. Done runs Validate on what was typed, collects it with Input and hands it to a
 * target, which applies the model's own rules and answers with a text id when it refuses. For a
 * category the state survives a trip to the icon picker: the fields go into a state block and the
 * icon travels through the model.
 */
#include "screens/lists/CCommonAddEditView.h"

#include <cstdio>
#include <cstdlib>

#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "resources/KoravelIds.h"
#include "screens/KVAmountEdit.h"
#include "screens/KVAmountText.h"
#include "screens/KVControlFont.h"
#include "screens/KVIconStrips.h"
#include "screens/KVRegisterView.h"
#include "screens/KVStateBlock.h"
#include "screens/KVText.h"
#include "screens/KVTitleStrip.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

// What differs between the kinds: the title, the label and length limit of the name, and the label
// of the second control.
struct KindTexts {
  UINT titleId;
  UINT labelId;
  int nameLimit;
  UINT secondLabelId;  // 0: no second control
};

// Indexed directly by AddEditKind, so the rows must stay in the order of the enum values; the
// currency row is third because kAddEditCurrency is 2.
constexpr KindTexts kKinds[] = {
    {kEditPayeeTitleId, kPayeeNameLabelId, 32, 0},
    {kEditClassTitleId, kClassNameLabelId, 32, 0},
    {kEditCurrencyTitleId, kSymbolLabelId, 4, kConversionLabelId},
    {kEditCategoryTitleId, kCategoryNameLabelId, 32, kSubCategoryOfLabelId},
    {kTransactionTypeTitleId, kTypeNameLabelId, 15, kTypeKindLabelId},
    {kFindTitleId, kFindTitleId, 32, 0},
};

struct IdKind {
  ViewId id;
  AddEditKind kind;
  AddEditMode mode;
};

// Each view id registered below needs a row here, since Create returns null for an id it does not
// find.
constexpr IdKind kIds[] = {
    {kFindTextView, kAddEditFind, kAddEditEdit},
    {kClassAddView, kAddEditClass, kAddEditAdd},
    {kClassEditView, kAddEditClass, kAddEditEdit},
    {kPayeeAddView, kAddEditPayee, kAddEditAdd},
    {kPayeeEditView, kAddEditPayee, kAddEditEdit},
    {kCategoryAddView, kAddEditCategory, kAddEditAdd},
    {kCategoryEditView, kAddEditCategory, kAddEditEdit},
    {kCurrencyAddView, kAddEditCurrency, kAddEditAdd},
    {kCurrencyEditView, kAddEditCurrency, kAddEditEdit},
    {kTransactionTypeAddView, kAddEditTransactionType, kAddEditAdd},
    {kTransactionTypeEditView, kAddEditTransactionType, kAddEditEdit},
};

const KVRegisterView<CCommonAddEditView> kRegistrations[] = {
    KVRegisterView<CCommonAddEditView>(kFindTextView),
    KVRegisterView<CCommonAddEditView>(kClassAddView),
    KVRegisterView<CCommonAddEditView>(kClassEditView),
    KVRegisterView<CCommonAddEditView>(kPayeeAddView),
    KVRegisterView<CCommonAddEditView>(kPayeeEditView),
    KVRegisterView<CCommonAddEditView>(kCategoryAddView),
    KVRegisterView<CCommonAddEditView>(kCategoryEditView),
    KVRegisterView<CCommonAddEditView>(kCurrencyAddView),
    KVRegisterView<CCommonAddEditView>(kCurrencyEditView),
    KVRegisterView<CCommonAddEditView>(kTransactionTypeAddView),
    KVRegisterView<CCommonAddEditView>(kTransactionTypeEditView),
};

constexpr int kIconStrip = 2;
// Load prints the rate with the same number of decimals, so the two have to change together.
constexpr int kRateDecimals = 9;
constexpr int kDropDownExtra = 80;  // px of the open list, not scaled
constexpr int kSeparatorY = 32;     // px, not scaled
constexpr int kNameReadChars = 100;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | CBS_DROPDOWNLIST;
const char16_t kNoParent[] = u"None";

const KindTexts& TextsOf(AddEditKind kind) { return kKinds[kind]; }

bool HasCombo(AddEditKind kind) { return kind == kAddEditCategory || kind == kAddEditTransactionType; }

// Fetched anew on each call; null when the model has no account list or the list gives no
// categories, so callers have to check.
CKVCategoryList* Categories() {
  CKVCategoryList* categories = nullptr;
  if (CKVAccountList* dataSet = CKVModel::GetInstance().GetAccountList()) dataSet->GetCategoryList(&categories);
  return categories;
}

// The category a parent entry stands for; null for "None".
const CKVCategoryItem* ParentOfEntry(HWND combo, LRESULT entry) {
  const CKVCategoryList* categories = Categories();
  // Entry 0 is "None", and CB_ERR, the answer when nothing is selected, is negative; both mean no
  // parent.
  if (entry <= 0 || categories == nullptr) return nullptr;
  return categories->GetCategoryAt(static_cast<int>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0)));
}

}  // namespace

// The kind, mode and argument are set before the window and controls exist, because
// CreateControls, Load and the target read them. Load comes last since it fills the controls. If
// it fails, the window is destroyed and the caller gets null, so no form opens for a category that
// is gone.
HWND CCommonAddEditView::Create(HINSTANCE instance, ViewId id, LPARAM argument) {
  const IdKind* found = nullptr;
  for (const IdKind& row : kIds)
    if (row.id == id) found = &row;
  if (found == nullptr) return nullptr;
  id_ = id;
  kind_ = found->kind;
  mode_ = found->mode;
  // An add has no item to name, so for a new category the argument passed in is replaced by 0, and
  // the next line does the same for a currency.
  argument_ = kind_ == kAddEditCategory && mode_ == kAddEditAdd ? 0 : static_cast<int>(argument);
  if (kind_ == kAddEditCurrency && mode_ == kAddEditAdd) argument_ = 0;
  icon_ = -1;
  if (!OpenWindow(instance)) return nullptr;
  if (CreateControls()) SetFocus(nameEdit_);
  if (!Load()) {
    Destroy();
    return nullptr;
  }
  return ShowView();
}

// Creates the label with no size; Place gives it its position once the other controls exist.
HWND CCommonAddEditView::AddLabel(UINT textId) {
  const std::u16string text = KVUserMessage::LoadText(textId, 50);
  HWND label = CreateWindowExW(0, u"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Window(), nullptr,
                               Instance(), nullptr);
  if (label == nullptr) return nullptr;
  LOGFONTW font{};
  // A positive height asks for the cell height, and the fields left at zero leave the choice to
  // the font mapper.
  font.lfHeight = Layout().S(13);
  font.lfWeight = FW_SEMIBOLD;
  // A static control does not free the font it was given, so the handle goes to Own.
  Own(KVControlFont::Apply(font, label));
  return label;
}

// Stops at the first label or name field that cannot be created. The second control exists only
// for kinds with a second label: a rate field for currencies, a drop-down list for categories and
// transaction types.
bool CCommonAddEditView::CreateControls() {
  if (!AddMenuBar(kind_ == kAddEditCategory ? kCategoryAddEditMenuId : kAddEditMenuId, 0)) return false;
  const KindTexts& texts = TextsOf(kind_);
  nameLabel_ = AddLabel(texts.labelId);
  if (nameLabel_ == nullptr) return false;
  nameEdit_ = CreateWindowExW(0, u"EDIT", u"", kEditStyle, 0, 0, 0, 0, Window(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAddEditNameEditId)), Instance(), nullptr);
  if (nameEdit_ == nullptr) return false;
  // This limits typing only; text that Load sets may be longer.
  SendMessageW(nameEdit_, EM_LIMITTEXT, static_cast<WPARAM>(texts.nameLimit), 0);
  if (texts.secondLabelId != 0) {
    secondLabel_ = AddLabel(texts.secondLabelId);
    if (secondLabel_ == nullptr) return false;
    if (kind_ == kAddEditCurrency) {
      second_ = KVAmountEdit::Create(Instance(), Window(), kRateDecimals);
    } else {
      second_ = CreateWindowExW(0, u"COMBOBOX", u"", kComboStyle, 0, 0, 0, 0, Window(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAddEditSecondControlId)), Instance(),
                                nullptr);
    }
  }
  if (kind_ == kAddEditCategory) iconLabel_ = AddLabel(kCategoryIconLabelId);
  // Sets the focus order, name first; for payees, classes and the search text the second entry is
  // null.
  form_.Focus().SetControls({nameEdit_, second_});
  UseForm(form_);
  Place();
  return true;
}

// Stacks the controls from a fifth of the client height down, within the middle eight tenths of
// the width. For a client of 240 by 300 at scale 1 the fields run from x 24 to 216, the name label
// starts at 60, the name field at 85, the second label at 115 and the second control at 135.
void CCommonAddEditView::Place() {
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  const int width = client.right - client.left;
  const int x0 = width / 10;
  const int x1 = width * 9 / 10;
  int y = (client.bottom - client.top) / 5;
  MoveWindow(nameLabel_, x0, y, width - x0, layout.S(20), TRUE);
  y += layout.S(20) + layout.S(5);
  MoveWindow(nameEdit_, x0, y, x1 - x0, layout.S(20), TRUE);
  int contentBottom = y + layout.S(20);
  if (secondLabel_ != nullptr) {
    y = contentBottom + layout.S(10);
    MoveWindow(secondLabel_, x0, y, x1 - x0, layout.S(15), TRUE);
    y += layout.S(15) + layout.S(5);
    // The height given to a drop-down control includes its open list. The extra room is left out
    // of contentBottom, so what follows is placed below the closed control.
    const int extra = HasCombo(kind_) ? kDropDownExtra : 0;
    if (second_ != nullptr) MoveWindow(second_, x0, y, x1 - x0, layout.S(20) + extra, TRUE);
    contentBottom = y + layout.S(20);
  }
  if (iconLabel_ != nullptr) {
    y = contentBottom + layout.S(10);
    MoveWindow(iconLabel_, x0, y, x1 / 6, layout.S(15), TRUE);
    // The icon is no control but is painted by OnPaintBody, so its position is kept; with x1 at
    // 216 it starts at x 60.
    iconAt_ = POINT{x1 * 5 / 18, y};
    contentBottom += layout.S(36);
  }
  form_.OnLayout(contentBottom);
  // The title, separator and icon are drawn straight onto the window, so a new layout needs a full
  // repaint.
  InvalidateRect(Window(), nullptr, TRUE);
}

// Built fresh for each use from the model's current account list, so the form keeps no target
// between loading and saving. Only the find kind needs the current account.
CAddEditTarget CCommonAddEditView::Target() const {
  CKVModel& model = CKVModel::GetInstance();
  return CAddEditTarget(model.GetAccountList(), kind_, mode_, argument_,
                        kind_ == kAddEditFind ? model.GetCurrentAccount() : nullptr);
}

// Offers "None" and then the top-level categories only, which keeps the tree at two levels. An
// edited top-level category is offered too; the target refuses it as its own parent.
bool CCommonAddEditView::LoadParents() {
  const CKVCategoryList* categories = Categories();
  SendMessageW(second_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoParent));
  SendMessageW(second_, CB_SETITEMDATA, 0, -1);
  if (categories == nullptr) return true;
  for (int index = 0; const CKVItem* item : *categories) {
    const auto* category = static_cast<const CKVCategoryItem*>(item);
    if (category->IsTopLevel()) {
      const std::u16string name = kv::Wide(category->GetName());
      const LRESULT at = SendMessageW(second_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      // The entry keeps the category's position, so a ':' in a name is no separator.
      SendMessageW(second_, CB_SETITEMDATA, static_cast<WPARAM>(at), index);
    }
    // Sub-categories are counted although they are not offered, because the entry data is a
    // position in the whole list. With Auto, Auto:Insurance and Travel in that order, Travel is
    // entry 2 by luck of counting and also carries position 2, while a further Travel:Meals and
    // Utilities would give entry 3 position 4.
    ++index;
  }
  return true;
}

bool CCommonAddEditView::Load() {
  if (kind_ == kAddEditTransactionType && second_ != nullptr) {
    // Deposit becomes entry 0 and Withdrawal entry 1; Input and the selection below treat entry 1
    // as debit, so this order must stay.
    for (UINT textId : {kDepositTextId, kWithdrawalTextId}) {
      const std::u16string text = KVUserMessage::LoadText(textId);
      SendMessageW(second_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(second_, CB_SETCURSEL, 0, 0);
  }
  const CAddEditTarget target = Target();
  if (kind_ == kAddEditCategory) {
    strip_ = Own(KVIconStrips::Load(kIconStrip));
    if (strip_ == nullptr || second_ == nullptr || !LoadParents()) return false;
    SendMessageW(second_, CB_SETCURSEL, 0, 0);
    // Only a missing category closes the form. For the other kinds it opens with empty fields, and
    // the target refuses the save.
    if (mode_ == kAddEditEdit && !target.Exists()) return false;
  }
  if (mode_ != kAddEditEdit || !target.Exists()) return true;
  const std::u16string name = kv::Wide(target.Name().c_str());
  SetWindowTextW(nameEdit_, name.c_str());
  if (kind_ == kAddEditCurrency) {
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.9f", target.Rate());
    SetWindowTextW(second_, kv::Wide(rate).c_str());
  } else if (kind_ == kAddEditTransactionType) {
    SendMessageW(second_, CB_SETCURSEL, target.IsDebitType() ? 1 : 0, 0);
    // The kind of an existing type cannot be changed; the disabled list only shows it.
    EnableWindow(second_, FALSE);
  } else if (kind_ == kAddEditCategory) {
    const LRESULT count = SendMessageW(second_, CB_GETCOUNT, 0, 0);
    // Starts after "None". That entry was selected above and stays so when no parent matches, as
    // for a top-level category.
    for (LRESULT entry = 1; entry < count; ++entry) {
      const CKVCategoryItem* parent = ParentOfEntry(second_, entry);
      if (parent != nullptr && parent->GetUid() == target.Parent())
        SendMessageW(second_, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    }
    icon_ = target.Icon();
  }
  return true;
}

// Reads the controls without checking them, so Save calls Validate first. Only the fields of the
// current kind are filled; the rest keep their defaults.
AddEditInput CCommonAddEditView::Input() const {
  AddEditInput input;
  input.name = kv::Narrow(kv::WindowText(nameEdit_, kNameReadChars));
  if (kind_ == kAddEditCurrency) {
    // Text that does not start with a number gives 0, which the target refuses as a rate.
    input.rate = std::strtod(kv::Narrow(kv::WindowText(second_, kNameReadChars)).c_str(), nullptr);
  } else if (kind_ == kAddEditCategory) {
    const CKVCategoryItem* parent = ParentOfEntry(second_, SendMessageW(second_, CB_GETCURSEL, 0, 0));
    input.parent = parent != nullptr ? parent->GetUid() : kNoItemUid;
    input.icon = icon_;
  } else if (kind_ == kAddEditTransactionType) {
    input.debit = SendMessageW(second_, CB_GETCURSEL, 0, 0) == 1;
  }
  return input;
}

// Checks what can be judged from the controls alone and shows its own message for each refusal. A
// name made of blanks passes here and is refused by the target, which drops blanks at either end.
bool CCommonAddEditView::Validate() {
  const std::u16string name = kv::WindowText(nameEdit_, kNameReadChars);
  if (name.empty()) {
    KVUserMessage::Refuse(Window(), kInvalidNameTextId);
    return false;
  }
  std::string narrow;
  if (!KVUserMessage::NarrowTyped(Window(), name, narrow)) return false;
  if (kind_ != kAddEditCurrency && kind_ != kAddEditCategory) return true;
  const std::u16string second = kv::WindowText(second_, kNameReadChars);
  if (kind_ == kAddEditCurrency && !KVAmountText::Require(second_, second))
    return false;
  // For a category "None" counts as text, so this is reached only when the list has no selection.
  if (second.empty()) {
    KVUserMessage::Refuse(Window(), kInvalidNameTextId);
    return false;
  }
  return true;
}

// The focus is noted first and put back after a refusal, so the user continues in the same field.
// Success returns the kind, which is 0 for a payee, so callers must compare with kStays and not
// with zero.
int CCommonAddEditView::Save() {
  HWND focused = GetFocus();
  if (!Validate()) {
    SetFocus(focused);
    return kStays;
  }
  const UINT refusal = Target().Save(Input());
  if (refusal != 0) {
    KVUserMessage::Refuse(Window(), refusal);
    SetFocus(focused);
    return kStays;
  }
  return static_cast<int>(kind_);
}

// Only the category form opens the icon picker, so the other kinds have nothing to keep. The icon
// goes into the model, apart from the block.
void CCommonAddEditView::SaveState(void* block) const {
  if (kind_ != kAddEditCategory) return;
  CategoryFormState state{};
  state.filled = 1;
  const std::u16string name = kv::WindowText(nameEdit_, 49);
  // Copying writes no terminator; the zeroed state supplies it as the 50th character.
  name.copy(state.name, 49);
  state.parentSelection = static_cast<std::int32_t>(SendMessageW(second_, CB_GETCURSEL, 0, 0));
  state.argument = argument_;
  KVStateBlock<CategoryFormState>::Save(id_, block, state);
  CKVModel::GetInstance().SetChosenIcon(icon_);
}

// Has to run after Create, since the saved parent is a position in the list that Load fills. It
// overwrites what Load read from the item with what the user had entered.
void CCommonAddEditView::RestoreState(const void* block) {
  CategoryFormState state{};
  if (kind_ != kAddEditCategory || !KVStateBlock<CategoryFormState>::Load(id_, block, state) || state.filled == 0)
    return;
  argument_ = state.argument;
  SendMessageW(second_, CB_SETCURSEL, static_cast<WPARAM>(state.parentSelection), 0);
  // The block's content is not assumed to be terminated, and SetWindowTextW reads up to a zero.
  state.name[49] = 0;
  SetWindowTextW(nameEdit_, state.name);
  CKVModel& model = CKVModel::GetInstance();
  icon_ = model.GetChosenIcon();
  // Taken once and then reset to -1, so a later form does not pick up this icon.
  model.SetChosenIcon(-1);
  InvalidateRect(Window(), nullptr, TRUE);
}

// The next form may be of another kind, and Place decides by null handles what to move. Without
// the reset, a payee form after a currency form would still try to place the old second label.
void CCommonAddEditView::OnDestroy() {
  if (strip_ != nullptr) KVIconStrips::Forget(strip_);
  strip_ = nullptr;
  nameLabel_ = nameEdit_ = secondLabel_ = second_ = iconLabel_ = nullptr;
  form_ = KVForm();
}

void CCommonAddEditView::OnPaintBody(HDC dc, const PAINTSTRUCT& paint) {
  // The title and icon have fixed positions, so they are painted only while the form is scrolled
  // to its top.
  if (!form_.AtTop()) return;
  KVTitleStrip::Paint(Window(), dc, TextsOf(kind_).titleId);
  KVTitleStrip::PaintSeparator(dc, paint.rcPaint, kSeparatorY);
  if (kind_ == kAddEditCategory && icon_ >= 0)
    KVIconStrips::Draw(kIconStrip, icon_, dc, iconAt_.x, iconAt_.y);
}

// A refused save leaves the form open. After a stored search text the form navigates on with the
// Done command so that the search can go ahead; the other kinds return to the screen before.
void CCommonAddEditView::OnMenuCommand(UINT id) {
  switch (id) {
    case kAddEditDoneCommand: {
      const int result = Save();
      if (result == kStays) break;
      if (result == kAddEditFind)
        kv::Navigate(kAddEditDoneCommand, 0);
      else
        kv::Back(0);
      break;
    }
    case kAddEditCancelCommand:
      kv::Back(0);
      break;
    case kAddEditIconCommand:
      // The picker belongs to the category form; for another kind the command does nothing.
      if (kind_ == kAddEditCategory) kv::Navigate(kAddEditIconCommand, 0);
      break;
    default:
      break;
  }
}

// Leaves like Cancel, without saving.
void CCommonAddEditView::OnBackKey() { kv::Back(0); }
