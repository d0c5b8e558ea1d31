// Activation and setting-change helpers, full-screen dialogs and the back
// key given to the focused control.
#include "gdi/ScreenConfig.h"
#include "platform/shell.h"
#include "shell/InputPanel.h"
#include "shell/MenuBar.h"

using namespace platform::shell;

// Remembers in info whether the input panel was open when the window lost activation and restores
// that on its return. The caller must keep the same structure between the two messages.
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags) {
  (void)window;
  (void)lParam;
  (void)flags;
  if (!info) return FALSE;
  if (LOWORD(wParam) == WA_INACTIVE) {
    info->fSipOnDeactivation = InputPanelOpen() ? 1 : 0;
    info->fActive = 0;
    return TRUE;
  }
  // Acts only on a change from inactive to active, so a repeated activation does not undo what the
  // user did with the panel since.
  if (!info->fActive && info->fSipOnDeactivation != (InputPanelOpen() ? 1u : 0u) && info->cbSize)
    SetInputPanelOpen(info->fSipOnDeactivation != 0);
  info->fActive = 1;
  info->fSipUp = InputPanelOpen() ? 1 : 0;
  return TRUE;
}

BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info) {
  (void)lParam;
  if (!info || wParam != SPI_SETSIPINFO) return FALSE;
  bool open = InputPanelOpen();
  info->fSipUp = open ? 1 : 0;
  RECT r;
  GetWindowRect(window, &r);
  platform::gdi::ScreenConfig screen = platform::gdi::CurrentScreen();
  int closedBottom = screen.height - MenuBarHeight();
  int openBottom = InputPanelRect().top;
  // Only windows that reach down to where the visible desktop ended follow it.
  int bottom = r.bottom;
  // On a 320-pixel screen with a 26-pixel bar, closedBottom is 294. If the panel's top is 214, a
  // window ending at 294 shrinks to 214 and grows back later, while one ending at 200 stays as it
  // is.
  if (open && bottom >= closedBottom) bottom = openBottom;
  if (!open && bottom == openBottom) bottom = closedBottom;
  if (bottom != r.bottom) {
    POINT topLeft{r.left, r.top};
    // GetWindowRect gives screen coordinates, but MoveWindow places a child relative to its
    // parent.
    if (HWND parent = GetParent(window); parent && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
      ScreenToClient(parent, &topLeft);
    MoveWindow(window, topLeft.x, topLeft.y, r.right - r.left, bottom - r.top, TRUE);
  }
  return TRUE;
}

BOOL SHInitDialog(PSHINITDLGINFO info) {
  if (!info || !IsWindow(info->hDlg)) return FALSE;
  if (!(info->dwMask & SHIDIM_FLAGS)) return TRUE;
  DWORD flags = info->dwFlags;
  if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) {
    platform::gdi::ScreenConfig screen = platform::gdi::CurrentScreen();
    int top = platform::gdi::TaskBarHeight();
    int bottom = screen.height - ((flags & SHIDIF_FULLSCREENNOMENUBAR) ? 0 : MenuBarHeight());
    // Only the plain size flag makes room for an open panel; the full-screen one lets the panel
    // cover the dialog.
    if ((flags & SHIDIF_SIZEDLG) && !(flags & SHIDIF_SIZEDLGFULLSCREEN) && InputPanelOpen())
      bottom = InputPanelRect().top;
    MoveWindow(info->hDlg, 0, top, screen.width, bottom - top, TRUE);
  }
  if (flags & SHIDIF_SIPDOWN) SetInputPanelOpen(false);
  return TRUE;
}

void SHSendBackToFocusWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  (void)message;
  (void)wParam;
  HWND focus = GetFocus();
  if (!focus) return;
  if (LOWORD(lParam) & MOD_KEYUP) {
    // Repeat count 1, with the two top bits that mark a key that was down and is now released.
    PostMessageW(focus, WM_KEYUP, VK_BACK, static_cast<LPARAM>(0xC0000001u));
    return;
  }
  // The message loop's TranslateMessage makes the Backspace character of it.
  PostMessageW(focus, WM_KEYDOWN, VK_BACK, 1);
}
