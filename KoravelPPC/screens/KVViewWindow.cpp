#include "screens/KVViewWindow.h"

#include "shell/CKVUIHelper.h"

namespace {

constexpr int kTitleChars = 100;
constexpr DWORD kActivationRecordSize = 12;

bool InputPanelShown() {
  SIPINFO info{};
  info.cbSize = sizeof info;
  if (!SHSipInfo(SPI_GETSIPINFO, 0, &info, 0)) return false;
  return (info.fdwFlags & SIPF_ON) != 0;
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
  menuBar_ = nullptr;
  if (window_ != nullptr) DestroyWindow(window_);
  window_ = nullptr;
  if (className_ != nullptr) UnregisterClassW(className_, instance_);
  className_ = nullptr;
}

RECT KVViewWindow::ClientRect() const {
  RECT client{};
  if (window_ != nullptr) GetClientRect(window_, &client);
  return client;
}

void KVViewWindow::ResetActivation() {
  activation_ = SHACTIVATEINFO{};
  activation_.cbSize = kActivationRecordSize;
}

void KVViewWindow::OnActivate(WPARAM wParam, LPARAM lParam) {
  SHHandleWMActivate(window_, wParam, lParam, &activation_, 0);
}

bool KVViewWindow::OnSettingChange(WPARAM wParam, LPARAM lParam) {
  SHHandleWMSettingChange(window_, wParam, lParam, &activation_);
  inputPanelUp_ = InputPanelShown();
  return inputPanelUp_;
}

bool KVViewWindow::Contains(HWND window) const {
  for (HWND w = window; w != nullptr; w = GetParent(w))
    if (w == window_) return true;
  return false;
}
