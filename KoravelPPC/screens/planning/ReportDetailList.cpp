/*
 * Shows detail lines in an owner-drawn list. Create remembers the lines, makes the window,
 * measures the columns and sets the row count; after that the parent view's measure and draw
 * messages are passed in, and each row is painted straight from the lines. The list holds no texts
 * of its own, so the lines must stay alive and unchanged while it is shown. Column order has to
 * agree in three places: AddColumns, ReportDetailWidths and OnDrawItem.
 */
#include "screens/planning/ReportDetailList.h"

#include "resources/KoravelIds.h"
#include "screens/KVIconStrips.h"
#include "screens/KVListRowPainter.h"
#include "screens/KVUserMessage.h"
#include "screens/planning/ReportDetailWidths.h"
#include "screens/planning/ReportListLook.h"
#include "screens/planning/ReportViewsResources.h"

namespace {

constexpr int kTextInset = 5;
constexpr int kWidthPadding = 10;

}  // namespace

HWND ReportDetailList::Create(HINSTANCE instance, HWND parent, const RECT& position,
                              const ReportDetailLines& lines, bool byPayee, const KVLayout& layout,
                              const FontSetting& font) {
  // Both members are set before AddColumns runs, which reads the lines for its measuring and
  // byPayee_ for the number of icon columns.
  lines_ = &lines;
  byPayee_ = byPayee;
  if (list_.Create(instance, parent, kListId, position, KVReportList::kOwnerDrawnData,
                   KVReportList::kStandardExStyle) == nullptr)
    return nullptr;
  list_.SetHeaderImages(KVIconStrips::HeaderImages());
  // The font is applied before the columns are added, since their widths are measured from texts.
  list_.Font().Apply(list_.Window(), font, layout.DpiX(), true);
  AddColumns(position.right - position.left, layout);
  list_.SetRowCount(lines.Count());
  return list_.Window();
}

// The amount first, as wide as its widest text and its heading; the date
// and the text columns share the rest (ReportDetailWidths).
void ReportDetailList::AddColumns(int, const KVLayout& layout) {
  const int iconWidth = ReportListLook::IconColumnWidth(layout);
  for (int icon = 0; icon < IconColumns(); ++icon) {
    // An icon column has an empty heading text and shows a header image instead, with the column's
    // index as the image index.
    KVListColumn column{0, u"", 0, LVCFMT_IMAGE, icon};
    column.fit = KVColumnSpec::Image(iconWidth);
    list_.AddColumn(column);
  }
  const ReportDetailLines::Longest longest = lines_->LongestTexts();
  KVListColumn date{kDateColumnTitleId, nullptr, 0};
  date.fit.kind = KVColumnKind::kDate;
  // Without lines the longest index is -1, At gives null and the date's need stays at its default;
  // the heading alone then decides the amount's width.
  if (const ReportDetailLine* line = lines_->At(longest.date))
    date.fit.date.widest = list_.TextNeed({line->date}, kWidthPadding);
  KVListColumn amount{kDetailsAmountColumnTitleId, nullptr, 0};
  amount.fit.kind = KVColumnKind::kAmount;
  std::vector<std::u16string> amountTexts = {KVUserMessage::LoadText(kDetailsAmountColumnTitleId, 99)};
  if (const ReportDetailLine* line = lines_->At(longest.amount)) amountTexts.push_back(line->amount);
  const int amountNeed = list_.TextNeed(amountTexts, kWidthPadding);
  amount.fit.amount.widest = amountNeed;
  list_.AddColumn(date);
  list_.AddColumn(TextColumn(kTypeColumnTitleId, lines_->At(longest.number), &ReportDetailLine::number));
  list_.AddColumn(TextColumn(byPayee_ ? kCategoryColumnTitleId : kPayeeColumnTitleId, lines_->At(longest.name),
                             &ReportDetailLine::name));
  list_.AddColumn(amount);
  const int icons = IconColumns();
  const ReportDetailWidths::Needs needs{amountNeed, date.fit.date.widest};
  // The values are captured by copy, so the function stays valid when the list calls it after
  // AddColumns has returned.
  list_.FitColumnsBy([icons, iconWidth, needs](int available) {
    return ReportDetailWidths::Widths(available, icons, iconWidth, needs);
  });
}

// A text column that needs its heading and the longest line's text whole.
KVListColumn ReportDetailList::TextColumn(UINT titleId, const ReportDetailLine* longest,
                                          std::u16string ReportDetailLine::*text) const {
  KVListColumn column{titleId, nullptr, 0};
  std::vector<std::u16string> texts = {KVUserMessage::LoadText(titleId, 99)};
  if (longest != nullptr) texts.push_back(longest->*text);
  column.fit.text.widest = list_.TextNeed(texts, kWidthPadding);
  return column;
}

void ReportDetailList::Move(const RECT& position) { list_.Place(position); }

bool ReportDetailList::OnMeasureItem(MEASUREITEMSTRUCT& measure) {
  if (measure.CtlID != static_cast<UINT>(kListId)) return false;
  // The height is both input and output: the proposed value comes in and the row height worked out
  // from it by the font goes back.
  measure.itemHeight = static_cast<UINT>(list_.Font().RowHeight(static_cast<int>(measure.itemHeight)));
  return true;
}

bool ReportDetailList::OnDrawItem(const DRAWITEMSTRUCT& item) const {
  if (item.CtlID != static_cast<UINT>(kListId) || lines_ == nullptr) return false;
  const ReportDetailLine* line = lines_->At(static_cast<int>(item.itemID));
  // An item without a line, such as the id -1 that Windows sends for an empty list, counts as
  // handled and paints nothing.
  if (line == nullptr) return true;
  KVListRowPainter painter(item, KVListRowPainter::Alternating(rowColour_));
  painter.PaintBackground();
  RECT status = painter.CellRect(0);
  InflateRect(&status, -1, -1);
  KVIconStrips::DrawSmallIcon(line->statusIcon, item.hDC, status);
  int column = 1;
  // The column index moves on only if the category icon is drawn, so the date lands in cell 2 for
  // payee rows and in cell 1 otherwise.
  if (byPayee_) ReportListLook::DrawIconCentred(item.hDC, line->categoryIcon, painter.CellRect(column++));
  painter.PaintCell(column++, line->date.c_str(), DT_LEFT, kTextInset);
  painter.PaintCell(column++, line->number.c_str(), DT_LEFT, kTextInset);
  painter.PaintCell(column++, line->name.c_str(), DT_LEFT, kTextInset);
  RECT amount = painter.CellRect(column);
  amount.left += kTextInset;
  // The raw share goes along with the text, so the painter has the number itself and need not
  // parse it back.
  painter.PaintAmountText(line->amount.c_str(), amount, line->share, DT_RIGHT);
  return true;
}
