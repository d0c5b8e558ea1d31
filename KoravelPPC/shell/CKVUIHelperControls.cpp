// The helper's controls: amount and digit edits, spin lists, the
// image-button bar, the icon strips, the small icons and the image list.
#include <cstring>
#include <cwctype>
#include <new>
#include <string>

#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"

namespace {

constexpr DWORD kAmountEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kEimNumbers = 1;
constexpr DWORD kSpinListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY;
constexpr DWORD kUpDownStyle = 0x50000267;

bool IsAsciiDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLetter(WCHAR c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Whether a typed character may enter an amount edit holding `text` with
// the caret at `caret`.
bool AcceptAmountChar(const std::u16string& text, int caret, WCHAR c, int decimals) {
  if (IsAsciiDigit(c)) {
    std::size_t point = text.find(u'.');
    if (point == std::u16string::npos) return true;
    int after = static_cast<int>(text.size() - point - 1);
    return !(after >= decimals && caret > static_cast<int>(point));
  }
  if (c == u'-') return text.empty() || (text[0] != u'-' && caret == 0);
  if (c == u'.') return text.find(u'.') == std::u16string::npos;
  if (IsAsciiLetter(c)) return false;
  return c < 0x20;  // control characters such as backspace
}

std::u16string WindowText(HWND window) {
  WCHAR buffer[101] = {};
  GetWindowTextW(window, buffer, 100);
  return buffer;
}

}  // namespace

// ------------------------------------------------------------ amount edits

HWND CKVUIHelper::CreateAmountEdit(const RECT* position, HWND parent, int decimals) {
  if (position == nullptr || parent == nullptr) return nullptr;
  HWND edit = CreateWindowExW(0, u"EDIT", u"", kAmountEditStyle, position->left, position->top,
                              position->right, position->bottom, parent, nullptr, instance_,
                              nullptr);
  if (edit == nullptr) return nullptr;
  SendMessageW(edit, EM_SETINPUTMODE, 0, kEimNumbers);
  lastAmountEdit_ = edit;
  amountDecimals_ = decimals;
  WNDPROC filter = decimals > 0 ? &CKVUIHelper::AmountEditProc : &CKVUIHelper::DigitsEditProc;
  WNDPROC previous = reinterpret_cast<WNDPROC>(
      SetWindowLongW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(filter)));
  if (previousEditProc_ == nullptr) previousEditProc_ = previous;
  return edit;
}

LRESULT CKVUIHelper::AmountEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CKVUIHelper& self = GetInstance();
  if (message == WM_CHAR) {
    DWORD start = 0;
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    if (!AcceptAmountChar(WindowText(window), static_cast<int>(start),
                          static_cast<WCHAR>(wParam), self.amountDecimals_))
      return 0;
  }
  return CallWindowProcW(self.previousEditProc_, window, message, wParam, lParam);
}

LRESULT CKVUIHelper::DigitsEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CKVUIHelper& self = GetInstance();
  if (message == WM_CHAR && !IsAsciiDigit(static_cast<WCHAR>(wParam)) && wParam != VK_BACK)
    return 0;
  return CallWindowProcW(self.previousEditProc_, window, message, wParam, lParam);
}

// -------------------------------------------------------------- spin lists

BOOL CKVUIHelper::CreateSpinList(HINSTANCE instance, HWND parent, HWND* listBox, HWND* upDown,
                                 const RECT* position, bool withBorder) {
  if (parent == nullptr || listBox == nullptr || upDown == nullptr || position == nullptr)
    return FALSE;
  DWORD style = kSpinListStyle | (withBorder ? WS_BORDER : 0);
  *listBox = CreateWindowExW(0, u"LISTBOX", nullptr, style, position->left, position->top,
                             position->right, position->bottom, parent, nullptr, instance, nullptr);
  *upDown = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, kUpDownStyle, 0, 0, 0, 0, parent, nullptr,
                            instance, nullptr);
  if (*listBox == nullptr || *upDown == nullptr) return FALSE;
  SendMessageW(*upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(*listBox), 0);
  WNDPROC button = reinterpret_cast<WNDPROC>(SetWindowLongW(
      *upDown, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CKVUIHelper::SpinButtonProc)));
  WNDPROC list = reinterpret_cast<WNDPROC>(SetWindowLongW(
      *listBox, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CKVUIHelper::SpinListProc)));
  if (previousSpinButtonProc_ == nullptr) previousSpinButtonProc_ = button;
  if (previousSpinListProc_ == nullptr) previousSpinListProc_ = list;
  return TRUE;
}

LRESULT CKVUIHelper::SpinButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN)
    SendMessageW(GetParent(window), WM_APP_SPIN_NOTIFY, 0, reinterpret_cast<LPARAM>(window));
  return CallWindowProcW(GetInstance().previousSpinButtonProc_, window, message, wParam, lParam);
}

LRESULT CKVUIHelper::SpinListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_LEFT || wParam == VK_RIGHT))
    SendMessageW(GetParent(window), WM_APP_SPIN_NOTIFY, 0, reinterpret_cast<LPARAM>(window));
  return CallWindowProcW(GetInstance().previousSpinListProc_, window, message, wParam, lParam);
}

// -------------------------------------------------------- image-button bar

int CKVUIHelper::InitButtonBar(ButtonBarInfo* info) {
  bar_.Free();
  if (info == nullptr) return 0;
  bar_.Init(*info, instance_);
  info->bitmap = bar_.Info().bitmap;
  return 1;
}

// ------------------------------------------------------------- icon strips

int CKVUIHelper::InitStripInfo() {
  strips_[0] = StripInfo{0, 0, 12, 10, 4, 8, 9, 4, 4, 7};
  strips_[1] = StripInfo{0, 0, 18, 15, 3, 8, 9, 6, 6, 7};
  strips_[2] = StripInfo{0, 0, 24, 20, 4, 8, 9, 8, 8, 7};
  return 1;
}

StripInfo* CKVUIHelper::GetStripInfo(int strip) {
  return strip >= 0 && strip <= 2 ? &strips_[strip] : nullptr;
}

HBITMAP CKVUIHelper::LoadStripBitmap(int strip) {
  static constexpr UINT kIds[] = {kStrip0BitmapId, kStrip1BitmapId, kStrip2BitmapId};
  stripBitmap_ = strip >= 0 && strip <= 2 ? LoadBitmapW(instance_, MAKEINTRESOURCEW(kIds[strip]))
                                          : nullptr;
  return stripBitmap_;
}

void CKVUIHelper::GetStripCell(int icon, int* group, int* position, int cellsPerGroup,
                               int groupCount) {
  if (group == nullptr || position == nullptr || cellsPerGroup <= 0) return;
  int g = icon / cellsPerGroup;
  *group = g < groupCount ? g : groupCount - 1;
  *position = icon % cellsPerGroup;
}

void CKVUIHelper::GetStripCellOrigin(int* x, int* y, const StripInfo* info) {
  if (x == nullptr || y == nullptr || info == nullptr) return;
  *x = info->margin + (info->horizontalGap + info->cellWidth) * info->lastColumn;
  *y = info->margin + (info->verticalGap + info->cellHeight) * info->lastRow;
}

int CKVUIHelper::DrawStripIcon(int strip, int icon, HDC dc, int x, int y) {
  StripInfo* info = GetStripInfo(strip);
  if (info == nullptr) return 1;
  // Only the cells of the strip are pictures; other numbers draw nothing.
  if (icon <= 0 || icon >= info->cellsPerGroup * info->groupCount || stripBitmap_ == nullptr)
    return 1;
  GetStripCell(icon, &info->lastColumn, &info->lastRow, info->cellsPerGroup, info->groupCount);
  int sourceX = 0, sourceY = 0;
  GetStripCellOrigin(&sourceX, &sourceY, info);
  TransparentImage(dc, x, y, info->cellWidth, info->cellHeight, stripBitmap_, sourceX, sourceY,
                   info->cellWidth, info->cellHeight, transparentKey_);
  return 1;
}

int CKVUIHelper::DrawSmallIcon(int icon, HDC dc, const RECT& rect) {
  if (smallIconBitmap_ == nullptr || dc == nullptr) return 0;
  TransparentImage(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   smallIconBitmap_, 16 * icon, 0, 16, 15, kSmallIconTransparent);
  return 1;
}

HIMAGELIST CKVUIHelper::CreateImageList() {
  if (imageList_ != nullptr) return imageList_;
  imageList_ = ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, 2, 0);
  if (imageList_ == nullptr) return nullptr;
  for (UINT id : {kHeaderIconAId, kHeaderIconBId}) {
    HICON icon = LoadIconW(instance_, MAKEINTRESOURCEW(id));
    if (icon == nullptr) continue;
    ImageList_AddIcon(imageList_, icon);
    DestroyIcon(icon);
  }
  return imageList_;
}

void CKVUIHelper::DestroyImageList() {
  if (imageList_ != nullptr) ImageList_Destroy(imageList_);
  imageList_ = nullptr;
}
