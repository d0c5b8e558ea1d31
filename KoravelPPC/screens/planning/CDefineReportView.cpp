/*
 * Lets the user define a report by account, grouping, period and dates. Create copies the held
 * definition into definition_, and Fill shows that copy; the held one changes only when Done calls
 * Save. The period and the date pickers follow each other: choosing a preset sets the pickers
 * through ApplyPreset, and changing a date turns the period to custom in OnNotify. The filling_
 * flag keeps changes made by the code itself from setting off either reaction.
 */
#include "screens/planning/CDefineReportView.h"

#include <algorithm>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/DateUtils.h"
#include "model/ReportDefinitionStore.h"
#include "model/ReportPeriod.h"
#include "platform/kernel.h"
#include "screens/KVComboBox.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVRegisterView.h"
#include "screens/KVViewCommands.h"

namespace {

// In the order of the first five Control enumerators, because Place puts labels_[row] beside
// controls_[row].
constexpr UINT kLabelIds[] = {kDefineAccountLabelId, kDefineByLabelId, kDefinePeriodLabelId, kDefineStartLabelId,
                              kDefineEndLabelId};
// The position is the stored type: 0 payee, 1 category, 2 class.
constexpr UINT kByTextIds[] = {kByPayeeTextId, kByCategoryTextId, kByClassTextId};
constexpr int kPresetCount = 9;
constexpr int kFirstControlId = 1100;

const KVRegisterView<CDefineReportView> kRegistration(kDefineReportView);

SYSTEMTIME PickerDate(HWND picker) {
  SYSTEMTIME date{};
  SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
  return date;
}

}  // namespace

HWND CDefineReportView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  AddMenuBar();
  // Works on a copy; with no held definition the value-initialised one stays, and Fill decides
  // whether it counts as undefined.
  if (const ReportDefinition* held = ReportDefinitionStore::GetReportDefinition(CKVModel::GetInstance()))
    definition_ = *held;
  if (CreateControls()) {
    Fill();
    SetFocus(controls_[kAccount]);
    form_.Focus().Remember(kAccount);
  }
  return ShowView();
}

bool CDefineReportView::CreateControls() {
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  // Labels come first, so a label that fails leaves every control handle null, and Done then skips
  // Save.
  for (int i = 0; i < 5; ++i)
    if ((labels_[i] = form.BoldLabel(kLabelIds[i], SS_RIGHT)) == nullptr) return false;
  controls_[kAccount] = form.Combo(kFirstControlId + kAccount, CBS_DROPDOWNLIST | WS_VSCROLL);
  controls_[kBy] = form.Combo(kFirstControlId + kBy, CBS_DROPDOWNLIST | WS_VSCROLL);
  controls_[kPeriod] = form.Combo(kFirstControlId + kPeriod, CBS_DROPDOWNLIST | WS_VSCROLL);
  controls_[kStart] = form.DatePicker(kFirstControlId + kStart, DTS_SHORTDATECENTURYFORMAT);
  controls_[kEnd] = form.DatePicker(kFirstControlId + kEnd, DTS_SHORTDATECENTURYFORMAT);
  controls_[kShowEmpty] = form.Check(kFirstControlId + kShowEmpty, kShowEmptyItemsTextId);
  for (HWND control : controls_)
    if (control == nullptr) return false;
  Place(ClientRect());
  return true;
}

// The grid takes the view's whole width, as when it is first laid out
// before a scroll bar shows: beside the bar "Start Date:" would wrap on a
// square screen.
void CDefineReportView::Place(const RECT& client) {
  const KVLayout& layout = Layout();
  RECT frame{};
  GetWindowRect(Window(), &frame);
  // The window's own width wins when a scroll bar has narrowed the client area.
  const int width = std::max(client.right - client.left, frame.right - frame.left);
  const int rowHeight = layout.S(20);
  const int labelWidth = static_cast<int>(width * 0.3);
  const int inputX = static_cast<int>(width * 0.35);
  const int inputWidth = static_cast<int>(width * 0.5);
  const int labelHeight = layout.Pick(layout.S(15), 30);
  int y = client.top + 2 * layout.S(5) + rowHeight;
  // After the loop y is already the check box's row. Unscaled, with the client top at 0, the rows
  // start at 30, 60, 90, 120 and 150, the check box at 180, and the form is 200 high.
  for (int row = 0; row < 5; ++row, y += layout.S(10) + rowHeight) {
    MoveWindow(labels_[row], 0, y + layout.S(2), labelWidth, labelHeight, TRUE);
    // A drop-down list gets room below its field.
    const int height = row < 3 ? rowHeight + layout.S(80) : rowHeight;
    MoveWindow(controls_[row], inputX, y, inputWidth, height, TRUE);
  }
  const int checkX = static_cast<int>(width * 0.1);
  // Unlike the rows above, the check box ends at the client's real right edge, so its width is
  // taken from the client and not from the widened grid.
  MoveWindow(controls_[kShowEmpty], checkX, y, client.right - client.left - checkX, rowHeight, TRUE);
  form_.OnLayout(y + rowHeight - client.top);
}

void CDefineReportView::FillAccounts() {
  HWND combo = controls_[kAccount];
  KVComboBox::AddText(combo, kAllAccountsTextId);
  // Without an account list, "all accounts" stays the only row.
  if (const CKVAccountList* data = CKVModel::GetInstance().GetAccountList())
    for (int i = 0; data->GetAccount(i) != nullptr; ++i)
      KVComboBox::AddText(combo, platform::Ansi1252ToUtf16(data->GetAccount(i)->GetName()));
  const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  // Row 0 stands for all accounts, stored as -1, so account 2 is row 3. An index past the present
  // accounts falls back to row 0.
  const int selection = definition_.accountIndex + 1;
  SendMessageW(combo, CB_SETCURSEL, selection >= 0 && selection < count ? selection : 0, 0);
}

void CDefineReportView::Fill() {
  // Held until all controls are set, so that no notification raised on the way is taken for the
  // user's change.
  filling_ = true;
  FillAccounts();
  for (UINT id : kByTextIds) KVComboBox::AddText(controls_[kBy], id);
  // A type outside the three choices shows the first one.
  SendMessageW(controls_[kBy], CB_SETCURSEL, definition_.type < 3 ? definition_.type : 0, 0);
  KVComboBox::AddTexts(controls_[kPeriod], kFirstPresetTextId, kPresetCount);
  if (ReportDefinitionStore::IsUndefined(definition_)) {
    // Nothing was defined yet: today, as a custom range.
    definition_.datePreset = kPresetCustom;
    definition_.start = GetToday(kDayBoundaryStart);
    definition_.end = GetToday(kDayBoundaryEnd);
  }
  // A preset beyond the nine entries selects the last row, 8.
  SendMessageW(controls_[kPeriod], CB_SETCURSEL, definition_.datePreset < kPresetCount ? definition_.datePreset : 8, 0);
  SetPickers(definition_.start, definition_.end);
  SendMessageW(controls_[kShowEmpty], BM_SETCHECK, definition_.showEmpty ? BST_CHECKED : BST_UNCHECKED, 0);
  filling_ = false;
}

void CDefineReportView::SetPickers(PalmDateTime start, PalmDateTime end) {
  // Fill calls this with the flag already set and ApplyPreset with it clear. Restoring the earlier
  // value, instead of clearing it, keeps Fill guarded until its own end.
  const bool wasFilling = filling_;
  filling_ = true;
  SYSTEMTIME date{};
  PalmDateTimeToSystemTime(start, date);
  SendMessageW(controls_[kStart], DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
  PalmDateTimeToSystemTime(end, date);
  SendMessageW(controls_[kEnd], DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
  filling_ = wasFilling;
}

void CDefineReportView::ApplyPreset() {
  const int preset = KVComboBox::Selection(controls_[kPeriod]);
  // Custom has no range of its own, so the dates in the pickers stay as they are.
  if (preset < 0 || preset == kPresetCustom) return;
  PalmDateTime start = 0;
  PalmDateTime end = 0;
  GetReportDateRange(preset, start, end);
  SetPickers(start, end);
}

void CDefineReportView::Save() {
  // Starts from the view's copy, so fields the form does not show, such as signFilter, pass
  // through unchanged.
  ReportDefinition chosen = definition_;
  // Undoes the shift made in FillAccounts: row 0 becomes -1, row 3 account 2.
  chosen.accountIndex = KVComboBox::Selection(controls_[kAccount]) - 1;
  chosen.type = static_cast<std::uint8_t>(KVComboBox::Selection(controls_[kBy]));
  chosen.datePreset = static_cast<std::uint8_t>(KVComboBox::Selection(controls_[kPeriod]));
  chosen.showEmpty = SendMessageW(controls_[kShowEmpty], BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  // Whole days: the pickers' time of day would leave out that day's earlier transactions.
  ReportDefinitionStore::SetDays(chosen, PickerDate(controls_[kStart]), PickerDate(controls_[kEnd]));
  ReportDefinitionStore::SaveReportDefinition(CKVModel::GetInstance(), chosen);
}

void CDefineReportView::OnLayout(const RECT& client, bool) { Place(client); }

void CDefineReportView::OnMenuCommand(UINT id) {
  // Without an account combo there is nothing to read, so Done then only goes back.
  if (id == kFormDoneCommand && controls_[kAccount] != nullptr) Save();
  if (id == kFormDoneCommand || id == kFormCancelCommand) kv::Back();
}

void CDefineReportView::OnControlCommand(HWND control, UINT, UINT code) {
  // CBN_SELENDOK reports a choice the user made; ApplyPreset then replaces both dates.
  if (control == controls_[kPeriod] && code == CBN_SELENDOK && !filling_) ApplyPreset();
}

LRESULT CDefineReportView::OnNotify(const NMHDR& header) {
  const bool picker = header.hwndFrom == controls_[kStart] || header.hwndFrom == controls_[kEnd];
  // CB_SETCURSEL sends no selection notification to the parent, so ApplyPreset does not run and
  // the date just edited is kept.
  if (picker && header.code == DTN_DATETIMECHANGE && !filling_)
    SendMessageW(controls_[kPeriod], CB_SETCURSEL, kPresetCustom, 0);
  return 0;
}
