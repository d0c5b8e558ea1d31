/*
 * Shows the budget choices in a form and writes them back on Done. Create opens the window, adds
 * the menu bar, builds and places the controls, and only then fills them from the stored setting.
 * From there the controls themselves hold the user's choice: nothing is copied into members, so
 * Cancel just leaves. Done reads the controls once and hands the result to BudgetDefinitionStore
 * before going back.
 */
#include "screens/planning/CDefineBudgetView.h"

#include "model/BudgetDefinitionStore.h"
#include "model/CKVModel.h"
#include "model/ReportPeriod.h"
#include "screens/KVComboBox.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVRegisterView.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVViewCommands.h"

namespace {

// A control's id is this base plus its enumerator: kBy is 1200, kShowEmpty 1202.
constexpr int kFirstControlId = 1200;

const KVRegisterView<CDefineBudgetView> kRegistration(kDefineBudgetView);

// A combo without a selection reads as its first choice.
std::uint8_t ChosenIndex(HWND combo) {
  // A selection of -1 cast straight to a byte would turn into 255, so negatives become 0 first.
  const int selection = KVComboBox::Selection(combo);
  return static_cast<std::uint8_t>(selection > 0 ? selection : 0);
}

}  // namespace

// Budgets cover all accounts: no account has to be chosen first.
HWND CDefineBudgetView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  // If the menu bar or a control fails, the window is destroyed and the caller gets null, not a
  // half-built form.
  if (!AddMenuBar() || !CreateControls()) {
    Destroy();
    return nullptr;
  }
  Fill();
  SetFocus(controls_[kBy]);
  form_.Focus().Remember(kBy);
  return ShowView();
}

bool CDefineBudgetView::CreateControls() {
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  labels_[0] = form.Label(kBudgetByLabelId, SS_RIGHT);
  labels_[1] = form.Label(kBudgetFromLabelId, SS_RIGHT);
  controls_[kBy] = form.Combo(kFirstControlId + kBy, CBS_DROPDOWNLIST | WS_VSCROLL);
  controls_[kPeriod] = form.Combo(kFirstControlId + kPeriod, CBS_DROPDOWNLIST | WS_VSCROLL);
  controls_[kShowEmpty] = form.Check(kFirstControlId + kShowEmpty, kBudgetShowEmptyTextId);
  // Every handle is checked before Place moves any of them.
  for (HWND control : controls_)
    if (control == nullptr) return false;
  for (HWND label : labels_)
    if (label == nullptr) return false;
  Place(ClientRect());
  return true;
}

// Labels and combos keep in step because both rows advance by the same scaled parts, 10 + 15 and 5
// + 20. Unscaled, with the client at the origin, the rows start at 27 and 52, the check box at 77,
// and the form is 92 high. At a width of 240 a label runs from 24 to 84, where the input begins.
void CDefineBudgetView::Place(const RECT& client) {
  const KVLayout& layout = Layout();
  const int width = client.right - client.left;
  const int labelX = client.left + static_cast<int>(width * 0.1);
  const int labelWidth = static_cast<int>(client.right * 0.25);
  const int inputX = static_cast<int>(client.right * 0.35);
  const int inputWidth = static_cast<int>(client.right * 0.5);
  const int lineHeight = layout.S(15);
  const int step = layout.S(10) + lineHeight;
  const int labelTop = client.top + layout.S(5) + layout.S(2) + layout.S(20);
  const int comboTop = client.top + layout.S(27);
  // A drop-down list opens as tall as its control.
  const int comboHeight = layout.S(20) + layout.S(80);
  for (int row = 0; row < 2; ++row) {
    MoveWindow(labels_[row], labelX, labelTop + row * step, labelWidth, lineHeight, TRUE);
    MoveWindow(controls_[row], inputX, comboTop + row * (layout.S(5) + layout.S(20)), inputWidth, comboHeight, TRUE);
  }
  const int checkTop = labelTop + 2 * step;
  MoveWindow(controls_[kShowEmpty], labelX, checkTop, client.right - labelX, lineHeight, TRUE);
  form_.OnLayout(checkTop + lineHeight - client.top);
}

// The controls show what "Budget Setting" holds; values outside the
// choices show the first one.
void CDefineBudgetView::Fill() {
  const ViewSettingRecord record = KVSettingsRecords::BudgetSetting(KVSettingsRecords::Current());
  KVComboBox::AddTexts(controls_[kBy], kBudgetByPayeeTextId, BudgetDefinitionStore::kByCount);
  // Rows are added in index order, so a combo row is the same number as the stored period index.
  for (int index = 0; index < BudgetDefinitionStore::kPeriodCount; ++index)
    KVComboBox::AddText(controls_[kPeriod], kFirstPresetTextId + BudgetDefinitionStore::PresetFromIndex(index));
  SendMessageW(controls_[kBy], CB_SETCURSEL, BudgetDefinitionStore::ByFromStored(record.by), 0);
  // PresetFromIndex gives a preset number; taking off kPresetLastMonth, the first choice, turns it
  // back into a row. A stored 4 selects row 4, while 6 falls back to row 0.
  SendMessageW(controls_[kPeriod], CB_SETCURSEL, BudgetDefinitionStore::PresetFromIndex(record.period) - kPresetLastMonth,
               0);
  SendMessageW(controls_[kShowEmpty], BM_SETCHECK, record.showEmpty != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CDefineBudgetView::Save() {
  BudgetDefinition chosen{};
  chosen.type = ChosenIndex(controls_[kBy]);
  chosen.datePreset = ChosenIndex(controls_[kPeriod]);  // the stored index
  chosen.showEmpty = SendMessageW(controls_[kShowEmpty], BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  BudgetDefinitionStore::SaveBudgetDefinition(CKVModel::GetInstance(), chosen);
}

void CDefineBudgetView::OnLayout(const RECT& client, bool) { Place(client); }

void CDefineBudgetView::OnMenuCommand(UINT id) {
  // Save must run before Back, since it reads the choice from this view's controls.
  if (id == kFormDoneCommand) Save();
  if (id == kFormDoneCommand || id == kFormCancelCommand) kv::Back();
}

void CDefineBudgetView::OnPen(UINT message, POINT) {
  // A tap on the bare form takes the focus off the control that had it.
  if (message == WM_LBUTTONDOWN) SetFocus(Window());
}
