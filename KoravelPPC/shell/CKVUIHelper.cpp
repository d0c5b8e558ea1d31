#include "shell/CKVUIHelper.h"

#include <cstring>
#include <cwchar>
#include <new>
#include <string>

#include "model/Amounts.h"

namespace {

constexpr int kTitleChars = 100;

WCHAR* CopyWide(const WCHAR* text, int length) {
  WCHAR* copy = new (std::nothrow) WCHAR[length + 1]();
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, sizeof(WCHAR) * length);
  return copy;
}

int WideLength(const WCHAR* text) { return text ? lstrlenW(text) : 0; }

int TextWidth(HDC dc, const WCHAR* text, int length) {
  SIZE size{};
  GetTextExtentExPointW(dc, text, length, 0, nullptr, nullptr, &size);
  return size.cx;
}

}  // namespace

CKVUIHelper& CKVUIHelper::GetInstance() {
  static CKVUIHelper helper;
  return helper;
}

CKVUIHelper::CKVUIHelper() = default;

CKVUIHelper::~CKVUIHelper() { ReleaseResources(); }

int CKVUIHelper::Init(HINSTANCE instance) {
  instance_ = instance;
  InitStripInfo();
  if (smallIconBitmap_ == nullptr)
    smallIconBitmap_ = LoadBitmapW(instance, MAKEINTRESOURCEW(kSmallIconBitmapId));
  waitCursor_ = LoadCursorW(nullptr, IDC_WAIT);
  return smallIconBitmap_ != nullptr ? 1 : 0;
}

int CKVUIHelper::SetInstance(HINSTANCE instance) {
  instance_ = instance;
  return 1;
}

void CKVUIHelper::ReleaseResources() {
  if (smallIconBitmap_ != nullptr) DeleteObject(smallIconBitmap_);
  smallIconBitmap_ = nullptr;
  if (stripBitmap_ != nullptr) stripBitmap_ = nullptr;  // the strip's caller deletes it
  DestroyImageList();
}

// ------------------------------------------------------------------ screen

bool CKVUIHelper::IsHighResScreen() {
  return IsHighResSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

bool CKVUIHelper::IsSquareScreen() {
  return IsSquareSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

DWORD CKVUIHelper::GetDpi(HWND window) {
  if (window == nullptr) return (96u << 16) | 96u;
  HDC dc = GetDC(window);
  if (dc == nullptr) return (96u << 16) | 96u;
  DWORD x = static_cast<DWORD>(GetDeviceCaps(dc, LOGPIXELSX));
  DWORD y = static_cast<DWORD>(GetDeviceCaps(dc, LOGPIXELSY));
  ReleaseDC(window, dc);
  return (x << 16) | (y & 0xFFFF);
}

// ------------------------------------------------------- controls, drawing

HWND CKVUIHelper::CreateLabel(UINT stringId, const RECT& position, HWND parent, LPCWSTR text) {
  WCHAR loaded[kTitleChars + 1] = {};
  if (text == nullptr && stringId != 0) LoadStringW(instance_, stringId, loaded, kTitleChars);
  return CreateWindowExW(0, u"STATIC", text ? text : loaded, WS_CHILD | WS_VISIBLE, position.left,
                         position.top, position.right, position.bottom, parent, nullptr,
                         instance_, nullptr);
}

HFONT CKVUIHelper::SetControlFont(const LOGFONTW* font, HWND control) {
  if (font == nullptr || control == nullptr) return nullptr;
  HFONT created = CreateFontIndirectW(font);
  if (created == nullptr) return nullptr;
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(created), TRUE);
  return created;
}

HFONT CKVUIHelper::SetSerifFont(HWND control) {
  // 16 by 8 pixels at 96 DPI, scaled as every other size.
  const int dpi = static_cast<int>(GetDpi(control) & 0xFFFF);
  LOGFONTW font{};
  font.lfHeight = 16 * dpi / 96;
  font.lfWidth = 8 * dpi / 96;
  font.lfWeight = 600;
  font.lfOutPrecision = 6;
  font.lfPitchAndFamily = 0x51;
  const char16_t face[] = u"Times New Roman";
  std::memcpy(font.lfFaceName, face, sizeof face);
  return SetControlFont(&font, control);
}

int CKVUIHelper::SetTitleColor(COLORREF color) {
  titleColor_ = color;
  return 1;
}

int CKVUIHelper::PaintTitle(HWND window, HDC dc, UINT stringId) {
  if (window == nullptr || dc == nullptr) return 0;
  WCHAR text[kTitleChars + 1] = {};
  LoadStringW(instance_, stringId, text, kTitleChars);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  return PaintTitleText(window, dc, text) ? 1 : 0;
}

int CKVUIHelper::PaintTitleText(HWND window, HDC dc, LPCWSTR text) {
  if (window == nullptr || dc == nullptr || text == nullptr) return 0;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  LOGFONTW font{};
  font.lfHeight = metrics.tmHeight < 15 ? 15 : metrics.tmHeight;
  font.lfWidth = metrics.tmAveCharWidth;
  font.lfWeight = 600;
  font.lfCharSet = metrics.tmCharSet;
  font.lfOutPrecision = 6;
  font.lfPitchAndFamily = 2;
  HFONT bold = CreateFontIndirectW(&font);
  if (bold == nullptr) return 0;
  HGDIOBJ previousFont = SelectObject(dc, bold);
  COLORREF color = titleColor_ != 0 ? titleColor_ : GetSysColor(COLOR_ACTIVECAPTION);
  COLORREF previousColor = SetTextColor(dc, color);
  int previousMode = SetBkMode(dc, TRANSPARENT);
  RECT client{};
  GetClientRect(window, &client);
  int height = font.lfHeight > 20 ? font.lfHeight : 20;
  if (IsHighResScreen() && height < 40) height = 40;
  RECT box{client.left + 2, client.top, client.right, client.top + height};
  DrawTextW(dc, text, -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SetBkMode(dc, previousMode);
  SetTextColor(dc, previousColor);
  SelectObject(dc, previousFont);
  DeleteObject(bold);
  return 1;
}

HWND CKVUIHelper::ActivateWindow(LPCWSTR className, LPCWSTR title) {
  HWND window = FindWindowW(className, title);
  if (window == nullptr) return nullptr;
  SetForegroundWindow(window);
  return window;
}

BOOL CKVUIHelper::ChooseColor(HWND owner, CHOOSECOLORW* record) {
  // Kept for the whole run, like the dialog's own custom swatches.
  static COLORREF customColours[16] = {};
  if (record == nullptr) return FALSE;
  *record = CHOOSECOLORW{};
  record->lStructSize = sizeof *record;
  record->hwndOwner = owner;
  record->lpCustColors = customColours;
  record->Flags = CC_ANYCOLOR;
  return ::ChooseColorW(record);
}

int CKVUIHelper::CloseDatePickerDropDown(HWND picker) {
  if (picker == nullptr) return 1;
  HWND calendar = reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
  if (calendar != nullptr) DestroyWindow(calendar);
  return 1;
}

HWND CKVUIHelper::CreateMenuBar(UINT menuId, HWND view, DWORD flags) {
  if (menuId == 0 || view == nullptr) return nullptr;
  SHMENUBARINFO info{};
  info.cbSize = sizeof info;
  info.hwndParent = view;
  info.dwFlags = flags | SHCMBF_HMENU;
  info.nToolBarId = menuId;
  info.hInstRes = instance_;
  if (!SHCreateMenuBar(&info) || info.hwndMB == nullptr) return nullptr;
  RECT viewRect{}, barRect{};
  GetWindowRect(view, &viewRect);
  GetWindowRect(info.hwndMB, &barRect);
  int height = (viewRect.bottom - viewRect.top) - (barRect.bottom - barRect.top);
  MoveWindow(view, viewRect.left, viewRect.top, viewRect.right - viewRect.left, height, FALSE);
  return info.hwndMB;
}

void CKVUIHelper::HideInputPanel() {
  SIPINFO info{};
  SHSipInfo(SPI_SETSIPINFO, 0, &info, 0);
}

bool CKVUIHelper::IsInputPanelShown() {
  SIPINFO info{};
  info.cbSize = sizeof info;
  return SHSipInfo(SPI_GETSIPINFO, 0, &info, 0) && (info.fdwFlags & SIPF_ON) != 0;
}

BOOL CKVUIHelper::ShowMessage(HWND owner, int textId, UINT flags, UINT captionId, LPCWSTR text) {
  WCHAR loaded[513] = {};
  if (text == nullptr) {
    if (textId < 0 || LoadStringW(instance_, static_cast<UINT>(textId), loaded, 512) == 0)
      return FALSE;
    text = loaded;
  }
  WCHAR caption[65] = {};
  LoadStringW(instance_, captionId, caption, 64);
  bool wasBusy = busy_;
  HideBusyCursor();
  HWND focus = GetFocus();
  int answer = MessageBoxW(owner, text, caption, flags);
  if (focus != nullptr) SetFocus(focus);
  if (wasBusy) ShowBusyCursor();
  return answer == IDOK || answer == IDYES;
}

// ------------------------------------------------------------------ cursor

int CKVUIHelper::ShowBusyCursor() {
  if (waitCursor_ == nullptr || busy_) return 0;
  SetCursor(waitCursor_);
  ShowCursor(TRUE);
  busy_ = true;
  return 1;
}

int CKVUIHelper::HideBusyCursor() {
  if (!busy_) return 0;
  SetCursor(nullptr);
  ShowCursor(FALSE);
  busy_ = false;
  return 1;
}

// ------------------------------------------------------------------- texts

WCHAR* CKVUIHelper::AnsiToWide(const char* text) {
  if (text == nullptr) return nullptr;
  int chars = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, nullptr, 0);
  if (chars <= 0) return nullptr;
  WCHAR* wide = new (std::nothrow) WCHAR[chars + 1]();
  if (wide == nullptr) return nullptr;
  MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, wide, chars);
  return wide;
}

char* CKVUIHelper::WideToAnsi(const WCHAR* text) {
  if (text == nullptr) return nullptr;
  int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return nullptr;
  char* narrow = new (std::nothrow) char[bytes + 1]();
  if (narrow == nullptr) return nullptr;
  WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, bytes, nullptr, nullptr);
  return narrow;
}

namespace {

bool AmountTextValid(const WCHAR* text) {
  std::u16string value(text);
  if (value == u"-" || value == u"." || value == u"-.") return false;
  std::size_t counted = value.size();
  if (!value.empty() && value[0] == u'-') --counted;
  if (value.find(u'.') != std::u16string::npos) --counted;
  if (counted >= 20) return false;
  char* narrow = CKVUIHelper::WideToAnsi(text);
  if (narrow == nullptr) return false;
  std::int64_t amount = ParseAmount(narrow, '.', ',');
  delete[] narrow;
  return IsAmountInRange(amount);
}

}  // namespace

int CKVUIHelper::ValidateAmountText(const WCHAR* text, bool strict) {
  if (text == nullptr) return 0;
  if (text[0] == 0 && !strict) return 1;
  if (text[0] != 0 && AmountTextValid(text)) return 1;
  // A required amount left empty is told like a malformed one.
  if (strict) {
    HWND owner = lastAmountEdit_ ? GetParent(lastAmountEdit_) : nullptr;
    ShowMessage(owner, kEnterValidAmountStringId, MB_ICONEXCLAMATION, kProductNameStringId,
                nullptr);
    if (lastAmountEdit_ != nullptr) SetFocus(lastAmountEdit_);
  }
  return 0;
}

WCHAR* CKVUIHelper::FormatAmountText(std::int64_t amount, bool showDecimals, const WCHAR* prefix) {
  char buffer[kAmountTextSize + 1] = {};
  FormatAmount(amount, buffer, showDecimals ? kAmountPlain : kAmountNoDecimals, '.');
  std::u16string text;
  if (prefix != nullptr) {
    text = prefix;
    text += u' ';
  }
  for (const char* c = buffer; *c; ++c) text += static_cast<char16_t>(*c);
  text += u' ';
  return CopyWide(text.c_str(), static_cast<int>(text.size()));
}

WCHAR* CKVUIHelper::FitTextWithEllipsis(HDC dc, const WCHAR* text, int width) {
  if (dc == nullptr || text == nullptr) return nullptr;
  int length = WideLength(text);
  if (TextWidth(dc, text, length) <= width) return CopyWide(text, length);
  std::u16string candidate;
  for (int n = length; n >= 1; --n) {
    candidate.assign(text, n);
    candidate += u"...";
    if (TextWidth(dc, candidate.c_str(), static_cast<int>(candidate.size())) <= width)
      return CopyWide(candidate.c_str(), static_cast<int>(candidate.size()));
  }
  while (!candidate.empty() &&
         TextWidth(dc, candidate.c_str(), static_cast<int>(candidate.size())) > width)
    candidate.pop_back();
  return CopyWide(candidate.c_str(), static_cast<int>(candidate.size()));
}

WCHAR* CKVUIHelper::AbbreviateAmountText(HDC dc, const WCHAR* text, int width,
                                         bool withDecimals) {
  if (dc == nullptr || text == nullptr) return nullptr;
  int length = WideLength(text);
  if (TextWidth(dc, text, length) <= width) return CopyWide(text, length);
  // Amount texts end with a blank and may start with a currency prefix:
  // only the number itself is shortened.
  std::u16string all(text, length);
  std::size_t end = all.find_last_not_of(u' ');
  if (end == std::u16string::npos) return CopyWide(text, length);
  std::size_t start = all.find_last_of(u' ', end);
  start = start == std::u16string::npos ? 0 : start + 1;
  std::u16string prefix = all.substr(0, start);
  std::u16string number = all.substr(start, end + 1 - start);
  std::size_t n = number.size();
  std::size_t s = withDecimals && n >= 3 && number[n - 3] == u'.' ? 3 : 0;
  if (n < s + 3 + 1) return CopyWide(text, length);
  std::size_t keep = n - s - 3;  // whole digits before the last three
  bool onlySign = keep == 1 && number[0] == u'-';
  if (onlySign) return CopyWide(text, length);
  std::u16string result = prefix + number.substr(0, keep) + u"K";
  return CopyWide(result.c_str(), static_cast<int>(result.size()));
}

BOOL CKVUIHelper::IsValidFileName(const WCHAR* text) {
  if (text == nullptr) return FALSE;
  for (const WCHAR* c = text; *c; ++c)
    switch (*c) {
      case u'\\': case u'/': case u':': case u'*': case u'?': case u'"': case u'<': case u'>':
      case u'|':
        return FALSE;
      default:
        break;
    }
  return TRUE;
}

NameFault CKVUIHelper::ReadName(const WCHAR* typed, std::string* narrow) {
  if (narrow != nullptr) narrow->clear();
  std::u16string name(typed != nullptr ? typed : u"");
  const std::size_t first = name.find_first_not_of(u" \t");
  if (first == std::u16string::npos) return NameFault::kEmpty;
  name = name.substr(first, name.find_last_not_of(u" \t") - first + 1);
  if (!IsValidFileName(name.c_str())) return NameFault::kForbiddenCharacter;
  return ToCodePage(name, narrow) ? NameFault::kNone : NameFault::kOutsideCodePage;
}

bool CKVUIHelper::ToCodePage(const std::u16string& text, std::string* narrow) {
  if (narrow != nullptr) narrow->clear();
  if (text.empty()) return true;
  const int length = static_cast<int>(text.size());
  std::string converted(static_cast<std::size_t>(length) * 2, '\0');
  BOOL lost = FALSE;
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, converted.data(),
                                        static_cast<int>(converted.size()), nullptr, &lost);
  if (bytes <= 0 || lost) return false;
  converted.resize(static_cast<std::size_t>(bytes));
  if (narrow != nullptr) *narrow = converted;
  return true;
}

UINT CKVUIHelper::NameFaultMessageId(NameFault fault) {
  switch (fault) {
    case NameFault::kForbiddenCharacter: return kInvalidNameCharactersTextId;
    case NameFault::kOutsideCodePage: return kNameOutsideCodePageStringId;
    default: return 0;
  }
}

WCHAR* CKVUIHelper::FormatShortDate(WCHAR* buffer, bool showYear, int day, int month, int year) {
  if (buffer == nullptr) return nullptr;
  std::string text = std::to_string(month) + "/" + std::to_string(day);
  if (showYear) text += "/" + std::to_string(year / 10 % 10) + std::to_string(year % 10);
  for (std::size_t i = 0; i < text.size(); ++i) buffer[i] = static_cast<WCHAR>(text[i]);
  buffer[text.size()] = 0;
  return buffer;
}

// ------------------------------------------------------------ keys in lists

namespace {

bool IsListView(HWND control) {
  WCHAR name[33] = {};
  GetClassNameW(control, name, 32);
  return lstrcmpiW(name, u"SysListView32") == 0;
}

bool IsComboBox(HWND control) {
  WCHAR name[33] = {};
  GetClassNameW(control, name, 32);
  return lstrcmpiW(name, u"COMBOBOX") == 0;
}

// The combo box of a control: itself, or the combo whose edit it is.
HWND OwningComboBox(HWND control) {
  if (control == nullptr) return nullptr;
  if (IsComboBox(control)) return control;
  HWND parent = GetParent(control);
  return parent != nullptr && IsComboBox(parent) ? parent : nullptr;
}

// The combo box whose drop-down list is open, or null.
HWND OpenDropDownOf(HWND control) {
  HWND combo = OwningComboBox(control);
  return combo != nullptr && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == 1 ? combo : nullptr;
}

// Hands the key to the open drop-down.
void DispatchTo(HWND target, const MSG* message) {
  MSG copy = *message;
  copy.hwnd = target;
  DispatchMessageW(&copy);
}

}  // namespace

int CKVUIHelper::PreTranslateListKey(HWND control, const MSG* message) {
  if (control == nullptr || message == nullptr || GetParent(control) == nullptr) return 1;
  if (HWND combo = OpenDropDownOf(control)) {
    DispatchTo(combo, message);
    return 0;
  }
  if (IsListView(control)) {
    DispatchTo(control, message);
    return 0;
  }
  return 1;
}

int CKVUIHelper::PreTranslateListKeyAtEnd(HWND control, const MSG* message, int selected,
                                          int direction) {
  if (control == nullptr || message == nullptr) return 1;
  MSG copy = *message;
  copy.hwnd = control;
  if (HWND combo = OpenDropDownOf(control)) {
    atListEdge_ = false;
    DispatchTo(combo, message);
    return 0;
  }
  if (!IsListView(control)) return 1;
  int count = static_cast<int>(SendMessageW(control, LVM_GETITEMCOUNT, 0, 0));
  bool atEdge = count > 0 && (direction == 0 ? selected == 0 : selected == count - 1);
  if (!atEdge) {
    atListEdge_ = false;
    DispatchMessageW(&copy);
    return 0;
  }
  if (!atListEdge_) {
    atListEdge_ = true;
    return 0;
  }
  atListEdge_ = false;
  return 1;
}
