#include "screens/planning/ReportDetailList.h"

#include <algorithm>

#include "screens/KVListRowPainter.h"
#include "screens/KVTextExtent.h"
#include "screens/planning/ReportListLook.h"
#include "screens/planning/ReportViewsResources.h"
#include "shell/CKVUIHelper.h"

namespace {

constexpr int kTextInset = 5;
constexpr int kWidthPadding = 10;

}  // namespace

HWND ReportDetailList::Create(HINSTANCE instance, HWND parent, const RECT& position,
                              const ReportDetailLines& lines, bool byPayee, const KVLayout& layout,
                              const FontSetting& font) {
  lines_ = &lines;
  byPayee_ = byPayee;
  if (list_.Create(instance, parent, kListId, position, KVReportList::kOwnerDrawnData,
                   KVReportList::kStandardExStyle) == nullptr)
    return nullptr;
  list_.SetHeaderImages(CKVUIHelper::GetInstance().CreateImageList());
  list_.Font().Apply(list_.Window(), font, layout.DpiX(), true);
  AddColumns(position.right - position.left, layout);
  list_.SetRowCount(lines.Count());
  return list_.Window();
}

ReportDetailList::TextWidths ReportDetailList::ShareWidths(int available, int widestAmount, int widestDate) {
  int amount = widestAmount + kWidthPadding;
  const int least = (available - 1) / 10 * 3;
  if (least > amount) amount = least;
  const int rest = available - amount - 1;
  const int unit = rest / 7;
  // A date wider than its share takes what it needs, up to half the rest;
  // type and name share what it leaves as 2 to 3.
  const int date = widestDate > 0 ? std::min(rest / 2, widestDate + kWidthPadding) : 0;
  if (date <= 2 * unit) return {2 * unit, 2 * unit, 3 * unit, amount};
  const int fifth = (rest - date) / 5;
  return {date, 2 * fifth, 3 * fifth, amount};
}

void ReportDetailList::AddColumns(int listWidth, const KVLayout& layout) {
  const int iconWidth = ReportListLook::IconColumnWidth(layout);
  list_.AddColumn({0, u"", iconWidth, LVCFMT_IMAGE, 0});
  if (byPayee_) list_.AddColumn({0, u"", iconWidth, LVCFMT_IMAGE, 1});
  int available = listWidth - IconColumns() * iconWidth;
  RECT client{};
  GetClientRect(list_.Window(), &client);
  const int rowHeight = list_.Font().RowHeight(layout.S(15));
  // The heading takes about one row.
  if (lines_->Count() * rowHeight > client.bottom - client.top - rowHeight)
    available -= GetSystemMetrics(SM_CXVSCROLL);
  const ReportDetailLines::Longest longest = lines_->LongestTexts();
  int widestAmount = 0;
  if (const ReportDetailLine* line = lines_->At(longest.amount))
    widestAmount = KVTextExtent::Width(list_.Window(), nullptr, line->amount);
  int widestDate = 0;
  if (const ReportDetailLine* line = lines_->At(longest.date))
    widestDate = KVTextExtent::Width(list_.Window(), nullptr, line->date);
  const TextWidths widths = ShareWidths(available, widestAmount, widestDate);
  list_.AddColumn({kDateColumnTitleId, nullptr, widths.date});
  list_.AddColumn({kTypeColumnTitleId, nullptr, widths.number});
  list_.AddColumn({byPayee_ ? kCategoryColumnTitleId : kPayeeColumnTitleId, nullptr, widths.name});
  list_.AddColumn({kDetailsAmountColumnTitleId, nullptr, widths.amount});
}

void ReportDetailList::Move(const RECT& position) {
  if (list_.Window() != nullptr)
    MoveWindow(list_.Window(), position.left, position.top, position.right - position.left,
               position.bottom - position.top, TRUE);
}

bool ReportDetailList::OnMeasureItem(MEASUREITEMSTRUCT& measure) {
  if (measure.CtlID != static_cast<UINT>(kListId)) return false;
  measure.itemHeight = static_cast<UINT>(list_.Font().RowHeight(static_cast<int>(measure.itemHeight)));
  return true;
}

bool ReportDetailList::OnDrawItem(const DRAWITEMSTRUCT& item) const {
  if (item.CtlID != static_cast<UINT>(kListId) || lines_ == nullptr) return false;
  const ReportDetailLine* line = lines_->At(static_cast<int>(item.itemID));
  if (line == nullptr) return true;
  KVListRowPainter painter(item, KVListRowPainter::Alternating(rowColour_));
  painter.PaintBackground();
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  RECT status = painter.CellRect(0);
  InflateRect(&status, -1, -1);
  helper.DrawSmallIcon(line->statusIcon, item.hDC, status);
  int column = 1;
  if (byPayee_) ReportListLook::DrawIconCentred(item.hDC, line->categoryIcon, painter.CellRect(column++));
  painter.PaintCell(column++, line->date.c_str(), DT_LEFT, kTextInset);
  painter.PaintCell(column++, line->number.c_str(), DT_LEFT, kTextInset);
  painter.PaintCell(column++, line->name.c_str(), DT_LEFT, kTextInset);
  RECT amount = painter.CellRect(column);
  amount.left += kTextInset;
  painter.PaintAmountText(line->amount.c_str(), amount, line->share, DT_RIGHT);
  return true;
}
