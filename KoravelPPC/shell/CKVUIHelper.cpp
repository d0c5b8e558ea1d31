#include "shell/CKVUIHelper.h"

#include <cstring>
#include <string>

#include "shell/KVBusyCursor.h"


namespace {

constexpr int kTitleChars = 100;

}  // namespace

CKVUIHelper& CKVUIHelper::GetInstance() {
  static CKVUIHelper helper;
  return helper;
}

int CKVUIHelper::Init(HINSTANCE instance) {
  instance_ = instance;
  KVBusyCursor::Load();
  return 1;
}

int CKVUIHelper::SetInstance(HINSTANCE instance) {
  instance_ = instance;
  return 1;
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
  const bool wasBusy = KVBusyCursor::IsShown();
  KVBusyCursor::Hide();
  HWND focus = GetFocus();
  int answer = MessageBoxW(owner, text, caption, flags);
  if (focus != nullptr) SetFocus(focus);
  if (wasBusy) KVBusyCursor::Show();
  return answer == IDOK || answer == IDYES;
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
