/*
 * Edits the register's display settings through twelve check boxes driven by one table. The table
 * pairs each box with its text, getter and setter, and its order is the index used by loading,
 * saving, layout and focus. Create builds the controls, fills them from the settings and then
 * places them. From then on the boxes alone hold the pending state, so Cancel just leaves, while
 * Save checks for a column before it writes anything.
 */
#include "screens/lists/CPreferenceView.h"

#include <vector>

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "screens/KVControlFont.h"
#include "screens/KVLabel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

constexpr int kRowHeight = 25;
// Bottom of the last row: 110 + 30 * 4 = 230, plus the row height of 25. It has to follow when
// rows are added or moved in LayOut.
constexpr int kContentHeight = 255;

// Plain functions rather than member pointers: GCC's bounds sanitizer
// misreads an index into an array of pointers to members.
struct BoxSetting {
  // String resource of the box's caption.
  UINT textId;
  bool (*get)(const CKVPreferences&);
  bool (*set)(CKVPreferences&, bool);
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr.
#define KV_BOX(textId, getter, setter)                                        \
  {textId, [](const CKVPreferences& settings) { return settings.getter(); }, \
   [](CKVPreferences& settings, bool value) { return settings.setter(value); }}
// The first two entries must stay ahead of the columns, as AnyColumnChecked starts at
// kFirstColumnBox. Cleared to Balance use consecutive text ids; Memo has an id of its own and
// comes last, at index 11.
constexpr BoxSetting kBoxes[CPreferenceView::kBoxCount] = {
    KV_BOX(kShowDecimalsTextId, GetShowDecimal, SetShowDecimal),
    KV_BOX(kShowYearTextId, GetShowYear, SetShowYear),
    KV_BOX(kFirstColumnBoxTextId, GetClearColumn, SetClearColumn),
    KV_BOX(kFirstColumnBoxTextId + 1, GetIconColumn, SetIconColumn),
    KV_BOX(kFirstColumnBoxTextId + 2, GetDateColumn, SetDateColumn),
    KV_BOX(kFirstColumnBoxTextId + 3, GetAccTypeColumn, SetAccTypeColumn),
    KV_BOX(kFirstColumnBoxTextId + 4, GetPayeeColumn, SetPayeeColumn),
    KV_BOX(kFirstColumnBoxTextId + 5, GetCategoryColumn, SetCategoryColumn),
    KV_BOX(kFirstColumnBoxTextId + 6, GetClassColumn, SetClassColumn),
    KV_BOX(kFirstColumnBoxTextId + 7, GetAmountColumn, SetAmountColumn),
    KV_BOX(kFirstColumnBoxTextId + 8, GetBalanceColumn, SetBalanceColumn),
    KV_BOX(kMemoBoxTextId, GetMemoColumn, SetMemoColumn),
};
#undef KV_BOX

// Columns in two rows of five: Cleared, Date, Payee, Class, Amount on the
// left, Icon, Type, Category, Memo, Balance on the right (indexes of kBoxes).
constexpr int kLeftColumn[5] = {2, 4, 6, 8, 9};
// Memo (11) stands before Balance (10) here, so screen order differs from table order.
constexpr int kRightColumn[5] = {3, 5, 7, 11, 10};

const KVRegisterView<CPreferenceView> kRegistration(kRegisterPreferencesView);

}  // namespace

// The controls must exist before Load and LayOut touch them. Without settings the boxes stay
// unchecked.
HWND CPreferenceView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  UseForm(form_);
  AddMenuBar();
  CreateControls();
  if (CKVPreferences* settings = CKVModel::GetInstance().GetSettings()) Load(*settings);
  LayOut();
  form_.Focus().FocusAt(0);
  return ShowView();
}

void CPreferenceView::CreateControls() {
  const UINT labelIds[2] = {kRegisterPreferencesLabelId, kShowFieldsLabelId};
  for (int i = 0; i < 2; ++i) {
    labels_[i] = KVLabel::Create(Window(), labelIds[i]);
    if (labels_[i] != nullptr) Own(KVControlFont::ApplySerif(labels_[i]));
  }
  for (int i = 0; i < kBoxCount; ++i) {
    std::u16string text = KVUserMessage::LoadText(kBoxes[i].textId, 31);
    // Created with no size, since LayOut places them. An auto check box flips itself when tapped,
    // so no click handler is needed and Save can ask the control for its state.
    boxes_[i] = CreateWindowExW(0, u"BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                                0, 0, 0, 0, Window(), nullptr, Instance(), nullptr);
  }
  // Down from Amount goes on to Icon: the right column follows the left one.
  std::vector<HWND> order{boxes_[0], boxes_[1]};
  for (int index : kLeftColumn) order.push_back(boxes_[index]);
  for (int index : kRightColumn) order.push_back(boxes_[index]);
  // Fixes the order in which the focus moves, which follows the screen rather than the table.
  form_.Focus().SetControls(order);
}

void CPreferenceView::Load(const CKVPreferences& settings) {
  for (int i = 0; i < kBoxCount; ++i)
    if (boxes_[i] != nullptr)
      SendMessageW(boxes_[i], BM_SETCHECK, kBoxes[i].get(settings) ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Rows of 25 units from the top, scaled for the screen.
void CPreferenceView::LayOut() {
  const KVLayout& layout = Layout();
  RECT client = ClientRect();
  const int left = client.left;
  const int width = client.right - client.left;
  const int row = layout.S(kRowHeight);
  // Only y is scaled in here; x and w must arrive in pixels. A control that could not be created
  // is skipped.
  auto place = [&](HWND control, int x, int y, int w) {
    if (control != nullptr) MoveWindow(control, x, layout.S(y), w, row, TRUE);
  };
  place(labels_[0], left, 0, width);
  place(boxes_[0], left + layout.S(10), 25, width - layout.S(10));
  place(boxes_[1], left + layout.S(10), 55, width - layout.S(10));
  place(labels_[1], left, 85, width);
  for (int i = 0; i < 5; ++i) {
    place(boxes_[kLeftColumn[i]], left + layout.S(10), 110 + 30 * i, width / 2);
    // On a client 240 wide with S leaving values unchanged, the left box spans 10 to 130 and the
    // right one starts at 120 + 15 = 135 and is 105 wide, ending exactly at 240.
    place(boxes_[kRightColumn[i]], width / 2 + layout.S(15), 110 + 30 * i, width / 2 - layout.S(15));
  }
  // Comes after the placing and tells the form the full content height in pixels.
  form_.OnLayout(layout.S(kContentHeight));
}

// Show Decimals and Show Year do not count: with only those two checked the answer is false.
bool CPreferenceView::AnyColumnChecked() const {
  for (int i = kFirstColumnBox; i < kBoxCount; ++i)
    if (boxes_[i] != nullptr && SendMessageW(boxes_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return true;
  return false;
}

// The refusal comes before the first setter, so a rejected set of boxes leaves the settings as
// they were and the view open.
bool CPreferenceView::Save() {
  if (!AnyColumnChecked()) {
    KVUserMessage::Refuse(Window(), kNoColumnTextId, kPreferencesCaptionId);
    return false;
  }
  if (CKVPreferences* settings = CKVModel::GetInstance().GetSettings())
    for (int i = 0; i < kBoxCount; ++i)
      kBoxes[i].set(*settings, boxes_[i] != nullptr && SendMessageW(boxes_[i], BM_GETCHECK, 0, 0) == BST_CHECKED);
  kv::Back(0);
  return true;
}

void CPreferenceView::OnMenuCommand(UINT id) {
  if (id == kPreferencesOkCommand)
    Save();
  else if (id == kPreferencesCancelCommand)
    kv::Back(0);
}
