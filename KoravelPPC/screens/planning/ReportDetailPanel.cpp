/*
 * Holds the shared part of the details screens, from the model's current report row to the list,
 * total and selection. Build must come before Create, because the list measures and shows the
 * lines that Build made. Afterwards the view forwards its notifications and drawing messages here,
 * and a held line navigates to the editor. The selection is kept as a line index, saved and
 * restored together with the line count.
 */
#include "screens/planning/ReportDetailPanel.h"

#include "model/CKVModel.h"
#include "model/CKVReportItem.h"
#include "platform/kernel.h"
#include "screens/KVReportList.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/planning/ReportAmountText.h"
#include "screens/planning/ReportLineState.h"

namespace {

constexpr std::uint32_t kByPayee = 0;

}  // namespace

void ReportDetailPanel::Build(LPARAM argument, bool byPayee, const CKVPreferences* settings) {
  CKVModel& model = CKVModel::GetInstance();
  // The old state is dropped before the early return below, so a screen without a row shows no
  // lines, no name and no selection.
  lines_.Clear();
  rowName_.clear();
  selected_ = -1;
  showDecimal_ = KVSettingsRecords::ShowDecimal(settings);
  byPayee_ = byPayee;
  CKVReportItem* row = model.GetCurrentReport();
  if (argument == -1 || row == nullptr) return;
  // The row knows what it was computed by.
  byPayee_ = row->GetType() == kByPayee;
  // The row's total is recomputed before its shares are collected for the lines.
  row->RecomputeTotal();
  rowName_ = platform::Ansi1252ToUtf16(GetReportRowDisplayName(*row));
  ReportDetailLines::Options options;
  options.byPayee = byPayee_;
  options.showDecimal = showDecimal_;
  options.showYear = KVSettingsRecords::ShowYear(settings);
  lines_.Build(*row, model.GetAccountList(), options);
}

bool ReportDetailPanel::Create(HINSTANCE instance, HWND view, const RECT& list, const RECT& total,
                               const KVLayout& layout, const FontSetting& font, COLORREF rowColour) {
  // The list keeps a pointer to lines_, so this panel must outlive the list window. If the list
  // fails, no total label is made either.
  if (list_.Create(instance, view, list, lines_, byPayee_, layout, font) == nullptr) return false;
  list_.SetRowColour(rowColour);
  totalLabel_.Create(instance, view, total);
  totalLabel_.Show(ReportAmountText::TotalLine(lines_.Total(), showDecimal_), lines_.Total());
  return true;
}

void ReportDetailPanel::Move(const RECT& list, const RECT& total) {
  list_.Move(list);
  totalLabel_.Move(total);
}

void ReportDetailPanel::SetRowColour(COLORREF colour) {
  list_.SetRowColour(colour);
  // Rows are painted with the colour stored in the list, so those on screen need a repaint to show
  // the new one.
  InvalidateRect(list_.Window(), nullptr, TRUE);
  SetFocus(list_.Window());
}

void ReportDetailPanel::Destroy() {
  // The list goes before the lines are cleared, so it cannot be asked to draw rows that are
  // already gone.
  list_.Destroy();
  totalLabel_.Destroy();
  lines_.Clear();
}

std::u16string ReportDetailPanel::Title(UINT titleId) const {
  std::u16string text = KVUserMessage::LoadText(titleId, 99);
  if (!rowName_.empty()) text += u":" + rowName_;
  return text;
}

void ReportDetailPanel::Select(int line) {
  // An index outside the lines leaves the earlier selection as it is, for instance after a tap
  // below the last row.
  if (line >= 0 && line < lines_.Count()) selected_ = line;
}

LRESULT ReportDetailPanel::OnNotify(HWND view, const NMHDR& header) {
  if (header.idFrom != static_cast<UINT_PTR>(ReportDetailList::kListId)) return 0;
  const KVListNotice notice = KVReportList::ReadNotice(view, header);
  switch (notice.kind) {
    case KVListNotice::Kind::kActivated:
    case KVListNotice::Kind::kReached:
    case KVListNotice::Kind::kTapped:
      Select(notice.row);
      return 0;
    case KVListNotice::Kind::kHeld:
      Select(notice.row);
      // The editor gets the transaction's position among the row's collected transactions, which
      // need not equal the list index. A hold away from any line finds none and opens nothing.
      if (const ReportDetailLine* chosen = lines_.At(notice.row)) kv::Navigate(kEditTransactionEvent, chosen->position);
      return 0;
    default:
      return 0;
  }
}

bool ReportDetailPanel::OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& measure) {
  return controlId == static_cast<UINT>(ReportDetailList::kListId) && list_.OnMeasureItem(measure);
}

bool ReportDetailPanel::OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item) {
  return controlId == static_cast<UINT>(ReportDetailList::kListId) && list_.OnDrawItem(item);
}

HBRUSH ReportDetailPanel::OnStaticColour(HDC dc, HWND control) {
  // Null tells the caller that the control is not the total label. The null check matters before
  // the label exists, when its window could also be null.
  return control != nullptr && control == totalLabel_.Window() ? totalLabel_.OnCtlColor(dc) : nullptr;
}

void ReportDetailPanel::SaveState(ViewId id, void* block) const {
  ReportLineState::Save(id, block, selected_, lines_.Count());
}

void ReportDetailPanel::RestoreState(ViewId id, const void* block) {
  const int line = ReportLineState::Restore(id, block, lines_.Count(), list_.List());
  // A negative result means there is no line to restore, and the selection stays unchanged.
  if (line >= 0) Select(line);
}
