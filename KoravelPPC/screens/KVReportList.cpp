/*
 * Wraps a report-style list view window and keeps its columns fitted to the width at hand.
 * AddColumn fills specs_ and headings_ in step with the window's columns, the text setters record
 * measured widths in specs_, and FitColumns stores the preferred widths and lets Refit work out
 * and apply the real ones. Until the first FitColumns the columns keep the widths they were given;
 * after it fitted_ is not empty, and changes of size, texts or the need of a scroll bar fit again.
 * The static methods at the end read notifications and need no list object.
 */
#include "screens/KVReportList.h"

#include <algorithm>
#include <map>
#include <utility>

#include "model/CKVPreferences.h"
#include "screens/KVTextExtent.h"

namespace {
constexpr int kHeadingChars = 100;

// Maps window handles to their wrappers for Of. Being a static inside the function, the map is
// built on first use, whatever the order of start-up.
std::map<HWND, KVReportList*>& Lists() {
  static std::map<HWND, KVReportList*> lists;
  return lists;
}
}

// A second call replaces the first window. On failure the object is left as after Destroy and null
// comes back.
HWND KVReportList::Create(HINSTANCE instance, HWND parent, int controlId, const RECT& position,
                          DWORD extraStyle, DWORD exStyle) {
  Destroy();
  list_ = CreateWindowExW(0, WC_LISTVIEWW, nullptr, kBaseStyle | extraStyle, position.left,
                          position.top, position.right - position.left,
                          position.bottom - position.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance,
                          nullptr);
  if (list_ == nullptr) return nullptr;
  Lists()[list_] = this;
  controlId_ = controlId;
  if (exStyle != 0) SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, exStyle, exStyle);
  return list_;
}

KVReportList* KVReportList::Of(HWND list) {
  const auto found = Lists().find(list);
  return found == Lists().end() ? nullptr : found->second;
}

// The map entry goes before the window, so Of finds no wrapper for a handle that is being
// destroyed. rule_ stays, so a list created again is fitted by the same rule.
void KVReportList::Destroy() {
  if (list_ != nullptr) Lists().erase(list_);
  if (list_ != nullptr) DestroyWindow(list_);
  list_ = nullptr;
  columns_ = 0;
  specs_.clear();
  headings_.clear();
  preferred_.clear();
  fitted_.clear();
  fittedSpecs_.clear();
  fittedWithBar_ = false;
  font_.Release();
}

// Appends at the right. columns_, specs_ and headings_ grow only after the window took the column,
// which keeps their indices equal to the window's column numbers.
bool KVReportList::AddColumn(const KVListColumn& column) {
  if (list_ == nullptr) return false;
  // The title string wins over the resource id, and with neither the heading is empty. Both calls
  // count the terminator, so at most 99 characters are kept.
  WCHAR heading[kHeadingChars + 1] = {};
  if (column.title != nullptr)
    lstrcpynW(heading, column.title, kHeadingChars);
  else if (column.titleId != 0)
    LoadStringW(reinterpret_cast<HINSTANCE>(GetWindowLongW(list_, GWL_HINSTANCE)), column.titleId,
                heading, kHeadingChars);
  LVCOLUMNW info{};
  info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  info.fmt = column.format;
  info.cx = column.width;
  info.pszText = heading;
  info.iSubItem = columns_;
  if (column.image >= 0) {
    info.mask |= LVCF_IMAGE;
    info.iImage = column.image;
  }
  if (SendMessageW(list_, LVM_INSERTCOLUMNW, columns_, reinterpret_cast<LPARAM>(&info)) < 0)
    return false;
  ++columns_;
  KVColumnSpec spec = column.fit;
  if (spec.kind == KVColumnKind::kImage && spec.imageWidth <= 0) spec.imageWidth = column.width;
  specs_.push_back(spec);
  headings_.emplace_back(heading);
  return true;
}

void KVReportList::SetHeaderImages(HIMAGELIST images) {
  if (list_ != nullptr)
    SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_HEADER, reinterpret_cast<LPARAM>(images));
}

int KVReportList::ColumnWidth(int column) const {
  return list_ ? static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, column, 0)) : 0;
}

void KVReportList::SetColumnWidth(int column, int width) {
  // Negative widths ask a list view to size the column itself, so they are sent as 0.
  if (list_ != nullptr) SendMessageW(list_, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width < 0 ? 0 : width, 0));
}

void KVReportList::Place(const RECT& position) {
  if (list_ == nullptr) return;
  MoveWindow(list_, position.left, position.top, position.right - position.left, position.bottom - position.top,
             TRUE);
  if (!fitted_.empty()) FitColumns();
}

std::vector<std::int32_t> KVReportList::ColumnWidths() const {
  std::vector<std::int32_t> widths;
  for (int i = 0; i < columns_; ++i) widths.push_back(ColumnWidth(i));
  return widths;
}

bool KVReportList::LoadColumnWidths(const CKVPreferences* settings, const char16_t* valueName) {
  if (settings == nullptr || columns_ == 0) return false;
  std::vector<std::int32_t> widths(columns_);
  if (!settings->GetColumnWidths(valueName, widths.data(), widths.size())) return false;
  // Applied to the columns first, since FitColumns reads the preferred widths back through
  // PreferredWidths.
  for (int i = 0; i < columns_; ++i) SetColumnWidth(i, widths[i]);
  FitColumns();
  return true;
}

bool KVReportList::SaveColumnWidths(CKVPreferences* settings, const char16_t* valueName) const {
  if (settings == nullptr || columns_ == 0) return false;
  // Saves what the user prefers, not the widths squeezed to the present screen.
  std::vector<std::int32_t> widths = PreferredWidths();
  return settings->SetColumnWidths(valueName, widths.data(), widths.size());
}

void KVReportList::FitColumns() { FitColumns(PreferredWidths()); }

void KVReportList::FitColumns(const std::vector<std::int32_t>& preferred) {
  if (list_ == nullptr || columns_ == 0) return;
  preferred_.assign(static_cast<std::size_t>(columns_), 0);
  for (std::size_t i = 0; i < preferred_.size() && i < preferred.size(); ++i)
    preferred_[i] = std::max(0, preferred[i]);
  Refit();
}

// From here on the rule's widths replace KVColumnFit's, and all preferences start at 0; an empty
// rule goes back to KVColumnFit.
void KVReportList::FitColumnsBy(WidthRule rule) {
  rule_ = std::move(rule);
  FitColumns({});
}

void KVReportList::Refit() {
  // A fit can show or hide the horizontal bar, and so change the rows' need
  // of the vertical one: fitted again while the width it had moves.
  for (int round = 0; round < 2; ++round) {
    const int available = AvailableWidth();
    const int readable = ReadableWidth();
    const int least = LeastWidth();
    // Works on a copy, so defaults measured now are not stored in specs_ and are measured afresh
    // at the next fit.
    std::vector<KVColumnSpec> specs = specs_;
    for (std::size_t i = 0; i < specs.size(); ++i) {
      KVColumnSpec& spec = specs[i];
      spec.preferred = preferred_[i];
      KVTextWidths& text = spec.text;
      // Zero or less means no limit was set. With a readable width of 60 and a least of 30, a
      // minimum of 60 may shrink to 30, one of 100 to 70, and one of 20 stays at 20.
      if (spec.kind == KVColumnKind::kText && text.minimum <= 0) text.minimum = readable;
      // A text column gives way for amounts by what a word has over "n...".
      if (spec.kind == KVColumnKind::kText && text.least <= 0)
        text.least = std::min(text.minimum, std::max(least, text.minimum - (readable - least)));
      // Amounts and dates keep their heading whole.
      if (spec.kind == KVColumnKind::kAmount) spec.amount.heading = TextNeed({headings_[i]}, CellPadding());
      if (spec.kind == KVColumnKind::kDate) spec.date.heading = TextNeed({headings_[i]}, CellPadding());
    }
    std::vector<int> widths = rule_ ? rule_(available) : KVColumnFit::Fit(available, specs);
    widths.resize(static_cast<std::size_t>(columns_), 0);
    for (int i = 0; i < columns_; ++i)
      if (ColumnWidth(i) != widths[static_cast<std::size_t>(i)]) SetColumnWidth(i, widths[static_cast<std::size_t>(i)]);
    // Read back from the window, so PreferredWidths compares with what the list really took.
    fitted_ = ColumnWidths();
    fittedSpecs_ = specs;
    fittedWithBar_ = RowsNeedBar();
    if (AvailableWidth() == available) break;
  }
}

// Tells a user's change from a fitted width. With 120 preferred and 90 fitted, a column still at
// 90 reports 120; dragged to 100 it reports 100. Before the first fit, or when a column was added
// since, the present widths are returned.
std::vector<std::int32_t> KVReportList::PreferredWidths() const {
  std::vector<std::int32_t> widths = ColumnWidths();
  if (fitted_.size() != widths.size() || preferred_.size() != widths.size()) return widths;
  for (std::size_t i = 0; i < widths.size(); ++i)
    if (widths[i] == fitted_[i]) widths[i] = preferred_[i];
  return widths;
}

void KVReportList::SetColumnTexts(int column, const KVColumnTexts& texts) {
  if (column < 0 || column >= static_cast<int>(specs_.size())) return;
  if (SetTexts(specs_[static_cast<std::size_t>(column)], texts) && !fitted_.empty()) FitColumns();
}

void KVReportList::SetColumnTexts(int column, const std::vector<std::u16string>& texts, int padding) {
  SetColumnTexts(column, MeasureTexts(texts, padding));
}

// Blank texts are left out, so they have no say in the ordinary width. With nothing to measure, or
// no device context, the result is a default KVColumnTexts.
KVColumnTexts KVReportList::MeasureTexts(const std::vector<std::u16string>& texts, int padding) const {
  std::vector<std::u16string> shown;
  for (const std::u16string& text : texts)
    if (!text.empty()) shown.push_back(text);
  const std::vector<int> widths = TextWidths(shown, padding);
  if (widths.empty()) return {};
  return {*std::max_element(widths.begin(), widths.end()), KVColumnFit::Ordinary(widths)};
}

KVColumnTexts KVReportList::MeasureSample(const std::vector<std::u16string>& widest, const std::u16string& ordinary,
                                          int padding) const {
  KVColumnTexts measured = MeasureTexts(widest, padding);
  measured.ordinary = ordinary.empty() ? 0 : TextNeed({ordinary}, padding);
  return measured;
}

// Stores only the widths the column's kind uses and tells whether the need changed, so callers can
// skip a fit. An amount keeps its heading width.
bool KVReportList::SetTexts(KVColumnSpec& spec, const KVColumnTexts& texts) {
  const KVColumnSpec was = spec;
  if (spec.kind == KVColumnKind::kText) spec.text.widest = texts.widest;
  if (spec.kind == KVColumnKind::kDate) spec.date.widest = texts.widest;
  if (spec.kind == KVColumnKind::kAmount) spec.amount = {texts.widest, spec.amount.heading, texts.ordinary};
  return spec.Widest() != was.Widest() || spec.amount.ordinary != was.amount.ordinary;
}

void KVReportList::SetColumnMinimum(int column, int minimum) {
  if (column < 0 || column >= static_cast<int>(specs_.size()) ||
      specs_[static_cast<std::size_t>(column)].text.minimum == minimum)
    return;
  specs_[static_cast<std::size_t>(column)].text.minimum = minimum;
  if (!fitted_.empty()) FitColumns();
}

void KVReportList::SetColumnLeast(int column, int least) {
  if (column < 0 || column >= static_cast<int>(specs_.size()) || specs_[static_cast<std::size_t>(column)].text.least == least)
    return;
  specs_[static_cast<std::size_t>(column)].text.least = least;
  if (!fitted_.empty()) FitColumns();
}

int KVReportList::ReadableWidth() const { return TextNeed({KVColumnFit::kReadableSample}, CellPadding()); }

int KVReportList::LeastWidth() const { return TextNeed({KVColumnFit::kLeastSample}, CellPadding()); }

int KVReportList::TextNeed(const std::vector<std::u16string>& texts, int padding) const {
  const std::vector<int> widths = TextWidths(texts, padding);
  return widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
}

// Runs `measure` on the list's device context with the list's font selected, since GetDC does not
// bring the control's font along. The old font goes back before ReleaseDC. Returns false, without
// calling `measure`, when there is no window or context.
template <class Measure>
bool KVReportList::WithListFont(Measure measure) const {
  HDC dc = list_ != nullptr ? GetDC(list_) : nullptr;
  if (dc == nullptr) return false;
  HFONT font = font_.HasFont() ? font_.Handle() : reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0));
  HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
  measure(dc);
  if (previous != nullptr) SelectObject(dc, previous);
  ReleaseDC(list_, dc);
  return true;
}

std::vector<int> KVReportList::TextWidths(const std::vector<std::u16string>& texts, int padding) const {
  std::vector<int> widths;
  WithListFont([&](HDC dc) {
    widths.reserve(texts.size());
    for (const std::u16string& text : texts) widths.push_back(KVTextExtent::Width(dc, text) + padding);
  });
  return widths;
}

int KVReportList::CharactersWidth(int count) const {
  TEXTMETRICW metrics{};
  WithListFont([&](HDC dc) { GetTextMetricsW(dc, &metrics); });
  // A third of average plus maximum stands for one character: 6 and 12 give 18 / 3 = 6, so ten
  // characters take 60. Without a list the metrics stay 0 and so does the result.
  return count * ((metrics.tmAveCharWidth + metrics.tmMaxCharWidth) / 3);
}

// Gives 2 * 3 + 2 = 8 at 96 DPI and 2 * 6 + 2 = 14 at 192.
int KVReportList::CellPadding() {
  // The list draws a cell's text 3 pixels (at 96 DPI) in from either side,
  // and a grid line on its last pixel.
  return 2 * (3 * GetDeviceCaps(nullptr, LOGPIXELSX) / 96) + 2;
}

bool KVReportList::RowsNeedBar() const { return list_ != nullptr && ScrollBarWidthFor(RowCount()) > 0; }

// The client width as it will be once the bar has come or gone. With a client of 200 and a bar of
// 13: shown but not needed gives 213, needed but not shown 187, otherwise 200.
int KVReportList::AvailableWidth() const {
  if (list_ == nullptr) return 0;
  RECT client{};
  GetClientRect(list_, &client);
  const bool shown = (GetWindowLongW(list_, GWL_STYLE) & WS_VSCROLL) != 0;
  const bool needed = RowsNeedBar();
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  return client.right - client.left + (shown && !needed ? bar : 0) - (!shown && needed ? bar : 0);
}

void KVReportList::RefitForRows() {
  if (!fitted_.empty() && RowsNeedBar() != fittedWithBar_) FitColumns();
}

void KVReportList::InsertTextRow(int row, const std::vector<std::u16string>& texts, LPARAM data) {
  if (list_ == nullptr) return;
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = row;
  item.lParam = data;
  std::u16string first = texts.empty() ? u"" : texts[0];
  item.pszText = first.data();
  // The list answers with the index it used, which differs from `row` when that lies past the end;
  // the other cells follow that index.
  const int at = static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  for (std::size_t column = 1; column < texts.size(); ++column) {
    std::u16string text = texts[column];
    LVITEMW cell{};
    cell.iSubItem = static_cast<int>(column);
    cell.pszText = text.data();
    SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&cell));
  }
  // A row more can bring the bar, never take it.
  if (!fittedWithBar_) RefitForRows();
}

void KVReportList::DeleteRow(int row) {
  if (list_ == nullptr) return;
  SendMessageW(list_, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
  if (fittedWithBar_) RefitForRows();
}

// Replaces all rows, then measures the new texts for the columns. The rows go in first, so the
// closing fit sees the new row count.
void KVReportList::SetTextRows(const std::vector<std::vector<std::u16string>>& rows) {
  if (list_ == nullptr) return;
  SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t row = 0; row < rows.size(); ++row) InsertTextRow(static_cast<int>(row), rows[row]);
  bool changed = false;
  for (std::size_t column = 0; column < specs_.size(); ++column) {
    KVColumnSpec& spec = specs_[column];
    if (spec.kind == KVColumnKind::kImage) continue;
    std::vector<std::u16string> texts;
    for (const std::vector<std::u16string>& row : rows)
      if (column < row.size()) texts.push_back(row[column]);
    // A text column wants its heading whole too.
    if (spec.kind == KVColumnKind::kText) texts.push_back(headings_[column]);
    // SetTexts stands before the ||, so it runs for each column even when an earlier one changed.
    changed = SetTexts(spec, MeasureTexts(texts, CellPadding())) || changed;
  }
  if (changed && !fitted_.empty()) FitColumns();
  else RefitForRows();
}

void KVReportList::SetRowCount(int rows) {
  if (list_ == nullptr) return;
  SendMessageW(list_, LVM_SETITEMCOUNT, rows, 0);
  RefitForRows();
}

int KVReportList::RowCount() const {
  return list_ ? static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

// With 10 full rows on a page, 10 rows need no bar and 11 do. The window must exist.
int KVReportList::ScrollBarWidthFor(int rows) const {
  const int perPage = static_cast<int>(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
  return perPage < rows ? GetSystemMetrics(SM_CXVSCROLL) : 0;
}

// Searches from before the first row, so with several selected rows the topmost is returned; -1
// when none is.
int KVReportList::Selected() const {
  if (list_ == nullptr) return -1;
  return static_cast<int>(
      SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Sets selection and focus together and scrolls the row into view. Other rows are not cleared
// here: a single-selection list does that itself.
void KVReportList::Select(int row) {
  if (list_ == nullptr || row < 0) return;
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  EnsureVisible(row);
}

void KVReportList::EnsureVisible(int row) {
  if (list_ != nullptr && row >= 0) SendMessageW(list_, LVM_ENSUREVISIBLE, row, FALSE);
}

bool KVReportList::IsContextGesture(HWND view, const NMRGINFO& info) {
  SHRGINFO gesture{};
  gesture.cbSize = sizeof gesture;
  gesture.hwndClient = view;
  gesture.ptDown = info.ptAction;
  gesture.dwFlags = SHRG_RETURNCMD | SHRG_NOANIMATION;
  return SHRecognizeGesture(&gesture) == GN_CONTEXTMENU;
}

// A row that has lost both selection and focus also sends LVN_ITEMCHANGED, but with neither flag
// in its new state; that gives -1.
int KVReportList::ReachedRow(const NMHDR& itemChanged) {
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(itemChanged);
  const bool reached = (change.uChanged & LVIF_STATE) && (change.uNewState & (LVIS_FOCUSED | LVIS_SELECTED));
  return reached ? change.iItem : -1;
}

// Boils a notification down to a kind, row, column and point. A code not handled here returns the
// default notice, and a gesture's row is passed on unchecked, so a caller must test its range.
KVListNotice KVReportList::ReadNotice(HWND view, const NMHDR& header) {
  KVListNotice notice;
  switch (header.code) {
    case LVN_ITEMACTIVATE:
      notice.kind = KVListNotice::Kind::kActivated;
      notice.row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
      break;
    case LVN_ITEMCHANGED:
      notice.row = ReachedRow(header);
      if (notice.row >= 0) notice.kind = KVListNotice::Kind::kReached;
      notice.selected = (reinterpret_cast<const NMLISTVIEW&>(header).uNewState & LVIS_SELECTED) != 0;
      break;
    case LVN_COLUMNCLICK:
      notice.kind = KVListNotice::Kind::kColumnClicked;
      notice.column = reinterpret_cast<const NMLISTVIEW&>(header).iSubItem;
      break;
    case NM_RECOGNIZEGESTURE: {
      const auto& gesture = reinterpret_cast<const NMRGINFO&>(header);
      notice.kind = IsContextGesture(view, gesture) ? KVListNotice::Kind::kHeld : KVListNotice::Kind::kTapped;
      notice.row = static_cast<int>(gesture.dwItemSpec);
      notice.at = gesture.ptAction;
      break;
    }
    default:
      break;
  }
  return notice;
}
