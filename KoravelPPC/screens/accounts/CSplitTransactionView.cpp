/*
 * Shows the split lines of the edited item in a list, with three totals below. Create loads the
 * item's lines into sheet_, and the rows and totals are drawn from that sheet. Adjust and Clear
 * change the sheet and write it to the item at once, which matters because the line editor reads
 * the item and not the sheet. selected_ follows the list's notifications and names the line that
 * Edit opens.
 */
#include "screens/accounts/CSplitTransactionView.h"

#include <algorithm>
#include <string>

#include "model/CClassList.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVNamedItem.h"
#include "screens/KVAmountText.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVRegisterView.h"
#include "screens/KVStateBlock.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

constexpr int kColumnCount = 4;
constexpr int kAmountColumn = 3;
constexpr UINT kLabelIds[CSplitTransactionView::kTotalCount] = {kSplitsTotalLabelId, kRemainderLabelId,
                                                                kTransactionTotalLabelId};

const KVRegisterView<CSplitTransactionView> kRegistration(kSplitTransactionView);

// Null when no account list is open or it yields no classes. Create refuses to open in that case,
// so RowTexts can use the result untested.
CClassList* Classes() {
  CClassList* classes = nullptr;
  if (CKVAccountList* dataSet = CKVModel::GetInstance().GetAccountList()) dataSet->GetClassList(&classes);
  return classes;
}

}  // namespace

HWND CSplitTransactionView::Create(HINSTANCE instance) {
  item_ = EditedItem::FromModel();
  if (!item_.IsOpen() || CKVModel::GetInstance().GetAccountList() == nullptr || Classes() == nullptr) return nullptr;
  if (!OpenWindow(instance)) return nullptr;
  if (!AddMenuBar() || !CreateList() || !CreateTotals()) {
    Destroy();
    return nullptr;
  }
  // The list is created with an empty rectangle, so it needs its real size before widths are
  // fitted to it. The sheet in turn must be loaded before Refresh reads it.
  Place();
  SetColumnWidths();
  sheet_.Load(item_);
  Refresh();
  SetFocus(list_.Window());
  return ShowView();
}

bool CSplitTransactionView::CreateList() {
  if (list_.Create(Instance(), Window(), kListId, RECT{}, WS_HSCROLL | LVS_SHOWSELALWAYS,
                   KVReportList::kStandardExStyle) == nullptr)
    return false;
  for (int column = 0; column < kColumnCount; ++column) {
    KVListColumn heading;
    // The four heading texts are found by counting up from the first id, so their resource ids
    // must stay consecutive and in column order.
    heading.titleId = kSplitCategoryColumnId + static_cast<UINT>(column);
    if (column == kAmountColumn) heading.fit.kind = KVColumnKind::kAmount;
    // The first column's heading reads whole.
    if (column == 0)
      heading.fit.text.minimum = list_.TextNeed({KVUserMessage::LoadText(heading.titleId, 100)}, KVReportList::CellPadding());
    if (!list_.AddColumn(heading)) return false;
  }
  return true;
}

bool CSplitTransactionView::CreateTotals() {
  // The builder needs a form, but these labels take no part in the view's focus order, so a local
  // one serves and ends with the method.
  KVForm noFocusOrder;
  KVFormBuilder builder(Window(), Instance(), Layout(), noFocusOrder, Owned());
  for (int total = 0; total < kTotalCount; ++total) {
    labels_[total] = builder.BoldLabel(kLabelIds[total], SS_RIGHT);
    if (labels_[total] == nullptr || values_[total].Create(Instance(), Window(), RECT{}) == nullptr) return false;
  }
  return true;
}

// Stored widths fitted to the list, else the texts share what the amounts leave.
void CSplitTransactionView::SetColumnWidths() {
  if (!list_.LoadColumnWidths(CKVModel::GetInstance().GetSettings(), kWidthsValue)) list_.FitColumns({});
}

void CSplitTransactionView::Place() {
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  const int width = client.right - client.left;
  const int listTop = client.top + layout.SY(20);
  // The 65 units kept free hold the three totals: unscaled, they start 5, 25 and 45 below the list
  // and are 15 high, so the last one ends at 60.
  const int listBottom = client.bottom - layout.SY(65);
  list_.Place(RECT{0, listTop, width - 2, listBottom});
  // The labels end where the values begin and may use the whole left half.
  const int valueX = width * 53 / 100;
  // At a width of 240 the values start at 240 * 53 / 100 = 127 and end at 240 * 94 / 100 = 225,
  // which makes them 98 wide.
  const int valueWidth = width * 94 / 100 - valueX;
  // Each total shows whole: a wide one takes room from its label's.
  for (int total = 0; total < kTotalCount; ++total) {
    const int top = listBottom + layout.SY(5) + total * layout.SY(20);
    const int bottom = top + layout.SY(15);
    values_[total].PlaceBeside(labels_[total], RECT{0, top, valueX, bottom},
                               RECT{valueX, top, valueX + valueWidth, bottom}, width);
  }
}

// Redraws everything from sheet_ and has to run after each change to it. The texts go into the
// list before the columns are fitted to them, and the selected line is marked again at the end.
void CSplitTransactionView::Refresh() {
  HWND list = list_.Window();
  SendMessageW(list, LVM_SETITEMCOUNT, SplitSheet::kLineCount, 0);
  std::vector<std::vector<std::u16string>> rows;
  for (int line = 0; line < SplitSheet::kLineCount; ++line) rows.push_back(RowTexts(line));
  list_.SetTextRows(rows);
  FitToLines(rows);
  ShowTotals();
  if (selected_ < 0) selected_ = 0;
  Select(selected_);
  InvalidateRect(list, nullptr, TRUE);
}

// Fitted to what the lines hold: the unused lines' zeros are no ordinary
// amounts (with them a line typed into the empty list would count as an
// exception and be cut), and a text column without a text gives way to
// the amounts down to "nn...".
void CSplitTransactionView::FitToLines(const std::vector<std::vector<std::u16string>>& rows) {
  std::vector<std::u16string> amounts;
  for (int line = 0; line < SplitSheet::kLineCount; ++line)
    if (sheet_.Line(line).IsUsed()) amounts.push_back(rows[static_cast<std::size_t>(line)][kAmountColumn]);
  // The loop stops before the amount column, so it covers the three text columns.
  for (int column = 0; column < kAmountColumn; ++column) {
    const bool empty = std::all_of(rows.begin(), rows.end(), [column](const std::vector<std::u16string>& row) {
      return row[static_cast<std::size_t>(column)].empty();
    });
    // Set on every refresh, so a column that has since received its first text loses the least
    // width it was given while empty.
    list_.SetColumnLeast(column, empty ? list_.LeastWidth() : 0);
  }
  if (!amounts.empty()) list_.SetColumnTexts(kAmountColumn, amounts, KVReportList::CellPadding());
}

std::vector<std::u16string> CSplitTransactionView::RowTexts(int line) const {
  const CSplitLine& split = sheet_.Line(line);
  std::string category;
  CKVModel::GetInstance().GetAccountList()->GetCategoryLabel(split.category, category, nullptr);
  // Zeroed first, so the cell is empty if the lookup writes no name.
  char className[CKVNamedItem::kNameSize] = {};
  Classes()->GetNameById(split.classId, className);
  // The order must match the headings, and the amount must stand at kAmountColumn, where
  // FitToLines picks it up.
  return {kv::Wide(category.c_str()), kv::Wide(className), kv::Wide(split.memo.c_str()),
          KVAmountText::Format(split.amount)};
}

void CSplitTransactionView::ShowTotals() {
  // In the order of the Total enum and of kLabelIds, as one index serves all three. Lines of 10.00
  // and 5.50 against a total of 20.00 give 15.50, 4.50 and 20.00.
  const std::int64_t amounts[kTotalCount] = {sheet_.SplitsTotal(), sheet_.Remainder(), sheet_.Total()};
  for (int total = 0; total < kTotalCount; ++total) {
    values_[total].Show(KVAmountText::Format(amounts[total]), amounts[total]);
    InvalidateRect(values_[total].Window(), nullptr, TRUE);
  }
}

void CSplitTransactionView::Select(int line) {
  // A line outside the list changes nothing, which also covers a number that comes from a restored
  // state block.
  if (line < 0 || line >= SplitSheet::kLineCount) return;
  selected_ = line;
  list_.Select(line);
}

void CSplitTransactionView::Adjust() {
  // The sheet refuses, for example, a negative sum. Nothing is redrawn or written then, so the
  // item keeps its total, and the focus returns to the list after the message.
  if (!sheet_.Adjust()) {
    KVUserMessage::Refuse(Window(), kEnterValidAmountStringId);
    SetFocus(list_.Window());
    return;
  }
  Refresh();
  sheet_.WriteTo(item_);
}

// Takes effect in the item at once, without waiting for Done.
void CSplitTransactionView::Clear() {
  sheet_.Clear();
  sheet_.WriteTo(item_);
  Refresh();
}

void CSplitTransactionView::OnMenuCommand(UINT id) {
  switch (id) {
    case kSplitDoneCommand:
      sheet_.WriteTo(item_);
      kv::Back(0);
      break;
    case kSplitEditCommand:
      // The line number travels as the navigation parameter and reaches the line editor's Create.
      kv::Navigate(kSplitEditCommand, selected_);
      break;
    case kSplitClearCommand:
      Clear();
      break;
    case kSplitAdjustCommand:
      Adjust();
      break;
    default:
      break;
  }
}

// Leaving by the back key equals Done, so the sheet is written here too.
void CSplitTransactionView::OnBackKey() { OnMenuCommand(kSplitDoneCommand); }

LRESULT CSplitTransactionView::OnNotify(const NMHDR& header) {
  if (header.idFrom != static_cast<UINT_PTR>(kListId)) return 0;
  if (header.code == LVN_ITEMACTIVATE) {
    const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
    if (activate.iItem < 0 || activate.iItem >= SplitSheet::kLineCount) return 0;
    selected_ = activate.iItem;
    kv::Navigate(kSplitEditCommand, selected_);
  } else if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    // When the selection moves, the row losing it reports a change as well, with neither state bit
    // set. Taking that one would put selected_ back on the old row.
    if ((change.uChanged & LVIF_STATE) != 0 && (change.uNewState & (LVIS_SELECTED | LVIS_FOCUSED)) != 0 &&
        change.iItem >= 0 && change.iItem < SplitSheet::kLineCount)
      selected_ = change.iItem;
  }
  return 0;
}

// Matches the control by its window, so only the three values get a colour of their own; the
// captions get null.
HBRUSH CSplitTransactionView::OnStaticColour(HDC dc, HWND control) {
  for (KVTotalLabel& value : values_)
    if (control == value.Window()) return value.OnCtlColor(dc);
  return nullptr;
}

void CSplitTransactionView::SaveState(void* block) const {
  // The leading 1 marks the block as filled; RestoreState ignores one where it is 0.
  KVStateBlock<SplitTransactionState>::Save(kSplitTransactionView, block, SplitTransactionState{1, selected_});
}

void CSplitTransactionView::RestoreState(const void* block) {
  SplitTransactionState state{};
  if (!KVStateBlock<SplitTransactionState>::Load(kSplitTransactionView, block, state) || state.filled == 0) return;
  Select(state.selectedLine);
}

void CSplitTransactionView::OnDestroy() {
  // The widths are read from the list's window, so they must be saved before it is destroyed.
  if (list_.Window() != nullptr) list_.SaveColumnWidths(CKVModel::GetInstance().GetSettings(), kWidthsValue);
  list_.Destroy();
  for (KVTotalLabel& value : values_) value.Destroy();
  labels_ = {};
}
