/*
 * Answers the shell's questions about the screen and puts up its menu bars and message boxes
 * through one shared helper object. Init and SetInstance both store the module handle that strings
 * and menu bars are loaded from, and a load made before either has run uses a null handle. The
 * screen's size is asked of the system at each call.
 */
#include "shell/CKVUIHelper.h"

#include <cstring>
#include <string>

#include "shell/KVBusyCursor.h"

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

// Packs the horizontal DPI in the high word and the vertical in the low word. 96 by 96 gives
// 0x00600060, also the answer without a window or device context.
DWORD CKVUIHelper::GetDpi(HWND window) {
  if (window == nullptr) return (96u << 16) | 96u;
  HDC dc = GetDC(window);
  if (dc == nullptr) return (96u << 16) | 96u;
  DWORD x = static_cast<DWORD>(GetDeviceCaps(dc, LOGPIXELSX));
  DWORD y = static_cast<DWORD>(GetDeviceCaps(dc, LOGPIXELSY));
  ReleaseDC(window, dc);
  return (x << 16) | (y & 0xFFFF);
}

// ------------------------------------- menu bar, input panel, message boxes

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
  // The view gives up the bar's height at its bottom: 320 high with a bar of 26 leaves 294.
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

// FALSE can also mean that no box was shown, because the text id was negative or its string did
// not load.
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
  // The busy cursor is down while the box waits, and comes back only if it was up before.
  KVBusyCursor::Hide();
  HWND focus = GetFocus();
  int answer = MessageBoxW(owner, text, caption, flags);
  if (focus != nullptr) SetFocus(focus);
  if (wasBusy) KVBusyCursor::Show();
  return answer == IDOK || answer == IDYES;
}

