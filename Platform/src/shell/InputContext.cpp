// Input context and IME calls: accepted; the handheld's keypad modes have
// no effect on the layer's input.
#include "platform/shell.h"

namespace {
// One context for every window; it only needs to be a valid handle.
HIMC__ gContext{};
}  // namespace

HRESULT SHSetInputContext(HWND window, DWORD feature, const void* value) {
  (void)feature;
  (void)value;
  return IsWindow(window) ? 0 : static_cast<HRESULT>(0x80070057);  // E_INVALIDARG
}

HIMC ImmGetContext(HWND window) { return IsWindow(window) ? &gContext : nullptr; }
BOOL ImmReleaseContext(HWND window, HIMC context) {
  (void)window;
  return context == &gContext;
}
BOOL ImmSetOpenStatus(HIMC context, BOOL open) {
  (void)open;
  return context == &gContext;
}
BOOL ImmGetOpenStatus(HIMC context) {
  (void)context;
  return FALSE;
}
LRESULT ImmEscape(HKL layout, HIMC context, UINT escape, void* data) {
  (void)layout;
  (void)context;
  (void)escape;
  (void)data;
  return 0;
}
