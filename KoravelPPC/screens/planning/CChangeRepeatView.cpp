/*
 * Runs the form that edits how a scheduled item repeats. Create borrows the item from the model's
 * current edit, builds the controls and has Fill load them; from then on the controls alone hold
 * the user's choices. Done goes through Store, which checks the date, gathers the controls with
 * Read and writes the item with StoreInto, and the view closes only if that succeeds. Cancel and
 * the back key close without touching the item. ApplyEnabling keeps the two edits in step with
 * their combos.
 */
#include "screens/planning/CChangeRepeatView.h"

#include <algorithm>
#include <string>

#include "model/CKVModel.h"
#include "model/DateUtils.h"
#include "screens/KVAmountEdit.h"
#include "screens/KVComboBox.h"
#include "screens/KVFieldValue.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVRegisterView.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/planning/PeriodicityFields.h"

namespace {

constexpr int kFirstControlId = 1200;
constexpr int kDaysLabel = 4;
constexpr UINT kRowLabelIds[] = {kNextDateLabelId, kFrequencyLabelId, kRepeatLabelId, kEnterLabelId};

const KVRegisterView<CChangeRepeatView> kRegistration(kPeriodicityView);

}  // namespace

// Returns null when the model has no scheduled item in edit or the window cannot be built; once
// OpenWindow has succeeded, a failure must also destroy the half-built window. item_ is only
// borrowed and is fetched anew on each call.
HWND CChangeRepeatView::Create(HINSTANCE instance) {
  item_ = CKVModel::GetInstance().GetEditScheduledItem();
  if (item_ == nullptr || !OpenWindow(instance)) return nullptr;
  if (!AddMenuBar() || !CreateControls()) {
    Destroy();
    return nullptr;
  }
  Fill(PeriodicityFields::Of(*item_));
  SetFocus(controls_[kNextDate]);
  form_.Focus().Remember(kNextDate);
  return ShowView();
}

// Creates the controls in the order of the Control enum. Each value serves as index into
// controls_, as offset from kFirstControlId and as argument of the form's focus calls, so a new
// control has to fit all three.
bool CChangeRepeatView::CreateControls() {
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  for (int i = 0; i < 4; ++i)
    if ((labels_[i] = form.BoldLabel(kRowLabelIds[i], SS_RIGHT)) == nullptr) return false;
  controls_[kNextDate] = form.DatePicker(kFirstControlId + kNextDate, DTS_SHORTDATECENTURYFORMAT);
  controls_[kFrequency] = form.Combo(kFirstControlId + kFrequency, CBS_DROPDOWNLIST | WS_VSCROLL);
  controls_[kRepeat] = form.Combo(kFirstControlId + kRepeat, CBS_DROPDOWNLIST | WS_VSCROLL);
  controls_[kTimes] = form.Edit(kFirstControlId + kTimes, 0, ES_RIGHT | ES_AUTOHSCROLL);
  controls_[kEnter] = form.Combo(kFirstControlId + kEnter, CBS_DROPDOWNLIST | WS_VSCROLL);
  controls_[kDays] = form.Edit(kFirstControlId + kDays, 0, ES_RIGHT | ES_AUTOHSCROLL);
  labels_[kDaysLabel] = form.Label(kDaysInAdvanceLabelId);
  for (HWND control : controls_)
    if (control == nullptr) return false;
  if (labels_[kDaysLabel] == nullptr) return false;
  for (Control count : {kTimes, kDays}) KVAmountEdit::SelectLoneZeroOnFocus(controls_[count]);
  KVComboBox::AddTexts(controls_[kFrequency], kFirstFrequencyNameId, kFrequencyCount);
  // The order of these texts is part of the logic: Fill and Read pass the bare index, and
  // ApplyEnabling compares it with kIndefinitely and kManually and falls back to index 0.
  KVComboBox::AddText(controls_[kRepeat], kIndefinitelyTextId);
  KVComboBox::AddText(controls_[kRepeat], kNumberOfTimesTextId);
  KVComboBox::AddText(controls_[kEnter], kManuallyTextId);
  KVComboBox::AddText(controls_[kEnter], kRemindMeTextId);
  Place(ClientRect());
  return true;
}

// Five rows below the title band: a label in the left third, its field
// beside it; the count edit ends the repeat row, the days edit and its
// label make the fifth. The count edit is widened for the largest count
// where its thirty pixels would cut it.
void CChangeRepeatView::Place(const RECT& client) {
  if (controls_[kDays] == nullptr) return;
  const KVLayout& layout = Layout();
  const int width = client.right - client.left;
  const int labelWidth = (width - 2) / 3;
  const int fieldWidth = (width - 2) / 2;
  const int fieldX = labelWidth + layout.S(10);
  const int rowHeight = layout.S(20);
  const int dropRoom = layout.S(80);
  const int editWidth = layout.S(30);
  // Row k counts from 1. At 96 DPI the tops are 30, 60, 90, 120 and 150 below the client's top:
  // twenty for the title band, ten before each row and twenty for each row above.
  auto rowTop = [&](int k) { return client.top + layout.S(20) + k * layout.S(10) + (k - 1) * rowHeight; };
  for (int k = 1; k <= 4; ++k) MoveWindow(labels_[k - 1], 0, rowTop(k), labelWidth, rowHeight, TRUE);
  MoveWindow(controls_[kNextDate], fieldX, rowTop(1), fieldWidth, rowHeight, TRUE);
  // The height given to a drop-down combo covers the box and its opened list together, hence
  // dropRoom on top of the row's height.
  MoveWindow(controls_[kFrequency], fieldX, rowTop(2), fieldWidth, rowHeight + dropRoom, TRUE);
  MoveWindow(controls_[kRepeat], fieldX, rowTop(3), fieldWidth - layout.S(40), rowHeight + dropRoom, TRUE);
  // In a client 240 wide at 96 DPI labelWidth is 79 and fieldWidth 119, so the repeat combo spans
  // 89 to 168 and the count edit starts at 178. That leaves it at most 62 pixels to grow before
  // the client's right edge.
  const int timesX = labelWidth + fieldWidth - layout.S(20);
  // Placed at its ordinary width first, because EditNeed works out the frame from the edit's
  // present rectangles; an edit with no size would show no frame to measure.
  MoveWindow(controls_[kTimes], timesX, rowTop(3), editWidth, rowHeight, TRUE);
  const int timesNeed = std::min(EditNeed(controls_[kTimes], PeriodicityFields::kMaxTimes),
                                 static_cast<int>(client.right) - timesX);
  if (timesNeed > editWidth) MoveWindow(controls_[kTimes], timesX, rowTop(3), timesNeed, rowHeight, TRUE);
  MoveWindow(controls_[kEnter], fieldX, rowTop(4), fieldWidth, rowHeight + dropRoom, TRUE);
  MoveWindow(controls_[kDays], fieldX, rowTop(5), editWidth, rowHeight, TRUE);
  MoveWindow(labels_[kDaysLabel], labelWidth + layout.S(50), rowTop(5), fieldWidth - layout.S(10), rowHeight, TRUE);
  form_.OnLayout(rowTop(5) + rowHeight - client.top);
}

// The width that shows `largest` whole in the edit: its text, the edit's
// frame and a pixel of margin each side.
int CChangeRepeatView::EditNeed(HWND edit, int largest) {
  RECT window{}, inside{};
  GetWindowRect(edit, &window);
  GetClientRect(edit, &inside);
  const int frame = (window.right - window.left) - (inside.right - inside.left);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
  return KVTextExtent::Width(edit, font, kv::Wide(std::to_string(largest).c_str())) + frame + 2;
}

void CChangeRepeatView::Fill(const PeriodicityFields& fields) {
  SYSTEMTIME date{};
  PalmDateTimeToSystemTime(fields.nextDate, date);
  SendMessageW(controls_[kNextDate], DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
  SendMessageW(controls_[kFrequency], CB_SETCURSEL, static_cast<WPARAM>(fields.frequency), 0);
  SendMessageW(controls_[kRepeat], CB_SETCURSEL, static_cast<WPARAM>(fields.repeat), 0);
  SetWindowTextW(controls_[kTimes], fields.times.c_str());
  SendMessageW(controls_[kEnter], CB_SETCURSEL, static_cast<WPARAM>(fields.enter), 0);
  SetWindowTextW(controls_[kDays], fields.days.c_str());
  // Setting a combo by message sends no CBN_SELCHANGE, so OnControlCommand does not hear of the
  // selections made above and the enabling has to be brought up to date here.
  ApplyEnabling();
}

// Each edit is usable only while its choice asks for a number; a disabled
// edit keeps its text.
void CChangeRepeatView::ApplyEnabling() {
  // A combo given an index its list lacks has no selection, -1. It falls back to its first entry
  // before the comparisons below, which would otherwise take -1 for a choice that needs a number
  // and enable the edit.
  for (Control combo : {kEnter, kRepeat})
    if (KVComboBox::Selection(controls_[combo]) < 0) SendMessageW(controls_[combo], CB_SETCURSEL, 0, 0);
  EnableWindow(controls_[kDays], KVComboBox::Selection(controls_[kEnter]) != PeriodicityFields::kManually);
  EnableWindow(controls_[kTimes], KVComboBox::Selection(controls_[kRepeat]) != PeriodicityFields::kIndefinitely);
}

PeriodicityFields CChangeRepeatView::Read() const {
  PeriodicityFields fields;
  SYSTEMTIME date{};
  SendMessageW(controls_[kNextDate], DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
  fields.nextDate = SystemTimeToPalmDateTime(date);
  fields.frequency = KVComboBox::Selection(controls_[kFrequency]);
  fields.repeat = KVComboBox::Selection(controls_[kRepeat]);
  fields.times = kv::WindowText(controls_[kTimes], 99);
  fields.enter = KVComboBox::Selection(controls_[kEnter]);
  fields.days = kv::WindowText(controls_[kDays], 99);
  return fields;
}

// A count or a number of days that the item cannot hold is refused, and
// its field gets the focus to be put right.
bool CChangeRepeatView::Store() {
  std::uint32_t next = 0;
  // The date is judged first, so a refusal here leaves the item untouched. The value stored is the
  // one Read takes from the same picker.
  if (!KVFieldValue::ReadPickerDate(controls_[kNextDate], next)) return false;
  const PeriodicityFields fields = Read();
  switch (fields.StoreInto(*item_)) {
    case PeriodicityFields::Refusal::kNone:
      return true;
    case PeriodicityFields::Refusal::kTimes:
      KVUserMessage::Refuse(Window(), kTimesRefusedTextId);
      form_.Focus().FocusAt(kTimes);
      return false;
    case PeriodicityFields::Refusal::kDays:
      KVUserMessage::Refuse(Window(), kDaysRefusedTextId);
      form_.Focus().FocusAt(kDays);
      return false;
  }
  return false;
}

void CChangeRepeatView::OnMenuCommand(UINT id) {
  if (id == kAddEditDoneCommand && !Store()) return;
  if (id == kAddEditDoneCommand || id == kAddEditCancelCommand) kv::Back(0);
}

void CChangeRepeatView::OnControlCommand(HWND control, UINT, UINT code) {
  if (code != CBN_SELCHANGE && code != CBN_SELENDOK) return;
  if (control == controls_[kFrequency] || control == controls_[kRepeat] || control == controls_[kEnter])
    ApplyEnabling();
}
