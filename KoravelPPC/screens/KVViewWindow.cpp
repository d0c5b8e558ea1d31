/*
 * Creates, tracks and tears down a view's window, either as a top-level window with its own class
 * or as a modal dialog built from a template in memory. Create pairs with Destroy, while RunDialog
 * cleans up after itself. Both raise creating_ around the system call, because messages arrive
 * before it returns a handle. The activation record is reset at creation and then shared by
 * OnActivate and OnSettingChange, so it must live as long as the window.
 */
#include "screens/KVViewWindow.h"

#include "shell/CKVUIHelper.h"

namespace {

constexpr int kTitleChars = 100;
constexpr DWORD kActivationRecordSize = 12;
constexpr SIZE_T kTemplateBytes = 1024;
constexpr short kDialogUnits = 100;

// The header, then zero menu and class words and the title.
void FillTemplate(void* block, HINSTANCE instance, const KVDialogShape& shape) {
  auto* header = static_cast<DLGTEMPLATE*>(block);
  header->style = shape.style;
  header->x = shape.x;
  header->y = shape.y;
  // Only a starting size; OpenDialogFullScreen replaces it.
  header->cx = kDialogUnits;
  header->cy = kDialogUnits;
  // The header takes 18 bytes, the two words 4 and the title up to 200, which is 222 of the
  // block's 1024.
  auto* words = reinterpret_cast<WORD*>(header + 1);
  auto* title = reinterpret_cast<WCHAR*>(words + 2);
  LoadStringW(instance, kProductNameStringId, title, kTitleChars);
}

}  // namespace

HWND KVViewWindow::Create(HINSTANCE instance, const char16_t* className, WNDPROC procedure,
                          DWORD style, void* parameter) {
  instance_ = instance;
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = className;
  // Registration also fails for a name that is already registered, so Destroy must run before the
  // same class is created again.
  if (RegisterClassW(&windowClass) == 0) return nullptr;
  className_ = className;
  WCHAR title[kTitleChars + 1] = {};
  LoadStringW(instance, kProductNameStringId, title, kTitleChars);
  window_ = nullptr;
  creating_ = true;
  HWND created = CreateWindowExW(0, className, title, style, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, parameter);
  creating_ = false;
  window_ = created;
  if (window_ == nullptr) {
    // Undoes the registration, so that a later Create with this name can succeed.
    UnregisterClassW(className, instance);
    className_ = nullptr;
    return nullptr;
  }
  layout_ = KVLayout::ForWindow(window_);
  return window_;
}

HWND KVViewWindow::CreateMenuBar(UINT menuId, DWORD flags) {
  if (window_ == nullptr) return nullptr;
  menuBar_ = CKVUIHelper::GetInstance().CreateMenuBar(menuId, window_, flags);
  return menuBar_;
}

void KVViewWindow::Destroy() {
  if (menuBar_ != nullptr) DestroyWindow(menuBar_);
  // Cleared before the window goes: its WM_DESTROY leads to DestroyMenuBar, which must not destroy
  // the bar a second time.
  menuBar_ = nullptr;
  if (window_ != nullptr) DestroyWindow(window_);
  window_ = nullptr;
  // A class can be unregistered only once its windows are gone.
  if (className_ != nullptr) UnregisterClassW(className_, instance_);
  className_ = nullptr;
}

INT_PTR KVViewWindow::RunDialog(HINSTANCE instance, HWND owner, DLGPROC procedure,
                                const KVDialogShape& shape) {
  instance_ = instance;
  // LPTR zeroes the block, which leaves the control count, menu and class at 0: an empty dialog of
  // the system class.
  HLOCAL block = LocalAlloc(LPTR, kTemplateBytes);
  if (block == nullptr) return -1;
  FillTemplate(block, instance, shape);
  window_ = nullptr;
  creating_ = true;
  INT_PTR result = DialogBoxIndirectParamW(instance, static_cast<LPCDLGTEMPLATEW>(block), owner,
                                           procedure, 0);
  creating_ = false;
  LocalFree(block);
  // The modal call destroyed the dialog before it returned.
  window_ = nullptr;
  menuBar_ = nullptr;
  return result;
}

void KVViewWindow::OnDialogInit() {
  // RunDialog lowers the flag only after the dialog has closed, so it is lowered here as soon as
  // the dialog is known.
  creating_ = false;
  layout_ = KVLayout::ForWindow(window_);
  ResetActivation();
}

bool KVViewWindow::OpenDialogFullScreen(UINT menuId, DWORD flags) {
  // A failed menu bar does not stop the resizing; it only makes the result false.
  CreateMenuBar(menuId, flags);
  SHINITDLGINFO init{};
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = window_;
  init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
  const bool fullScreen = SHInitDialog(&init) != FALSE;
  return fullScreen && menuBar_ != nullptr;
}

void KVViewWindow::DestroyMenuBar() {
  if (menuBar_ != nullptr) DestroyWindow(menuBar_);
  menuBar_ = nullptr;
}

INT_PTR KVViewWindow::DialogAnswer(HWND dialog, UINT message, LRESULT result) {
  // These answer in the procedure's return value, the others in the
  // dialog's message result.
  if (message == WM_INITDIALOG || message == WM_CTLCOLORSTATIC) return result;
  SetWindowLongW(dialog, DWL_MSGRESULT, result);
  // TRUE marks the message as handled even when its result is 0; FALSE would start the dialog's
  // default handling.
  return TRUE;
}

RECT KVViewWindow::ClientRect() const {
  RECT client{};
  if (window_ != nullptr) GetClientRect(window_, &client);
  return client;
}

void KVViewWindow::ResetActivation() {
  activation_ = SHACTIVATEINFO{};
  // The shell functions that take this record expect its size to be filled in.
  activation_.cbSize = kActivationRecordSize;
}

void KVViewWindow::OnActivate(WPARAM wParam, LPARAM lParam) {
  SHHandleWMActivate(window_, wParam, lParam, &activation_, 0);
}

bool KVViewWindow::OnSettingChange(WPARAM wParam, LPARAM lParam) {
  SHHandleWMSettingChange(window_, wParam, lParam, &activation_);
  // Read after the shell has handled the change, and kept for later callers.
  inputPanelUp_ = CKVUIHelper::IsInputPanelShown();
  return inputPanelUp_;
}

bool KVViewWindow::Contains(HWND window) const {
  // Starts at the window itself, so window_ contains itself; null gives false. GetParent also
  // returns the owner of a popup, so popups owned by the view count too.
  for (HWND w = window; w != nullptr; w = GetParent(w))
    if (w == window_) return true;
  return false;
}
