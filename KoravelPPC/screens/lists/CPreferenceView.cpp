#include "screens/lists/CPreferenceView.h"

#include <vector>

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "screens/KVRegisterView.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "shell/CKVUIHelper.h"

namespace {

constexpr int kRowHeight = 25;
constexpr int kContentHeight = 255;

struct BoxSetting {
  UINT textId;
  bool (CKVPreferences::*get)() const;
  bool (CKVPreferences::*set)(bool);
};

constexpr BoxSetting kBoxes[CPreferenceView::kBoxCount] = {
    {kShowDecimalsTextId, &CKVPreferences::GetShowDecimal, &CKVPreferences::SetShowDecimal},
    {kShowYearTextId, &CKVPreferences::GetShowYear, &CKVPreferences::SetShowYear},
    {kFirstColumnBoxTextId, &CKVPreferences::GetClearColumn, &CKVPreferences::SetClearColumn},
    {kFirstColumnBoxTextId + 1, &CKVPreferences::GetIconColumn, &CKVPreferences::SetIconColumn},
    {kFirstColumnBoxTextId + 2, &CKVPreferences::GetDateColumn, &CKVPreferences::SetDateColumn},
    {kFirstColumnBoxTextId + 3, &CKVPreferences::GetAccTypeColumn, &CKVPreferences::SetAccTypeColumn},
    {kFirstColumnBoxTextId + 4, &CKVPreferences::GetPayeeColumn, &CKVPreferences::SetPayeeColumn},
    {kFirstColumnBoxTextId + 5, &CKVPreferences::GetCategoryColumn, &CKVPreferences::SetCategoryColumn},
    {kFirstColumnBoxTextId + 6, &CKVPreferences::GetClassColumn, &CKVPreferences::SetClassColumn},
    {kFirstColumnBoxTextId + 7, &CKVPreferences::GetAmountColumn, &CKVPreferences::SetAmountColumn},
    {kFirstColumnBoxTextId + 8, &CKVPreferences::GetBalanceColumn, &CKVPreferences::SetBalanceColumn},
    {kMemoBoxTextId, &CKVPreferences::GetMemoColumn, &CKVPreferences::SetMemoColumn},
};

// Columns in two rows of five: Cleared, Date, Payee, Class, Amount on the
// left, Icon, Type, Category, Memo, Balance on the right (indexes of kBoxes).
constexpr int kLeftColumn[5] = {2, 4, 6, 8, 9};
constexpr int kRightColumn[5] = {3, 5, 7, 11, 10};

const KVRegisterView<CPreferenceView> kRegistration(kRegisterPreferencesView);

}  // namespace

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
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  const UINT labelIds[2] = {kRegisterPreferencesLabelId, kShowFieldsLabelId};
  for (int i = 0; i < 2; ++i) {
    labels_[i] = helper.CreateLabel(labelIds[i], RECT{}, Window(), nullptr);
    if (labels_[i] != nullptr) Own(CKVUIHelper::SetSerifFont(labels_[i]));
  }
  for (int i = 0; i < kBoxCount; ++i) {
    std::u16string text = KVUserMessage::LoadText(kBoxes[i].textId, 31);
    boxes_[i] = CreateWindowExW(0, u"BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                                0, 0, 0, 0, Window(), nullptr, Instance(), nullptr);
  }
  // Down from Amount goes on to Icon: the right column follows the left one.
  std::vector<HWND> order{boxes_[0], boxes_[1]};
  for (int index : kLeftColumn) order.push_back(boxes_[index]);
  for (int index : kRightColumn) order.push_back(boxes_[index]);
  form_.Focus().SetControls(order);
}

void CPreferenceView::Load(const CKVPreferences& settings) {
  for (int i = 0; i < kBoxCount; ++i)
    if (boxes_[i] != nullptr)
      SendMessageW(boxes_[i], BM_SETCHECK, (settings.*kBoxes[i].get)() ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Rows of 25 units from the top, scaled for the screen.
void CPreferenceView::LayOut() {
  const KVLayout& layout = Layout();
  RECT client = ClientRect();
  const int left = client.left;
  const int width = client.right - client.left;
  const int row = layout.S(kRowHeight);
  auto place = [&](HWND control, int x, int y, int w) {
    if (control != nullptr) MoveWindow(control, x, layout.S(y), w, row, TRUE);
  };
  place(labels_[0], left, 0, width);
  place(boxes_[0], left + layout.S(10), 25, width - layout.S(10));
  place(boxes_[1], left + layout.S(10), 55, width - layout.S(10));
  place(labels_[1], left, 85, width);
  for (int i = 0; i < 5; ++i) {
    place(boxes_[kLeftColumn[i]], left + layout.S(10), 110 + 30 * i, width / 2);
    place(boxes_[kRightColumn[i]], width / 2 + layout.S(15), 110 + 30 * i, width / 2 - layout.S(15));
  }
  form_.OnLayout(layout.S(kContentHeight));
}

bool CPreferenceView::AnyColumnChecked() const {
  for (int i = kFirstColumnBox; i < kBoxCount; ++i)
    if (boxes_[i] != nullptr && SendMessageW(boxes_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return true;
  return false;
}

bool CPreferenceView::Save() {
  if (!AnyColumnChecked()) {
    KVUserMessage::Refuse(Window(), kNoColumnTextId, kPreferencesCaptionId);
    return false;
  }
  if (CKVPreferences* settings = CKVModel::GetInstance().GetSettings())
    for (int i = 0; i < kBoxCount; ++i)
      (settings->*kBoxes[i].set)(boxes_[i] != nullptr && SendMessageW(boxes_[i], BM_GETCHECK, 0, 0) == BST_CHECKED);
  kv::Back(0);
  return true;
}

void CPreferenceView::OnMenuCommand(UINT id) {
  if (id == kPreferencesOkCommand)
    Save();
  else if (id == kPreferencesCancelCommand)
    kv::Back(0);
}
