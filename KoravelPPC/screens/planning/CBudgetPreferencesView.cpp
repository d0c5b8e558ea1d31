/*
 * One form serves two sets of preferences, the budget columns and the pie chart labels, chosen by
 * the mode given to Create. The mode indexes kModes for the texts and decides which settings
 * record Load reads and Save writes. Create builds the controls, fills them from the record and
 * only then shows the view. Done saves before going back; Cancel just goes back.
 */
#include "screens/planning/CBudgetPreferencesView.h"

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVLabel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVTitleStrip.h"
#include "screens/KVViewCommands.h"

namespace {

// What differs between the two modes on screen. The order of boxIds is the order of the record's
// flags, since Load and Save pair them by index.
struct ModeTexts {
  const char16_t* className;
  UINT titleId;
  UINT groupId;
  UINT boxIds[3];
};

// Indexed by mode, so the report entry (0) has to stay before the budget entry (1).
constexpr ModeTexts kModes[] = {
    {u"Report Preferences", kReportPreferencesTitleId, kPieChartLabelsTextId,
     {kNameLabelTextId, kAmountLabelTextId, kPercentLabelTextId}},
    {u"Budget Preferences", kBudgetPreferencesTitleId, kShowColumnsTextId,
     {kBudgetColumnTextId, kActualColumnTextId, kDifferenceColumnTextId}},
};

const KVRegisterView<CBudgetPreferencesView> kRegistration(kBudgetPreferencesView);

}  // namespace

HWND CBudgetPreferencesView::Create(HINSTANCE instance, LPARAM mode) {
  // Any value other than the report mode means budget, which keeps mode_ a valid index into
  // kModes.
  mode_ = mode == kReportMode ? kReportMode : kBudgetMode;
  if (!OpenWindow(instance, kModes[mode_].className)) return nullptr;
  // A window with only some of its controls is destroyed again, so the caller gets either a
  // complete view or null.
  if (!CreateControls()) {
    Destroy();
    return nullptr;
  }
  Load();
  SetFocus(boxes_[0]);
  form_.Focus().Remember(0);
  return ShowView();
}

bool CBudgetPreferencesView::CreateControls() {
  if (!AddMenuBar()) return false;
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  // High-resolution and square screens use rows of 30 pixels, the others rows of 15.
  const int f = layout.IsHighRes() || layout.IsSquare() ? 2 : 1;
  const int height = 15 * f;
  const int x = client.left + static_cast<int>((client.right - client.left) * 0.1);
  // With a scale of one and 15 pixel rows the label starts at 27 and the boxes at 52, 77 and 102,
  // each a row and a gap of 10 further down.
  int y = client.top + layout.S(5) + layout.S(2) + layout.S(20);
  // The label keeps its visible child style: a style of 0 would hide it.
  // The label and the boxes end at the client edge (position: left, top, width, height).
  label_ = KVLabel::Create(Window(), kModes[mode_].groupId, RECT{x, y, client.right - x, height});
  if (label_ == nullptr) return false;
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  for (int i = 0; i < 3; ++i) {
    y += layout.S(10) + height;
    boxes_[i] = form.Check(0, kModes[mode_].boxIds[i]);
    if (boxes_[i] == nullptr) return false;
    MoveWindow(boxes_[i], x, y, client.right - x, height, TRUE);
  }
  return true;
}

void CBudgetPreferencesView::Load() {
  const CKVPreferences* settings = CKVModel::GetInstance().GetSettings();
  record_ = mode_ == kBudgetMode ? KVSettingsRecords::BudgetSetting(settings)
                                 : KVSettingsRecords::ReportSetting(settings);
  for (int i = 0; i < 3; ++i)
    SendMessageW(boxes_[i], BM_SETCHECK, record_.flags[i] != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CBudgetPreferencesView::Save() {
  // Only the flags are rewritten; whatever else the record holds goes back as Load read it.
  for (int i = 0; i < 3; ++i)
    record_.flags[i] = SendMessageW(boxes_[i], BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  CKVPreferences* settings = CKVModel::GetInstance().GetSettings();
  if (settings == nullptr) return;
  if (mode_ == kBudgetMode)
    settings->SetBudgetSetting(record_);
  else
    settings->SetReportSetting(record_);
}

void CBudgetPreferencesView::OnPaintBody(HDC dc, const PAINTSTRUCT& paint) {
  KVTitleStrip::PaintWithSeparator(Window(), dc, kModes[mode_].titleId, paint.rcPaint, Layout().Pick(20, 32));
}

void CBudgetPreferencesView::OnMenuCommand(UINT id) {
  // Saved first, while the check boxes still exist to be read.
  if (id == kFormDoneCommand) Save();
  if (id == kFormDoneCommand || id == kFormCancelCommand) kv::Back();
}
