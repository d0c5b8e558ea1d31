/*
 * Lists the account's open transactions for ticking and keeps the difference to the statement
 * current. Create collects the rows, builds the controls from them and selects the first row; list
 * notifications then move the selection, and a tap goes through Toggle to the transaction's mark.
 * The ticks live in the transactions and the list only draws them, so a change of marks has to be
 * followed by a new difference and a redraw. Finish settles what difference is left and closes the
 * statement, while Cancel and the back key just leave.
 */
#include "screens/accounts/CReconcileView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/Amounts.h"
#include "model/CKVAccount.h"
#include "model/CKVModel.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "resources/KoravelIds.h"
#include "screens/KVIconStrips.h"
#include "screens/KVLayout.h"
#include "screens/KVListRowPainter.h"
#include "screens/KVRegisterView.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/accounts/RegisterRowSource.h"

namespace {

constexpr int kCellInset = 5;
constexpr int kColumnCount = 5;
constexpr int kTickedIcon = 2;
constexpr int kUntickedIcon = 1;
constexpr COLORREF kOddRowColour = RGB(210, 240, 210);
// The text columns, Date to Amount, in register slots.
constexpr int kColumnSlots[kColumnCount] = {-1, kDateSlot, kTypeSlot, kPayeeSlot, kAmountSlot};

// The constructor of this object registers the view under its id; nothing else here refers to it.
const KVRegisterView<CReconcileView> kRegistration(kReconcileView);

}  // namespace

HWND CReconcileView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  CKVModel& model = CKVModel::GetInstance();
  account_ = model.GetCurrentAccount();
  CKVPreferences* settings = KVSettingsRecords::Current();
  if (account_ == nullptr || model.GetAccountList() == nullptr) return nullptr;
  showDecimals_ = KVSettingsRecords::ShowDecimal(settings);
  RegisterTextFormat format;
  format.showDecimals = showDecimals_;
  format.showYear = KVSettingsRecords::ShowYear(settings);
  // The rows are collected before the controls exist, because CreateControls takes the row count
  // and the column widths from them.
  rows_.Reset(model.GetAccountList(), format, CollectReconcileItems(*account_));
  if (!AddMenuBar() || !CreateControls()) return nullptr;
  ShowDifference();
  // With no rows selected_ stays -1, which Toggle ignores.
  if (rows_.Count() > 0) Select(0);
  SetFocus(list_.Window());
  return ShowView();
}

bool CReconcileView::CreateControls() {
  if (list_.Create(Instance(), Window(), kListId, RECT{}, KVReportList::kOwnerDrawnData,
                   KVReportList::kStandardExStyle) == nullptr)
    return false;
  list_.SetHeaderImages(KVIconStrips::HeaderImages());
  const std::u16string label = KVUserMessage::LoadText(kDifferenceLabelId, 99);
  differenceLabel_ = CreateWindowExW(0, u"STATIC", label.c_str(), WS_CHILD | WS_VISIBLE | SS_RIGHT, 0, 0, 0, 0,
                                     Window(), nullptr, Instance(), nullptr);
  if (differenceLabel_ == nullptr || differenceValue_.Create(Instance(), Window(), RECT{}) == nullptr) return false;
  differenceValue_.Show(KVUserMessage::LoadText(kDifferenceZeroTextId), 0);
  // The list was created with an empty rectangle, so LayOut has to give it its real width before
  // AddColumns fits the columns into it.
  LayOut();
  list_.SetRowCount(rows_.Count());
  AddColumns();
  return true;
}

// The list leaves a scaled strip of 20 free above and below it. The label starts at 10 percent of
// the width and the value at 50, each 40 percent wide: on a client 240 wide, 24 to 120 and 120 to
// 216.
void CReconcileView::LayOut() {
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  const int width = client.right - client.left;
  const int listBottom = client.bottom - layout.SY(20);
  list_.Place(RECT{client.left, client.top + layout.SY(20), client.left + client.right, listBottom});
  const int labelTop = listBottom + layout.SY(5);
  const int labelX = KVLayout::Percent(width, 10);
  const int valueX = KVLayout::Percent(width, 50);
  const int labelBottom = labelTop + layout.SY(20);
  // The difference shows whole: a wide one takes room from the label's.
  differenceValue_.PlaceBeside(differenceLabel_, RECT{labelX, labelTop, labelX + KVLayout::Percent(width, 40), labelBottom},
                               RECT{valueX, labelTop, valueX + KVLayout::Percent(width, 40), labelBottom}, width);
}

int CReconcileView::TickColumnWidth() const { return Layout().DpiX() <= 96 ? 18 : 24; }

// The widest of the rows' texts of a column, with the cell's insets.
int CReconcileView::WidthNeeded(int column) {
  std::vector<std::u16string> texts;
  // Only the largest and smallest amounts are measured, since the longest text is at one end of
  // the range. Both start at 0, so rows of 50.00 and -20.00 measure just those two, and a list of
  // withdrawals measures zero and the largest withdrawal.
  if (column == kColumnCount - 1 && rows_.Count() > 0) {
    std::int64_t most = 0;
    std::int64_t least = 0;
    for (int row = 0; row < rows_.Count(); ++row) {
      most = std::max(most, rows_.Amount(row));
      least = std::min(least, rows_.Amount(row));
    }
    texts = {AmountText(most), AmountText(least)};
  } else if (column < kColumnCount - 1) {
    for (int row = 0; row < rows_.Count(); ++row) texts.push_back(CellText(row, column));
  }
  // The extra width is the inset on both sides plus 2, 12 in all.
  return list_.TextNeed(texts, 2 * kCellInset + 2);
}

// The tick column its own width, Date and Amount what their texts need,
// Type and Payee what they leave; Amount at least its ordinary texts.
void CReconcileView::AddColumns() {
  KVListColumn column;
  column.format = LVCFMT_IMAGE | LVCFMT_LEFT;
  column.title = u"";
  column.image = kStatusSlot;
  column.fit = KVColumnSpec::Image(TickColumnWidth());
  list_.AddColumn(column);
  for (int i = 1; i < kColumnCount; ++i) {
    KVListColumn text;
    // The heading ids must stay consecutive from kReconcileDateHeadingId: column 1 takes the id
    // itself and column 4 the id plus 3.
    text.titleId = kReconcileDateHeadingId + static_cast<UINT>(i - 1);
    if (i == 1) text.fit = KVColumnSpec::Date({.widest = WidthNeeded(i)});
    if (i == kColumnCount - 1) {
      // A negative row number means there is no ordinary row to measure, and the minimum is then
      // 0.
      const int ordinary = rows_.AmountRowsToMeasure().ordinary;
      text.fit = KVColumnSpec::Amount(
          {.widest = WidthNeeded(i),
           .ordinary = ordinary < 0 ? 0 : list_.TextNeed({AmountText(rows_.Amount(ordinary))}, 2 * kCellInset + 2)});
    }
    list_.AddColumn(text);
  }
  // Fitting comes last, as the room for Type and Payee depends on what the other columns take.
  list_.FitColumns({});
}

// ------------------------------------------------------------- difference

std::u16string CReconcileView::AmountText(std::int64_t amount) const {
  char text[kAmountTextSize + 1] = {};
  FormatAmount(amount, text, showDecimals_ ? kAmountPlain : kAmountNoDecimals, '.');
  return kv::Wide(text);
}

// Day first, then month.
std::u16string CReconcileView::DateText(int row) const {
  SYSTEMTIME time{};
  PalmDateTimeToSystemTime(rows_.Transaction(row)->GetDate(), time);
  return kv::Wide((std::to_string(time.wDay) + "/" + std::to_string(time.wMonth)).c_str());
}

// Date and Amount are formatted here, so only Type and Payee are looked up through kColumnSlots.
// Column 0 has no slot, and callers must not ask for it.
std::u16string CReconcileView::CellText(int row, int column) {
  if (column == 1) return DateText(row);
  return column == kColumnCount - 1 ? AmountText(rows_.Amount(row)) : rows_.Text(row, kColumnSlots[column]);
}

void CReconcileView::ShowDifference() {
  const std::int64_t difference = account_->GetReconcileDifference();
  differenceValue_.Show(AmountText(difference), difference);
  InvalidateRect(differenceValue_.Window(), nullptr, TRUE);
}

// Only the difference value gets its own colour; other static controls get no brush from here.
HBRUSH CReconcileView::OnStaticColour(HDC dc, HWND control) {
  return control == differenceValue_.Window() ? differenceValue_.OnCtlColor(dc) : nullptr;
}

// ------------------------------------------------------------------ ticks

void CReconcileView::Select(int row) {
  if (!rows_.IsRow(row)) return;
  selected_ = row;
  list_.Select(row);
}

void CReconcileView::RedrawRow(int row) {
  RECT bounds{};
  // LVM_GETITEMRECT reads from the left member which rectangle is wanted, so it must be set before
  // each call.
  bounds.left = LVIR_BOUNDS;
  if (SendMessageW(list_.Window(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds)))
    InvalidateRect(list_.Window(), &bounds, TRUE);
}

// Works on selected_, not on the row under the point, so the caller has to move the selection
// first. A tap on the row's text or on nothing changes no tick.
void CReconcileView::Toggle(POINT point) {
  if (!rows_.IsRow(selected_)) return;
  RECT bounds{};
  bounds.left = LVIR_BOUNDS;
  SendMessageW(list_.Window(), LVM_GETITEMRECT, static_cast<WPARAM>(selected_), reinterpret_cast<LPARAM>(&bounds));
  const RowTapTarget target = ClassifyRowTap(bounds, list_.ColumnWidth(0), point);
  if (target == RowTapTarget::kNothing || target == RowTapTarget::kRowText) return;
  if (target == RowTapTarget::kStatusCell) {
    CTransaction* transaction = rows_.Transaction(selected_);
    // A single tick goes through the account, which gets the transaction, the new mark and the row
    // number.
    account_->SetReconcileItemMark(*transaction, !transaction->GetReconcileMark(), selected_);
  }
  ShowDifference();
  RedrawRow(selected_);
}

// Writes the marks straight into the listed transactions, skipping those already right, and then
// refreshes the difference and the list once. Transactions outside the list keep their ticks.
void CReconcileView::MarkAll(bool ticked) {
  for (int row = 0; row < rows_.Count(); ++row) {
    CTransaction* transaction = rows_.Transaction(row);
    if (transaction->GetReconcileMark() != ticked) transaction->SetReconcileMark(ticked);
  }
  ShowDifference();
  InvalidateRect(list_.Window(), nullptr, TRUE);
}

// ----------------------------------------------------------------- finish

bool CReconcileView::Finish() {
  // At zero the user gets a message and the reconcile finishes. Otherwise No finishes with the
  // difference left standing, Yes finishes only if the adjustment could be added, and Cancel keeps
  // the view open with its ticks.
  const std::int64_t difference = account_->GetReconcileDifference();
  bool finished = false;
  if (difference != 0) {
    const std::u16string question =
        KVUserMessage::Format(KVUserMessage::LoadText(kAccountOffQuestionId), {AmountText(difference)});
    const int answer = KVUserMessage::Choose(Window(), question, MB_YESNOCANCEL);
    finished = answer == IDNO || (answer == IDYES && AddAdjustment(difference));
  } else {
    KVUserMessage::Show(Window(), KVUserMessage::LoadText(kReconciledTextId), MB_OK);
    finished = true;
  }
  // The message box took the focus, and the list needs it back if the view stays. This comes
  // before FinishAndGoBack, after which no member is touched.
  SetFocus(list_.Window());
  if (finished) FinishAndGoBack();
  return finished;
}

// An adjustment past what the account's file holds is refused, and said so.
bool CReconcileView::AddAdjustment(std::int64_t difference) {
  // Any result but 0 means that no adjustment was made, and Finish then leaves the statement open.
  const int result = account_->AddReconcileAdjustment(difference);
  if (result == CKVAccount::kAmountOutOfRange) KVUserMessage::Refuse(Window(), kEnterValidAmountStringId);
  return result == 0;
}

void CReconcileView::FinishAndGoBack() {
  // The account must be finished before going back, because OnDestroy clears account_.
  account_->FinishReconcile();
  kv::Back(0);
}

void CReconcileView::OnMenuCommand(UINT id) {
  switch (id) {
    case kReconcileDoneCommand: Finish(); break;
    case kReconcileAllCommand: MarkAll(true); break;
    case kReconcileNoneCommand: MarkAll(false); break;
    case kReconcileCancelCommand: kv::Back(0); break;
    default: break;
  }
}

void CReconcileView::OnBackKey() { kv::Back(0); }

// ------------------------------------------------------------------- list

LRESULT CReconcileView::OnNotify(const NMHDR& header) {
  if (header.idFrom != static_cast<UINT_PTR>(kListId)) return 0;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      // The list asks for a text by handing over a structure to fill in, so the const of the
      // header has to be cast away.
      GiveCellText(const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header)));
      return 0;
    case LVN_ITEMACTIVATE: {
      const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
      if (rows_.IsRow(row)) selected_ = row;
      return 1;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // Only a row gaining selection or focus moves selected_. The notification for the row that
      // loses them is passed over, or it could put the old row back.
      if ((change.uChanged & LVIF_STATE) && (change.uNewState & (LVIS_SELECTED | LVIS_FOCUSED)) &&
          rows_.IsRow(change.iItem))
        selected_ = change.iItem;
      return 1;
    }
    case NM_RECOGNIZEGESTURE: {
      const auto& gesture = reinterpret_cast<const NMRGINFO&>(header);
      const int row = static_cast<int>(gesture.dwItemSpec);
      // The tapped row becomes the selected one before Toggle, which compares the point with that
      // row's bounds.
      if (rows_.IsRow(row)) selected_ = row;
      Toggle(gesture.ptAction);
      return 0;
    }
    default:
      return 0;
  }
}

// The rows are drawn here; their texts serve those who read the list.
void CReconcileView::GiveCellText(NMLVDISPINFOW& info) {
  if (!(info.item.mask & LVIF_TEXT) || info.item.pszText == nullptr || info.item.cchTextMax <= 0) return;
  const int row = info.item.iItem;
  const int column = info.item.iSubItem;
  std::u16string text;
  // The tick column reads as "Ticked" or as an empty text. A row or column out of range also gives
  // an empty text, so the caller's buffer is still filled.
  if (rows_.IsRow(row) && column == 0)
    text = rows_.Transaction(row)->GetReconcileMark() ? u"Ticked" : u"";
  else if (rows_.IsRow(row) && column > 0 && column < kColumnCount)
    text = CellText(row, column);
  // lstrcpynW cuts the text to the buffer and ends it with a zero, so a long payee cannot run past
  // cchTextMax.
  lstrcpynW(info.item.pszText, text.c_str(), info.item.cchTextMax);
}

bool CReconcileView::OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item) {
  const int row = static_cast<int>(item.itemID);
  if (controlId != static_cast<UINT>(kListId) || !rows_.IsRow(row)) return false;
  KVListRowPainter painter(item, {GetSysColor(COLOR_APPWORKSPACE), kOddRowColour});
  painter.PaintBackground();
  // The tick is read from the transaction at every draw, which is why invalidating a row is enough
  // to show a change.
  painter.PaintSmallIcon(0, rows_.Transaction(row)->GetReconcileMark() ? kTickedIcon : kUntickedIcon);
  for (int column = 1; column < kColumnCount - 1; ++column)
    painter.PaintCell(column, CellText(row, column).c_str(), DT_LEFT, kCellInset);
  painter.PaintAmount(kColumnCount - 1, AmountText(rows_.Amount(row)).c_str(), rows_.Amount(row), DT_RIGHT,
                      kCellInset);
  return true;
}

// Puts the members back to their state before Create, so a later visit to the same instance starts
// without old rows, a stale account or a selection.
void CReconcileView::OnDestroy() {
  list_.Destroy();
  differenceValue_.Destroy();
  differenceLabel_ = nullptr;
  rows_.Clear();
  account_ = nullptr;
  selected_ = -1;
}
