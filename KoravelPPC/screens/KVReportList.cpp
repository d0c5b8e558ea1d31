#include "screens/KVReportList.h"

#include <algorithm>

#include "model/CKVPreferences.h"

namespace {
constexpr int kHeadingChars = 100;
}

HWND KVReportList::Create(HINSTANCE instance, HWND parent, int controlId, const RECT& position,
                          DWORD extraStyle, DWORD exStyle) {
  Destroy();
  list_ = CreateWindowExW(0, WC_LISTVIEWW, nullptr, kBaseStyle | extraStyle, position.left,
                          position.top, position.right - position.left,
                          position.bottom - position.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance,
                          nullptr);
  if (list_ == nullptr) return nullptr;
  controlId_ = controlId;
  if (exStyle != 0) SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, exStyle, exStyle);
  return list_;
}

void KVReportList::Destroy() {
  if (list_ != nullptr) DestroyWindow(list_);
  list_ = nullptr;
  columns_ = 0;
  font_.Release();
}

bool KVReportList::AddColumn(const KVListColumn& column) {
  if (list_ == nullptr) return false;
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
  if (list_ != nullptr) SendMessageW(list_, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width < 0 ? 0 : width, 0));
}

void KVReportList::FillBelow(const RECT& client, int top, bool spanFirstColumn) {
  if (list_ == nullptr) return;
  MoveWindow(list_, 0, top, client.right - client.left, client.bottom - top, TRUE);
  if (!spanFirstColumn) return;
  RECT listClient{};
  GetClientRect(list_, &listClient);
  SetColumnWidth(0, listClient.right - listClient.left - 2);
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
  for (int i = 0; i < columns_; ++i) SetColumnWidth(i, widths[i]);
  FitColumns();
  return true;
}

bool KVReportList::SaveColumnWidths(CKVPreferences* settings, const char16_t* valueName) const {
  if (settings == nullptr || columns_ == 0) return false;
  std::vector<std::int32_t> widths = PreferredWidths();
  return settings->SetColumnWidths(valueName, widths.data(), widths.size());
}

void KVReportList::FitColumns() { FitColumns({}); }

void KVReportList::FitColumns(const std::vector<std::int32_t>& preferred) {
  if (list_ == nullptr || columns_ == 0) return;
  std::vector<std::int32_t> widths = ColumnWidths();
  preferred_ = widths;
  for (std::size_t i = 0; i < preferred_.size() && i < preferred.size(); ++i)
    if (preferred[i] > 0) preferred_[i] = preferred[i];
  RECT client{};
  GetClientRect(list_, &client);
  // A bar the rows will need and the list does not show yet takes its room too.
  int available = client.right - client.left;
  if ((GetWindowLongW(list_, GWL_STYLE) & WS_VSCROLL) == 0) available -= ScrollBarWidthFor(RowCount());
  std::int64_t total = 0;
  for (std::int32_t width : widths) total += std::max(0, width);
  if (available > 0 && total > available) {
    for (int i = 0; i < columns_; ++i) {
      auto& width = widths[static_cast<std::size_t>(i)];
      width = static_cast<std::int32_t>(std::max(0, width) * static_cast<std::int64_t>(available) / total);
      SetColumnWidth(i, width);
    }
  }
  fitted_ = ColumnWidths();
}

std::vector<std::int32_t> KVReportList::PreferredWidths() const {
  std::vector<std::int32_t> widths = ColumnWidths();
  if (fitted_.size() != widths.size() || preferred_.size() != widths.size()) return widths;
  for (std::size_t i = 0; i < widths.size(); ++i)
    if (widths[i] == fitted_[i]) widths[i] = preferred_[i];
  return widths;
}

void KVReportList::InsertTextRow(int row, const std::vector<std::u16string>& texts) {
  if (list_ == nullptr) return;
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  std::u16string first = texts.empty() ? u"" : texts[0];
  item.pszText = first.data();
  const int at = static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  for (std::size_t column = 1; column < texts.size(); ++column) {
    std::u16string text = texts[column];
    LVITEMW cell{};
    cell.iSubItem = static_cast<int>(column);
    cell.pszText = text.data();
    SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&cell));
  }
}

void KVReportList::SetRowCount(int rows) {
  if (list_ != nullptr) SendMessageW(list_, LVM_SETITEMCOUNT, rows, 0);
}

int KVReportList::RowCount() const {
  return list_ ? static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

int KVReportList::ScrollBarWidthFor(int rows) const {
  const int perPage = static_cast<int>(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
  return perPage < rows ? GetSystemMetrics(SM_CXVSCROLL) : 0;
}

int KVReportList::Selected() const {
  if (list_ == nullptr) return -1;
  return static_cast<int>(
      SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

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

int KVReportList::ReachedRow(const NMHDR& itemChanged) {
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(itemChanged);
  const bool reached = (change.uChanged & LVIF_STATE) && (change.uNewState & (LVIS_FOCUSED | LVIS_SELECTED));
  return reached ? change.iItem : -1;
}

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
