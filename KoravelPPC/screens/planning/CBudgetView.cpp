/*
 * Shows the budget list: a row for each payee, category or class with its budget, actual and
 * difference amounts, and totals under the columns. BuildLines configures the report engine from
 * the budget definition, AddColumns measures and fits the columns, and AddTotals places the
 * labels. The amounts are numbered 0 to 2 throughout, and amountColumn_ maps that number to a list
 * column, below zero when hidden. Drawing, tapping, sorting and saving widths all depend on this
 * map. Closing saves the widths before the list is destroyed.
 */
#include "screens/planning/CBudgetView.h"

#include <algorithm>
#include <vector>

#include "model/BudgetDefinitionStore.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/CKVReportList.h"
#include "resources/KoravelIds.h"
#include "screens/KVListRowPainter.h"
#include "screens/KVRegisterView.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/planning/ReportAmountText.h"
#include "screens/planning/ReportListLook.h"
#include "shell/CKVMainController.h"

namespace {

constexpr int kNameInset = 5;
// Budget, actual, difference: the same order is assumed by TotalOf, SortByColumn, OnDrawItem and
// the stored width slots.
constexpr UINT kAmountTitles[CBudgetView::kAmountColumns] = {kBudgetColumnTextId, kActualColumnTextId,
                                                             kDifferenceColumnTextId};

const KVRegisterView<CBudgetView> kRegistration(kBudgetView);

}  // namespace

void CBudgetView::BuildLines() {
  CKVAccountList* dataSet = LoadLook(look_, showDecimal_);
  // Normalised before the early returns, so that the columns have a usable grouping even when
  // there is no data or definition.
  look_.Record().by = BudgetDefinitionStore::ByFromStored(look_.Record().by);
  if (dataSet == nullptr) return;
  const BudgetDefinition* definition = BudgetDefinitionStore::GetBudgetDefinition(CKVModel::GetInstance());
  if (definition == nullptr) return;
  // The rows follow the definition; the columns and hit test follow it too.
  look_.Record().by = definition->type;
  // The engine needs its mode, definition and accounts before Compute, and the lines are built
  // from the computed result. The null account leaves the budget unrestricted to a single account.
  CKVReportList& engine = StartEngine(dataSet);
  engine.SetBudgetMode();
  engine.SetTypeAndPeriod(*definition);
  engine.SetSelectedAccount(nullptr);
  engine.Compute();
  RebuildLines();
}

// The kept widths fitted to the list; each amount column as wide as its
// widest amount, its total and its heading need.
void CBudgetView::AddColumns(int) {
  // Slot 0 belongs to the icon, slot 1 to the name and slots 2 to 4 to the three amounts, whether
  // shown or not. If the read fails, zeros take the place of anything partly filled in.
  std::int32_t stored[kStoredWidths] = {};
  if (const CKVPreferences* settings = CKVModel::GetInstance().GetSettings())
    if (!settings->GetColumnWidths(settings::kBudgetPayeeColumnWidth, stored, kStoredWidths))
      std::fill(std::begin(stored), std::end(stored), 0);
  std::vector<std::int32_t> preferred;
  int column = 0;
  if (HasIconColumn()) {
    KVListColumn icon{0, u"", 0, LVCFMT_IMAGE, 1};
    icon.fit = KVColumnSpec::Image(ReportListLook::IconColumnWidth(Layout()));
    list_.AddColumn(icon);
    // The icon's width is fixed by its fit, but it still needs an entry: preferred must have one
    // value for each list column, in the same order.
    preferred.push_back(0);
    ++column;
  }
  list_.AddColumn(NameColumn(look_.Record().by, lines_, kNameInset));
  preferred.push_back(stored[1]);
  ++column;
  for (int amount = 0; amount < kAmountColumns; ++amount) {
    if (!Shown(amount)) continue;
    KVListColumn heading{kAmountTitles[amount], nullptr, 0, LVCFMT_RIGHT};
    heading.fit.kind = KVColumnKind::kAmount;
    MeasureAmount(amount, heading);
    list_.AddColumn(heading);
    preferred.push_back(stored[2 + amount]);
    // Records where the amount landed. With an icon column and the budget hidden, the name is
    // column 1, the actual amount 2 and the difference 3.
    amountColumn_[amount] = column++;
  }
  list_.FitColumns(preferred);
}

void CBudgetView::MeasureAmount(int amountColumn, KVListColumn& column) const {
  std::vector<std::u16string> texts;
  for (int index = 0; index < lines_.Count(); ++index) {
    const BudgetLine* line = lines_.At(index);
    texts.push_back(amountColumn == 0 ? line->budgetText : amountColumn == 1 ? line->actualText : line->differenceText);
  }
  // The inset counts on both sides of the text, on top of the list's own cell padding; OnDrawItem
  // paints the amounts with the same inset.
  const int padding = 2 * AmountInset() + KVReportList::CellPadding();
  const KVColumnTexts measured = list_.MeasureTexts(texts, padding);
  // The heading and the total line read whole too.
  const int fixed = list_.TextNeed({KVUserMessage::LoadText(kAmountTitles[amountColumn], 99),
                                    ReportAmountText::Format(TotalOf(amountColumn), showDecimal_)},
                                   padding);
  // The larger of the widest amount and the need of heading and total, so a short column under a
  // long heading still gets room for it.
  column.fit.amount = {std::max(measured.widest, fixed), 0, measured.ordinary};
}

std::int64_t CBudgetView::TotalOf(int amountColumn) const {
  // Without an engine, as when BuildLines returned early, the totals read as zero.
  if (!engine_) return 0;
  switch (amountColumn) {
    case 0:
      return engine_->GetScaledBudgetTotal();
    case 1:
      return engine_->GetTotal();
    default:
      return engine_->GetBudgetDifferenceTotal();
  }
}

void CBudgetView::AddTotals(const RECT& list) {
  for (int amount = 0; amount < kAmountColumns; ++amount) {
    if (amountColumn_[amount] < 0) continue;
    // Created empty, because the place depends on the text widths of all the totals shown.
    // MoveTotals can run only after totalWidths_ is filled.
    totals_[amount].Create(Instance(), Window(), RECT{0, 0, 0, 0});
    const std::int64_t total = TotalOf(amount);
    totals_[amount].Show(ReportAmountText::Format(total, showDecimal_), total);
    totalWidths_[amount] = totals_[amount].TextWidth();
  }
  MoveTotals(list);
}

// Each total sits under its column, on the line below the list; one wider
// than its column takes room to its left, so that it shows whole.
void CBudgetView::MoveTotals(const RECT& listRect) {
  if (list_.Window() == nullptr) return;
  RECT list{};
  GetWindowRect(list_.Window(), &list);
  // The labels are positioned in the view's client area, so the list's screen position is
  // converted to it first.
  POINT origin{list.left, list.top};
  ScreenToClient(Window(), &origin);
  const int top = listRect.bottom + 5;
  const int height = Layout().S(15);
  std::vector<int> shown;
  std::vector<int> needs;
  std::vector<RECT> columns;
  int left = origin.x + 1;
  for (int column = 0; column < list_.ColumnCount(); ++column) {
    const int width = list_.ColumnWidth(column);
    for (int amount = 0; amount < kAmountColumns; ++amount) {
      if (amountColumn_[amount] != column) continue;
      shown.push_back(amount);
      needs.push_back(totalWidths_[amount]);
      // One pixel is left free on each side of the column. With the list at 0 and widths of 100
      // and 70, the second column's total spans 101 to 169.
      columns.push_back(RECT{left, top, left + width - 2, top + height});
    }
    left += width;
  }
  const std::vector<RECT> places = KVTotalLabel::PlacesInRow(needs, columns, origin.x + 1);
  // The places come back in the order of needs, which is that of shown, so hidden amounts do not
  // shift the pairing.
  for (std::size_t i = 0; i < shown.size(); ++i) MoveTotal(shown[i], places[i]);
}

// Rows are drawn often; a label moves only when its column did.
void CBudgetView::MoveTotal(int amount, const RECT& place) {
  RECT& placed = placedTotals_[amount];
  if (EqualRect(&placed, &place)) return;
  placed = place;
  totals_[amount].Move(place);
}

void CBudgetView::SaveColumnWidths() {
  CKVPreferences* settings = CKVModel::GetInstance().GetSettings();
  if (settings == nullptr || list_.Window() == nullptr) return;
  std::int32_t stored[kStoredWidths] = {};
  // A hidden column keeps the width read for its slot.
  settings->GetColumnWidths(settings::kBudgetPayeeColumnWidth, stored, kStoredWidths);
  int column = 0;
  // The preferred widths are saved, not the fitted ones, so that fitting to one screen does not
  // replace the user's choice.
  const std::vector<std::int32_t> preferred = list_.PreferredWidths();
  // A missing column gives 0 instead of an access past the end.
  auto width = [&](int at) { return at >= 0 && at < static_cast<int>(preferred.size()) ? preferred[at] : 0; };
  if (HasIconColumn()) stored[0] = width(column++);
  stored[1] = width(column);
  for (int amount = 0; amount < kAmountColumns; ++amount)
    if (amountColumn_[amount] >= 0) stored[2 + amount] = width(amountColumn_[amount]);
  settings->SetColumnWidths(settings::kBudgetPayeeColumnWidth, stored, kStoredWidths);
}

// A tap selects its row and then opens a view by position: up to the right edge of the Budget
// column it edits the budget, further right it opens the details. With the budget hidden, the edge
// is that of the name column.
void CBudgetView::OnTap(int line, POINT at) {
  const BudgetLine* tapped = lines_.At(line);
  if (tapped == nullptr) return;
  Select(line);
  RECT row{};
  row.left = LVIR_BOUNDS;
  if (!SendMessageW(list_.Window(), LVM_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&row)))
    return;
  // A tap outside the row's bounds leaves it selected but opens nothing.
  if (at.y < row.top || at.y >= row.bottom || at.x < row.left || at.x >= row.right) return;
  int budgetEdge = row.left;
  const int lastBudgetColumn = amountColumn_[0] >= 0 ? amountColumn_[0] : (HasIconColumn() ? 1 : 0);
  // Counted from the row's left edge, so the sum follows a scrolled list. Widths of 20, 100 and 60
  // from 0 give 180: a tap at 180 edits the budget, one at 181 opens the details.
  for (int column = 0; column <= lastBudgetColumn; ++column) budgetEdge += list_.ColumnWidth(column);
  if (at.x > budgetEdge) {
    kv::Navigate(kBudgetDetailsEvent, line);
  } else if (tapped->holdsBudget) {
    // The tapped row decides: "<Unassigned>" and nameless rows keep no budget.
    kv::Navigate(kBudgetAmountEvent, line);
  }
}

void CBudgetView::SortByColumn(int column) {
  const int nameColumn = HasIconColumn() ? 1 : 0;
  // The icon column has no sort order, and without an engine there is nothing to sort.
  if (!engine_ || column < nameColumn) return;
  int criterion = CKVReportList::kSortByName;
  if (column > nameColumn) {
    // Searches the map backwards, from list column to amount number, because hidden columns shift
    // the positions. That number then picks the criterion.
    const int* amount = std::find(std::begin(amountColumn_), std::end(amountColumn_), column);
    if (amount == std::end(amountColumn_)) return;
    const int criteria[kAmountColumns] = {CKVReportList::kSortByBudget, CKVReportList::kSortByTotal,
                                          CKVReportList::kSortByDifference};
    criterion = criteria[amount - std::begin(amountColumn_)];
  }
  SortBy(criterion, CKVMainController::GetInstance().GetRunState().budgetSortDescending);
}

void CBudgetView::ChooseRowColour() {
  if (look_.ChooseRowColour(CKVModel::GetInstance().GetSettings())) Redraw();
}

void CBudgetView::OnMenuCommand(UINT id) {
  switch (id) {
    case kBudgetDefineCommand:
      kv::Navigate(kDefineBudgetEvent);
      break;
    case kBudgetFontCommand:
      kv::Navigate(static_cast<NavEvent>(id));
      break;
    case kBudgetPreferenceCommand:
      // The argument 1 is the budget mode of the preferences view, which also serves the reports.
      kv::Navigate(static_cast<NavEvent>(id), 1);
      break;
    case kBudgetRowColorCommand:
      ChooseRowColour();
      break;
    case kBudgetDoneCommand:
      OnBackKey();
      break;
    default:
      break;
  }
}

void CBudgetView::OnBackKey() { kv::Back(); }

LRESULT CBudgetView::OnNotify(const NMHDR& header) {
  if (header.idFrom != static_cast<UINT_PTR>(kListId)) return 0;
  const KVListNotice notice = KVReportList::ReadNotice(Window(), header);
  if (notice.kind == KVListNotice::Kind::kReached)
    Select(notice.row);
  else if (notice.kind == KVListNotice::Kind::kColumnClicked)
    SortByColumn(notice.column);
  else if (notice.kind == KVListNotice::Kind::kTapped)
    OnTap(notice.row, notice.at);
  return 0;
}

bool CBudgetView::OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item) {
  if (controlId != static_cast<UINT>(kListId)) return false;
  const BudgetLine* line = lines_.At(static_cast<int>(item.itemID));
  // An item without a line counts as handled, so nothing is painted for it.
  if (line == nullptr) return true;
  KVListRowPainter painter(item, KVListRowPainter::Alternating(look_.Record().rowColor));
  painter.PaintBackground();
  int column = 0;
  // The column advances only when an icon is drawn, which leaves it at the name column either way.
  if (HasIconColumn()) ReportListLook::DrawIconCentred(item.hDC, line->icon, painter.CellRect(column++));
  RECT name = painter.CellRect(column);
  name.left += kNameInset;
  name.right -= kNameInset;
  painter.PaintText(line->name.c_str(), name, DT_LEFT);
  const std::u16string* texts[kAmountColumns] = {&line->budgetText, &line->actualText, &line->differenceText};
  const std::int64_t amounts[kAmountColumns] = {line->budget, line->actual, line->difference};
  for (int amount = 0; amount < kAmountColumns; ++amount)
    if (amountColumn_[amount] >= 0)
      painter.PaintAmount(amountColumn_[amount], texts[amount]->c_str(), amounts[amount], DT_RIGHT, AmountInset());
  // Changing a column's width redraws the rows, and this keeps the totals under their columns.
  // MoveTotal skips the labels that are already in place.
  MoveTotals(ListRect(ClientRect()));
  return true;
}

HBRUSH CBudgetView::OnStaticColour(HDC dc, HWND control) {
  for (KVTotalLabel& total : totals_)
    if (control != nullptr && control == total.Window()) return total.OnCtlColor(dc);
  return nullptr;
}

void CBudgetView::OnDestroy() {
  // Has to come before DestroyList, as the widths are read from the living list; SaveColumnWidths
  // does nothing once its window is gone.
  SaveColumnWidths();
  DestroyList();
  for (KVTotalLabel& total : totals_) total.Destroy();
  look_.Release();
  lines_.Clear();
}
