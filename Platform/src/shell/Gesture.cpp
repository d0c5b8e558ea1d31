// Tap and hold: SHRecognizeGesture follows the stylus until it is lifted,
// moved away or held long enough; a hold uses the rest of the stroke up.
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "controls/ControlSupport.h"
#include "platform/headless_driver_shell.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "user/Input.h"

namespace {

std::mutex gScriptMutex;
std::optional<DWORD> gScripted;

std::optional<DWORD> TakeScripted() {
  std::lock_guard lock(gScriptMutex);
  std::optional<DWORD> answer;
  answer.swap(gScripted);
  return answer;
}

bool StylusDown() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

bool MovedAway(const SHRGINFO& info, const MSG& move, int slop) {
  POINT p{GET_X_LPARAM(move.lParam), GET_Y_LPARAM(move.lParam)};
  ClientToScreen(move.hwnd, &p);
  POINT down = info.ptDown;
  ClientToScreen(info.hwndClient, &down);
  return std::abs(p.x - down.x) > slop || std::abs(p.y - down.y) > slop;
}

// Real time even under a test's virtual clock: the stylus is held by a
// person or a remote control, not by the clock.
DWORD Track(const SHRGINFO& info) {
  auto hold = std::chrono::milliseconds((info.dwFlags & SHRG_LONGDELAY) ? 1000 : 500);
  int slop = platform::controls::Scale(5);
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      if (msg.message == WM_LBUTTONUP) return 0;
      if (msg.message == WM_MOUSEMOVE && MovedAway(info, msg, slop)) return 0;
    }
    // Lifted over another thread's window, or never down.
    if (!StylusDown()) return 0;
    if (std::chrono::steady_clock::now() - start >= hold) {
      platform::user::EndStylusStroke();
      return GN_CONTEXTMENU;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_MOUSE);
  }
}

}  // namespace

namespace platform::headless {
void ScriptGesture(DWORD result) {
  std::lock_guard lock(gScriptMutex);
  gScripted = result;
}
}  // namespace platform::headless

DWORD SHRecognizeGesture(SHRGINFO* info) {
  if (!info || !IsWindow(info->hwndClient)) return 0;
  DWORD result;
  if (std::optional<DWORD> scripted = TakeScripted())
    result = *scripted;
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
