/*
 * Computes the current report and shows it as a list its own code paints, with a total label
 * below. BuildLines fills lines_ and total_, which the columns, the label, the painting and the
 * way to the details then read. by_ decides whether an icon column comes first, which shifts the
 * column numbers in sorting, painting and width storage alike. Column widths are read from the
 * settings when the columns are added and written back when the view is destroyed.
 */
#include "screens/planning/CReportView.h"

#include <algorithm>

#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/CKVReportList.h"
#include "model/ReportDefinitionStore.h"
#include "resources/KoravelIds.h"
#include "screens/KVListRowPainter.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/planning/ReportAmountText.h"
#include "screens/planning/ReportSwap.h"
#include "screens/KVRegisterView.h"
#include "screens/planning/ReportViewsResources.h"
#include "shell/CKVMainController.h"

namespace {

// Given to NameColumn when the column is set up and taken off both sides of the cell when a name
// is painted, so the two have to stay in step.
constexpr int kNameInset = 5;
constexpr int kWidthPadding = 10;

const KVRegisterView<CReportView> kRegistration(kReportView);

}  // namespace

// The definition, filter options and account are set before Compute, and the lines and total are
// taken after it. by_ is set even without a data set, because the column layout depends on it.
void CReportView::BuildLines() {
  CKVAccountList* dataSet = LoadLook(look_, showDecimal_);
  by_ = look_.Record().by;
  if (dataSet == nullptr) return;
  CKVReportList& engine = StartEngine(dataSet);
  if (const ReportDefinition* definition = ReportDefinitionStore::GetReportDefinition(CKVModel::GetInstance()))
    engine.SetDefinition(*definition);
  engine.SetFilterOptions(0, 0);
  engine.SetSelectedAccount(dataSet->GetAccount(look_.Record().accountIndex));
  engine.Compute();
  // RebuildLines dereferences engine_, so it may run only once an engine has been started.
  RebuildLines();
  total_ = engine.GetTotal();
}

RECT CReportView::TotalRect(const RECT& list) const {
  const KVLayout& layout = Layout();
  // The gap is halved after scaling, so an odd value loses half a pixel: 15 gives 7.
  const int top = list.bottom + layout.S(10) / 2;
  return RECT{list.left, top, list.right, top + layout.S(15)};
}

// Shows the total_ that BuildLines left, so the lines have to be built first.
void CReportView::AddTotals(const RECT& list) {
  totalLabel_.Create(Instance(), Window(), TotalRect(list));
  totalLabel_.Show(ReportAmountText::TotalLine(total_, showDecimal_), total_);
}

// The kept name and amount widths fitted to the list, the amounts given the
// width their texts need in the list's font.
void CReportView::AddColumns(int) {
  // Zero means no kept width. A failed read puts all three slots back to 0, whatever the call left
  // in them.
  std::int32_t stored[kStoredWidths] = {};
  if (const CKVPreferences* settings = CKVModel::GetInstance().GetSettings())
    if (!settings->GetColumnWidths(settings::kReportsPayeeColumnWidth, stored, kStoredWidths))
      std::fill(std::begin(stored), std::end(stored), 0);
  // Holds one entry for each column added, in the same order, since FitColumns matches them by
  // position. The icon's entry is 0, so its stored slot is not used.
  std::vector<std::int32_t> preferred;
  if (HasIconColumn()) {
    KVListColumn icon{0, u"", 0, LVCFMT_IMAGE, 1};
    icon.fit = KVColumnSpec::Image(ReportListLook::IconColumnWidth(Layout()));
    list_.AddColumn(icon);
    preferred.push_back(0);
  }
  list_.AddColumn(NameColumn(by_, lines_, kNameInset));
  preferred.push_back(stored[1]);
  KVListColumn amount{kAmountColumnTitleId, nullptr, 0, LVCFMT_LEFT};
  amount.fit.kind = KVColumnKind::kAmount;
  // The heading is measured along with the longest amount, so short amounts cannot make the column
  // narrower than its title. Without a longest line the heading alone decides.
  std::vector<std::u16string> amounts = {KVUserMessage::LoadText(kAmountColumnTitleId, 99)};
  if (const ReportTableLine* widest = lines_.At(lines_.LongestAmount())) amounts.push_back(widest->amount);
  amount.fit.amount.widest = list_.TextNeed(amounts, kWidthPadding);
  if (const ReportTableLine* ordinary = lines_.At(lines_.OrdinaryAmount()))
    amount.fit.amount.ordinary = list_.TextNeed({ordinary->amount}, kWidthPadding);
  list_.AddColumn(amount);
  preferred.push_back(stored[2]);
  list_.FitColumns(preferred);
}

// Reads the widths from the live list, so it does nothing once the control is gone.
void CReportView::SaveColumnWidths() {
  CKVPreferences* settings = CKVModel::GetInstance().GetSettings();
  if (settings == nullptr || list_.Window() == nullptr) return;
  std::vector<std::int32_t> widths = list_.PreferredWidths();
  // With name and amount only, {90, 60} is copied from slot 3 - 2 = 1 and stored as {0, 90, 60}.
  // More than three widths would put the start before the array.
  std::int32_t stored[kStoredWidths] = {};
  // Two columns fill the last two slots.
  std::copy(widths.begin(), widths.end(), stored + (kStoredWidths - static_cast<int>(widths.size())));
  settings->SetColumnWidths(settings::kReportsPayeeColumnWidth, stored, kStoredWidths);
}

// Ignores a row outside the lines. The line is selected before the navigation and also travels
// with it as the argument.
void CReportView::OpenDetails(int line) {
  if (line < 0 || line >= lines_.Count()) return;
  Select(line);
  kv::Navigate(kReportDetailsEvent, line);
}

void CReportView::SortByColumn(int column) {
  // With icons the columns 0, 1, 2 become -1, 0, 1: a tap on the icon heading falls out at the
  // next check, while name and amount sort as they do without icons.
  if (HasIconColumn()) --column;
  if (!engine_ || (column != 0 && column != 1)) return;
  SortBy(column == 0 ? CKVReportList::kSortByName : CKVReportList::kSortByTotal,
         CKVMainController::GetInstance().GetRunState().reportSortDescending);
}

void CReportView::ChooseRowColour() {
  if (look_.ChooseRowColour(Window(), CKVModel::GetInstance().GetSettings())) Redraw();
}

void CReportView::OnMenuCommand(UINT id) {
  switch (id) {
    case kReportDefineCommand:
    case kReportPreferencesCommand:
    case kReportFontCommand:
      kv::Navigate(static_cast<NavEvent>(id));
      break;
    case kReportChartsCommand:
      ReportSwap::DropFromTop(kReportChartView);
      // Recorded before the navigation, so the setting already names the chart when its view
      // opens. Missing settings only skip the record.
      if (CKVPreferences* settings = CKVModel::GetInstance().GetSettings()) settings->SetLastReportType(1);
      kv::Navigate(static_cast<NavEvent>(id));
      break;
    case kReportDoneCommand:
      ReportSwap::DropFromTop(kReportChartView);
      kv::Back();
      break;
    case kReportRowColorCommand:
      ChooseRowColour();
      break;
    default:
      break;
  }
}

void CReportView::OnBackKey() { kv::Back(); }

LRESULT CReportView::OnNotify(const NMHDR& header) {
  if (header.idFrom != static_cast<UINT_PTR>(kListId)) return 0;
  const KVListNotice notice = KVReportList::ReadNotice(Window(), header);
  // A held row opens the details just as an activated one does; a row that is merely reached is
  // only selected.
  if (notice.kind == KVListNotice::Kind::kActivated || notice.kind == KVListNotice::Kind::kHeld)
    OpenDetails(notice.row);
  else if (notice.kind == KVListNotice::Kind::kReached)
    Select(notice.row);
  else if (notice.kind == KVListNotice::Kind::kColumnClicked)
    SortByColumn(notice.column);
  return 0;
}

bool CReportView::OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item) {
  if (controlId != static_cast<UINT>(kListId)) return false;
  const ReportTableLine* line = lines_.At(static_cast<int>(item.itemID));
  // True means handled: the row belongs to this list, but there is no line to paint in it.
  if (line == nullptr) return true;
  KVListRowPainter painter(item, KVListRowPainter::Alternating(look_.RowColour()));
  painter.PaintBackground();
  // Counts the cells as they are painted, so the amount lands in cell 2 with an icon column and in
  // cell 1 without.
  int column = 0;
  if (HasIconColumn()) ReportListLook::DrawIconCentred(item.hDC, line->icon, painter.CellRect(column++));
  RECT name = painter.CellRect(column++);
  name.left += kNameInset;
  name.right -= kNameInset;
  painter.PaintText(line->name.c_str(), name, DT_LEFT);
  painter.PaintAmount(column, line->amount.c_str(), line->total);
  return true;
}

HBRUSH CReportView::OnStaticColour(HDC dc, HWND control) {
  return control == totalLabel_.Window() ? totalLabel_.OnCtlColor(dc) : nullptr;
}

// The widths are saved while the list still exists. The look and the lines go last, because
// painting a row reads both.
void CReportView::OnDestroy() {
  SaveColumnWidths();
  DestroyList();
  totalLabel_.Destroy();
  look_.Release();
  lines_.Clear();
}
