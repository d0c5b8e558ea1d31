// Tap and hold: SHRecognizeGesture follows the stylus until it is lifted,
// moved away or held long enough.
#include <mutex>
#include <optional>

#include "controls/ControlSupport.h"
#include "display/DisplayHooks.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/testing_shell.h"

namespace {

std::mutex gScriptMutex;
std::optional<DWORD> gScripted;

std::optional<DWORD> TakeScripted() {
  std::lock_guard lock(gScriptMutex);
  std::optional<DWORD> answer;
  answer.swap(gScripted);
  return answer;
}

DWORD Track(const SHRGINFO& info) {
  DWORD holdMs = (info.dwFlags & SHRG_LONGDELAY) ? 1000 : 500;
  int slop = platform::controls::Scale(5);
  DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      if (msg.message == WM_LBUTTONUP) return 0;
      if (msg.message == WM_MOUSEMOVE) {
        POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        ClientToScreen(msg.hwnd, &p);
        POINT down = info.ptDown;
        ClientToScreen(info.hwndClient, &down);
        if (std::abs(p.x - down.x) > slop || std::abs(p.y - down.y) > slop) return 0;
      }
    }
    if (GetTickCount() - start >= holdMs) return GN_CONTEXTMENU;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_MOUSE);
  }
}

}  // namespace

namespace platform::testing {
void ScriptGesture(DWORD result) {
  std::lock_guard lock(gScriptMutex);
  gScripted = result;
}
}  // namespace platform::testing

DWORD SHRecognizeGesture(SHRGINFO* info) {
  if (!info || !IsWindow(info->hwndClient)) return 0;
  DWORD result;
  if (std::optional<DWORD> scripted = TakeScripted())
    result = *scripted;
  else if (std::string(platform::display::DisplayName()) == "headless")
    result = 0;  // the test driver's taps are lifted at once
  else
    result = Track(*info);
  if (result && (info->dwFlags & SHRG_NOTIFYPARENT)) {
    NMRGINFO note{};
    note.hdr.hwndFrom = info->hwndClient;
    note.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(info->hwndClient));
    note.hdr.code = GN_CONTEXTMENU;
    note.ptAction = info->ptDown;
    if (HWND parent = GetParent(info->hwndClient))
      SendMessageW(parent, WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note));
  }
  return (info->dwFlags & SHRG_RETURNCMD) ? result : (result ? TRUE : FALSE);
}
