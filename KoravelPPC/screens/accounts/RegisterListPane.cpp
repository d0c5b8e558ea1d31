/*
 * Shows the current account's transactions, or its find results, in an owner-drawn list with a
 * filter box above it. Fill comes first: it reads the settings, collects the rows and measures
 * them, and CreateControls then builds the controls from that state. Filtering and sorting change
 * the account, then collect and measure the rows again and restore the selection. Widths and texts
 * are kept by slot and translated to list columns through columns_. Destroy ends the cycle and
 * saves the widths while the list still exists.
 */
#include "screens/accounts/RegisterListPane.h"

#include <algorithm>
#include <memory>

#include "model/CCurrencyItem.h"
#include "model/CCurrencyList.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "screens/KVIconStrips.h"
#include "screens/KVListRowPainter.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVUserMessage.h"
#include "resources/KoravelIds.h"
#include "screens/KVText.h"
#include "shell/KVBusyCursor.h"

namespace {

constexpr int kCellInset = 5;
constexpr int kMeasurePadding = 10;
// Added to the filter box's height at creation, because Windows counts the opened list in the
// height of a drop-down combo box.
constexpr int kFilterDropHeight = 80;

int CellLeft(const DRAWITEMSTRUCT& item, int column) {
  RECT cell{};
  // The message reads its request from the rectangle before overwriting it: top holds the column
  // and left the part wanted. For column 0 the bounds are those of the whole row, whose left edge
  // is still the right answer.
  cell.top = column;
  cell.left = LVIR_BOUNDS;
  SendMessageW(item.hwndItem, LVM_GETSUBITEMRECT, item.itemID, reinterpret_cast<LPARAM>(&cell));
  return cell.left;
}

}  // namespace

// Looked up at each call rather than kept, so callers must be ready for null and for a different
// account than last time.
CKVAccount* RegisterListPane::Account() const { return CKVModel::GetInstance().GetCurrentAccount(); }

CKVAccountList* RegisterListPane::DataSet() const { return CKVModel::GetInstance().GetAccountList(); }

// ------------------------------------------------------------------- rows

bool RegisterListPane::Fill(HWND view) {
  view_ = view;
  layout_ = KVLayout::ForWindow(view);
  rows_.Clear();
  // The strip is loaded once and reused by later fills until Destroy releases it.
  if (strip_ == nullptr) strip_ = KVIconStrips::Load(0);
  CKVAccount* account = Account();
  CKVPreferences* settings = KVSettingsRecords::Current();
  // The rows were cleared above, so a failed fill leaves the pane empty rather than showing the
  // former account.
  if (strip_ == nullptr || DataSet() == nullptr || account == nullptr || settings == nullptr)
    return false;
  rowColour_ = KVSettingsRecords::RegisterColour(settings, *account);
  accountName_ = kv::Wide(account->GetName());
  // Must come before CollectRows, which uses both the format and the shown columns set here.
  LoadFormat(*settings, *account);
  filter_ = settings->GetTransactionFilter();
  // A stored filter outside the known range falls back to 0 here; the setting itself is not
  // rewritten.
  if (filter_ >= kFilterCount) filter_ = 0;
  account->SetRegisterFilter(filter_);
  CollectRows(*account);
  MeasureNeeds();
  return true;
}

void RegisterListPane::LoadFormat(const CKVPreferences& settings, const CKVAccount& account) {
  // Balance is offered only in the register, not among find results.
  columns_.Load(settings, mode_ == kRegister);
  format_.showDecimals = KVSettingsRecords::ShowDecimal(&settings);
  format_.showYear = KVSettingsRecords::ShowYear(&settings);
  CCurrencyList* currencies = nullptr;
  if (DataSet()->GetCurrencyList(&currencies) == 0 && currencies != nullptr)
    if (const CCurrencyItem* currency = currencies->FindById(account.GetCurrencyId()))
      currencySymbol_ = kv::Wide(currency->GetName());
  format_.currencySymbol = currencySymbol_;
}

void RegisterListPane::CollectRows(CKVAccount& account) {
  if (mode_ == kFindResults) {
    const std::string text = account.GetFindText();
    account.Find(filter_, text.c_str());
    rows_.Reset(DataSet(), format_, CollectFindResults(account));
  } else {
    rows_.Reset(DataSet(), format_,
                CollectRegisterRows(account, filter_, columns_.IsShown(kBalanceSlot)));
  }
  // On the first Fill there is no list window yet; CreateControls passes the count on later.
  if (list_.Window() != nullptr) list_.SetRowCount(rows_.Count());
  // Keeps the selection inside the new rows: row 7 of a list that shrank to 5 becomes row 4, and
  // an empty list gives -1.
  if (selected_ >= rows_.Count()) selected_ = rows_.Count() - 1;
}

void RegisterListPane::MeasureNeeds() {
  // Clears all needs first, so a Balance column that is now hidden leaves no old measurement
  // behind.
  measured_ = {};
  // Heading ids run on from Date in slot order, so Amount, slot 8, is the Date id plus 6.
  auto heading = [](int slot) { return KVUserMessage::LoadText(kRegisterDateHeadingId + slot - kDateSlot, 100); };
  measured_[kDateSlot] = list_.MeasureTexts({heading(kDateSlot), rows_.WidestDateText()}, kMeasurePadding);
  measured_[kPayeeSlot] = list_.MeasureTexts({heading(kPayeeSlot), rows_.LongestPayee()}, kMeasurePadding);
  measured_[kAmountSlot] = MeasureSample(kAmountSlot, rows_.AmountRowsToMeasure());
  if (columns_.IsShown(kBalanceSlot)) measured_[kBalanceSlot] = MeasureSample(kBalanceSlot, rows_.BalanceRowsToMeasure());
  // Without columns the results are only stored, and AddColumns reads them when it builds the
  // columns. Otherwise the existing columns are told their new needs.
  if (list_.Window() == nullptr || list_.ColumnCount() == 0) return;
  for (int slot : {kDateSlot, kPayeeSlot, kAmountSlot, kBalanceSlot})
    if (columns_.IsShown(slot)) list_.SetColumnTexts(columns_.DisplayColumnOf(slot), {NeedOf(slot), OrdinaryOf(slot)});
}

KVColumnTexts RegisterListPane::MeasureSample(int slot, const RegisterRows::MeasuredRows& sample) {
  // The heading is measured along with the widest rows, so a column of short amounts still has
  // room for its title.
  std::vector<std::u16string> widest = {KVUserMessage::LoadText(kRegisterDateHeadingId + slot - kDateSlot, 100)};
  for (int row : sample.widest) widest.push_back(rows_.Text(row, slot));
  // A negative row means the sample has no ordinary row, and an empty text is measured instead.
  const std::u16string ordinary = sample.ordinary < 0 ? std::u16string() : rows_.Text(sample.ordinary, slot);
  return list_.MeasureSample(widest, ordinary, kMeasurePadding);
}

// Only the two amount columns have a second, ordinary width beside the widest one; the others
// report 0.
int RegisterListPane::OrdinaryOf(int slot) const {
  return slot == kAmountSlot || slot == kBalanceSlot ? measured_[static_cast<std::size_t>(slot)].ordinary : 0;
}

int RegisterListPane::NeedOf(int slot) const {
  switch (slot) {
    case kStatusSlot:
    case kIconSlot:
      return RegisterColumns::ImageWidth(layout_.DpiX());
    case kDateSlot:
    case kAmountSlot:
    case kBalanceSlot:
    case kPayeeSlot:
      return measured_[static_cast<std::size_t>(slot)].widest;
    // Type, category, class and memo are not measured, and 0 is passed on as their need.
    default:
      return 0;
  }
}

// --------------------------------------------------------------- controls

bool RegisterListPane::CreateControls(HINSTANCE instance, HWND view, const RECT& filter,
                                      const RECT& list) {
  filterCombo_ = CreateWindowExW(0, u"COMBOBOX", nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP |
                                     CBS_DROPDOWNLIST,
                                 filter.left, filter.top, filter.right - filter.left,
                                 filter.bottom - filter.top + kFilterDropHeight, view, nullptr,
                                 instance, nullptr);
  if (filterCombo_ != nullptr) {
    // The names are added in filter order, so an entry's index in the box is its filter number.
    for (int i = 0; i < kFilterCount; ++i) {
      const std::u16string name = KVUserMessage::LoadText(kRegisterFilterNameId + i, 100);
      SendMessageW(filterCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    // Setting the selection by message sends no change notification, so this does not start
    // another refill.
    SendMessageW(filterCombo_, CB_SETCURSEL, filter_, 0);
  }
  // Only a missing list counts as failure. A filter box made before it stays until Destroy removes
  // it.
  if (list_.Create(instance, view, kListId, list, KVReportList::kOwnerDrawnData,
                   LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT) == nullptr)
    return false;
  list_.SetHeaderImages(KVIconStrips::HeaderImages());
  // The font goes in before the columns, because their needs must be measured in the font the rows
  // are drawn with.
  ApplyListFont();
  list_.SetRowCount(rows_.Count());
  AddColumns();
  return true;
}

void RegisterListPane::ApplyListFont() {
  list_.Font().Apply(list_.Window(), KVSettingsRecords::AccountFont(KVSettingsRecords::Current()),
                     layout_.DpiY(), true);
  // Measured again in the font the list draws with, its own or the control font.
  MeasureNeeds();
}

void RegisterListPane::AddColumns() {
  const RegisterWidths stored = StoredWidths();
  std::vector<std::int32_t> preferred;
  // Adding the shown slots in ascending order is what makes the list's column numbers agree with
  // DisplayColumnOf. The preferred widths are gathered in the same order, one for each added
  // column.
  for (int slot = 0; slot < kRegisterSlotCount; ++slot) {
    if (!columns_.IsShown(slot)) continue;
    KVListColumn column;
    if (slot == kStatusSlot || slot == kIconSlot) {
      column.format = LVCFMT_IMAGE | LVCFMT_LEFT;
      // The slot number is also the index of the heading's picture, 0 for status and 1 for the
      // icon.
      column.image = slot;
      column.title = u"";
      column.fit = KVColumnSpec::Image(NeedOf(slot));
    } else {
      column.titleId = kRegisterDateHeadingId + slot - kDateSlot;
      const bool amount = slot == kAmountSlot || slot == kBalanceSlot;
      column.fit = slot == kDateSlot ? KVColumnSpec::Date({.widest = NeedOf(slot)})
                   : amount          ? KVColumnSpec::Amount({.widest = NeedOf(slot), .ordinary = OrdinaryOf(slot)})
                                     : KVColumnSpec::Text({.widest = NeedOf(slot)});
    }
    list_.AddColumn(column);
    preferred.push_back(stored[slot]);
  }
  list_.FitColumns(preferred);
}

void RegisterListPane::FitColumns(const RegisterWidths& preferred) {
  std::vector<std::int32_t> byColumn;
  // Drops the hidden slots' entries, since the list expects one width for each of its columns.
  for (int slot = 0; slot < kRegisterSlotCount; ++slot)
    if (columns_.IsShown(slot)) byColumn.push_back(preferred[slot]);
  list_.FitColumns(byColumn);
}

RegisterWidths RegisterListPane::PreferredWidths() const {
  const std::vector<std::int32_t> shown = list_.PreferredWidths();
  RegisterWidths widths{};
  // Starts from zeros, so hidden slots come back as 0: with slots 0 and 4 shown at 18 and 90,
  // entry 0 is 18, entry 4 is 90 and the rest are 0.
  return columns_.MergeStored(widths, std::vector<int>(shown.begin(), shown.end()));
}

RegisterWidths RegisterListPane::StoredWidths() const {
  RegisterWidths widths{};
  const CKVPreferences* settings = KVSettingsRecords::Current();
  const std::u16string name = CKVPreferences::RegisterColumnWidthsName(accountName_);
  // Zeroed again on failure, so nothing of a partial read is taken for a width.
  if (settings == nullptr || !settings->GetAllColumnWidths(name.c_str(), widths.data(), widths.size()))
    widths.fill(0);
  return widths;
}

void RegisterListPane::SaveWidths() const {
  CKVPreferences* settings = KVSettingsRecords::Current();
  // The name is the one taken in Fill, so the widths are saved for the account the list was filled
  // with even if another has become current.
  if (settings == nullptr || list_.Window() == nullptr || accountName_.empty()) return;
  const std::vector<std::int32_t> shown = list_.PreferredWidths();
  // Merging into the stored widths, not into zeros, is what keeps a hidden column's width for when
  // it is shown again.
  const RegisterWidths widths =
      columns_.MergeStored(StoredWidths(), std::vector<int>(shown.begin(), shown.end()));
  const std::u16string name = CKVPreferences::RegisterColumnWidthsName(accountName_);
  settings->SetColumnWidths(name.c_str(), widths.data(), widths.size());
}

void RegisterListPane::Place(const RECT& filter, const RECT& list) {
  if (filterCombo_ != nullptr)
    MoveWindow(filterCombo_, filter.left, filter.top, filter.right - filter.left,
               filter.bottom - filter.top, TRUE);
  if (list_.Window() != nullptr)
    MoveWindow(list_.Window(), list.left, list.top, list.right - list.left, list.bottom - list.top,
               TRUE);
}

void RegisterListPane::Destroy() {
  // Has to run before the list is destroyed, because it asks the list for its widths and does
  // nothing without its window.
  SaveWidths();
  list_.Destroy();
  if (filterCombo_ != nullptr) DestroyWindow(filterCombo_);
  filterCombo_ = nullptr;
  if (strip_ != nullptr) {
    // Forget gets the handle while the bitmap still exists. The null set afterwards makes the next
    // Fill load the strip again.
    KVIconStrips::Forget(strip_);
    DeleteObject(strip_);
  }
  strip_ = nullptr;
  rows_.Clear();
}

// -------------------------------------------------------------- selection

void RegisterListPane::SetSelected(int row) {
  // An invalid row leaves the former selection in place instead of clearing it.
  if (rows_.IsRow(row)) selected_ = row;
}

void RegisterListPane::ShowSelection() {
  if (rows_.IsRow(selected_)) list_.Select(selected_);
}

int RegisterListPane::FocusedRow() const { return list_.HasFocus() ? selected_ : -1; }

// ------------------------------------------------------ filter, sort, rows

bool RegisterListPane::SetFilter(std::uint32_t filter) {
  CKVAccount* account = Account();
  // False means nothing was changed, which includes choosing the filter already in use.
  if (filter == filter_ || filter >= kFilterCount || account == nullptr) return false;
  KVBusyCursor::Show();
  // The list is emptied before the rows are, so it cannot ask for the text of a row that is gone.
  list_.SetRowCount(0);
  rows_.Clear();
  // The old results are dropped before CollectRows searches again with the new filter.
  if (mode_ == kFindResults) account->ClearFindResults();
  filter_ = filter;
  account->SetRegisterFilter(filter);
  if (CKVPreferences* settings = KVSettingsRecords::Current()) settings->SetTransactionFilter(filter);
  CollectRows(*account);
  MeasureNeeds();
  ShowSelection();
  KVBusyCursor::Hide();
  return true;
}

bool RegisterListPane::SortByColumn(int displayColumn) {
  const int slot = columns_.SlotAt(displayColumn);
  CKVAccount* account = Account();
  // Balance is refused as a sort key, as is a position past the last column.
  if (slot < 0 || slot == kBalanceSlot || account == nullptr) return false;
  account->SetSortKey(static_cast<std::uint16_t>(slot));
  // The direction flips on every call, even when the key changes: from ascending by date, the
  // first tap on Payee sorts descending and the second ascending.
  account->SetSortAscending(!account->IsSortAscending());
  account->Resort();
  Refill();
  return true;
}

void RegisterListPane::Refill() {
  CKVAccount* account = Account();
  if (account == nullptr) return;
  if (mode_ == kFindResults) account->ClearFindResults();
  CollectRows(*account);
  MeasureNeeds();
  // Rows that appear after an empty list get the first one selected; CollectRows alone would leave
  // -1.
  if (selected_ < 0 && rows_.Count() > 0) selected_ = 0;
  ShowSelection();
  // Sorting can change the contents without changing the row count, so the whole list is
  // repainted.
  if (list_.Window() != nullptr) InvalidateRect(list_.Window(), nullptr, TRUE);
}

void RegisterListPane::SetRowColour(COLORREF colour) {
  rowColour_ = colour;
  if (list_.Window() != nullptr) InvalidateRect(list_.Window(), nullptr, TRUE);
}

// ---------------------------------------------------------- notifications

bool RegisterListPane::OnListNotify(const NMHDR& header, LRESULT& result) {
  if (header.idFrom != static_cast<UINT_PTR>(kListId)) return false;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      // The list reads the answer from the notification structure itself, which therefore has to
      // be written through the const reference.
      GiveCellText(const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header)));
      result = 0;
      return true;
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // Only a row gaining selection or focus counts. Losing them leaves selected_ alone, and a
      // change reported for all rows at once, with index -1, is refused by SetSelected.
      if ((change.uChanged & LVIF_STATE) && (change.uNewState & (LVIS_SELECTED | LVIS_FOCUSED)))
        SetSelected(change.iItem);
      result = 1;
      return true;
    }
    default:
      return false;
  }
}

// The list draws nothing itself; its texts serve those who read them: the
// status as its filter's name, then the text columns.
void RegisterListPane::GiveCellText(NMLVDISPINFOW& info) {
  if (!(info.item.mask & LVIF_TEXT) || info.item.pszText == nullptr || info.item.cchTextMax <= 0) return;
  const int row = info.item.iItem;
  const int slot = columns_.SlotAt(info.item.iSubItem);
  std::u16string text;
  if (slot == kStatusSlot && rows_.IsRow(row)) {
    // The tests run from most to least specific, so a downloaded row is named so whatever its
    // status. The numbers are offsets into the filter names: a cleared row takes name 3, while a
    // void one has none and gives an empty text.
    const int filter = rows_.IsDownloaded(row) ? 5
                       : rows_.IsImported(row) ? 6
                       : rows_.StatusIcon(row) == kReconciledIcon ? 1
                       : rows_.StatusIcon(row) == kVoidIcon ? -1
                       : rows_.IsCleared(row) ? 3 : 4;
    if (filter >= 0) text = KVUserMessage::LoadText(kRegisterFilterNameId + filter, 50);
  } else if (slot > kIconSlot) {
    text = rows_.Text(row, slot);
  }
  // Cuts the text to the caller's buffer and always ends it with a null. The icon column and
  // unknown columns get an empty string.
  lstrcpynW(info.item.pszText, text.c_str(), info.item.cchTextMax);
}

// ---------------------------------------------------------------- drawing

bool RegisterListPane::OnMeasureItem(MEASUREITEMSTRUCT& item) {
  // Without a font of its own the list keeps the row height Windows proposed.
  if (item.CtlID != static_cast<UINT>(kListId) || !list_.Font().HasFont()) return false;
  item.itemHeight = static_cast<UINT>(list_.Font().RowHeight(static_cast<int>(item.itemHeight)));
  return true;
}

void RegisterListPane::DrawRow(const DRAWITEMSTRUCT& item) {
  const int row = static_cast<int>(item.itemID);
  if (!rows_.IsRow(row)) return;
  // Keeps the texts from painting boxes over the row background drawn next.
  SetBkMode(item.hDC, TRANSPARENT);
  KVListRowPainter painter(item, {rowColour_, GetBkColor(item.hDC)});
  painter.PaintBackground();
  for (int slot = 0; slot < kRegisterSlotCount; ++slot) {
    const int column = columns_.DisplayColumnOf(slot);
    if (column < 0) continue;
    if (slot == kStatusSlot) {
      painter.PaintSmallIcon(column, rows_.StatusIcon(row));
    } else if (slot == kIconSlot) {
      DrawCategoryIcon(item, row, column);
    } else {
      RECT cell = painter.CellRect(column);
      // Taken from both sides, so a cell 60 pixels wide leaves 50 for the text and right-aligned
      // amounts stay clear of the next column.
      cell.left += kCellInset;
      cell.right -= kCellInset;
      const bool isAmount = slot == kAmountSlot || slot == kBalanceSlot;
      const std::int64_t amount = slot == kAmountSlot ? rows_.Amount(row) : rows_.RunningBalance(row);
      if (isAmount)
        painter.PaintAmountText(rows_.Text(row, slot).c_str(), cell, amount, DT_RIGHT);
      else
        painter.PaintText(rows_.Text(row, slot).c_str(), cell, DT_LEFT);
    }
  }
}

void RegisterListPane::DrawCategoryIcon(const DRAWITEMSTRUCT& item, int row, int column) {
  const StripInfo* strip = KVIconStrips::Cells(0);
  if (strip_ == nullptr || strip == nullptr) return;
  // Centres the icon by halving the space left over: a 16 pixel cell in a 24 pixel column starts 4
  // pixels in. The height is treated the same way.
  const int x = CellLeft(item, column) + (list_.ColumnWidth(column) - strip->cellWidth) / 2;
  const int y = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - strip->cellHeight) / 2;
  KVIconStrips::Draw(0, rows_.CategoryIcon(row), item.hDC, x, y);
}
