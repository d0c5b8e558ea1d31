// The up-down control ("msctls_updown32"): two arrows that step a position
// within a range, or, with a list box as its buddy, the list box's
// selection, so that a one-line list box spins through its items.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "commctrl/CommctrlPainter.h"
#include "commctrl/CommctrlSupport.h"
#include "platform/controls.h"
#include "platform/kernel.h"

namespace platform::commctrl {
namespace {

constexpr UINT_PTR kRepeatTimer = 1;
// A held arrow steps at once, again after 400 ms, then every 100 ms, because OnTimer restarts the
// timer with the shorter period.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

enum class Part { None, Decrease, Increase };

// One per control, attached at WM_NCCREATE. lower may be greater than upper, which turns the
// direction of counting round. With a list box as buddy, position is just a copy of the selection,
// which is -1 when nothing is selected.
struct UpDownState {
  HWND window = nullptr;
  HWND buddy = nullptr;
  int lower = 0;
  int upper = 100;
  int position = 0;
  Part pressed = Part::None;
};

UpDownState* State(HWND window) { return StateOf<UpDownState>(window); }
bool Horizontal(HWND window) { return (StyleOf(window) & UDS_HORZ) != 0; }

// Goes by the window's class name without regard to case. A null buddy gives false, so callers
// need no check of their own.
bool IsListBox(HWND window) {
  return window && CompareNoCaseWide(WindowClassName(window).c_str(), u"LISTBOX") == 0;
}

// ------------------------------------------------------ the buddy's keys
struct BuddyHook {
  // Kept under the buddy's handle: the control its arrow keys step, and the procedure that gets
  // all other messages.
  HWND upDown;
  WNDPROC previous;
};
std::mutex gHooksMutex;
std::map<HWND, BuddyHook> gHooks;

void Step(HWND window, Part part);

// The entry is copied under the lock and the lock let go before anything is called. Step and the
// previous procedure can send the buddy further messages, which come back here, and a std::mutex
// must not be locked twice by one thread.
LRESULT CALLBACK BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
  BuddyHook hook{};
  {
    std::lock_guard lock(gHooksMutex);
    auto it = gHooks.find(buddy);
    if (it == gHooks.end()) return DefWindowProcW(buddy, message, wParam, lParam);
    hook = it->second;
    // The entry goes with the window, so a later window with the same handle value does not
    // inherit it; the copy still carries this last message to the previous procedure.
    if (message == WM_NCDESTROY) gHooks.erase(it);
  }
  // The hook stays on when the control is destroyed or takes another buddy. These checks then let
  // the keys through to the previous procedure.
  if (message == WM_KEYDOWN && IsWindow(hook.upDown) && State(hook.upDown) &&
      State(hook.upDown)->buddy == buddy) {
    bool horizontal = Horizontal(hook.upDown);
    UINT decrease = horizontal ? VK_LEFT : VK_DOWN, increase = horizontal ? VK_RIGHT : VK_UP;
    if (wParam == decrease || wParam == increase) {
      Step(hook.upDown, wParam == increase ? Part::Increase : Part::Decrease);
      // The key ends here; passed on, it could make the list box move its selection a second time.
      return 0;
    }
  }
  return CallWindowProcW(hook.previous, buddy, message, wParam, lParam);
}

void HookBuddy(HWND upDown, HWND buddy) {
  std::lock_guard lock(gHooksMutex);
  auto it = gHooks.find(buddy);
  // A buddy already hooked only changes its control. Hooking it again could store BuddyProc as its
  // own previous procedure, and each message would then call itself without end.
  if (it != gHooks.end()) {
    it->second.upDown = upDown;
    return;
  }
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongW(buddy, GWL_WNDPROC));
  gHooks[buddy] = BuddyHook{upDown, previous};
  SetWindowLongW(buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
}

// --------------------------------------------------------------- stepping
// The list box's items read top to bottom: down and right go to the next one.
int DeltaOf(HWND window, Part part) {
  bool increase = part == Part::Increase;
  UpDownState* s = State(window);
  // Up is the increasing arrow but leads to the row above: from row 2 it goes to row 1.
  if (IsListBox(s->buddy) && !Horizontal(window)) return increase ? -1 : 1;
  return increase ? 1 : -1;
}

// Works out a step without making it. The result is false when there is nowhere to go: an empty
// list box, an end without UDS_WRAP, or a range of a single value.
bool Target(HWND window, int delta, int& from, int& to) {
  UpDownState* s = State(window);
  int low, high;
  if (IsListBox(s->buddy)) {
    int count = static_cast<int>(SendMessageW(s->buddy, LB_GETCOUNT, 0, 0));
    if (count <= 0) return false;
    from = static_cast<int>(SendMessageW(s->buddy, LB_GETCURSEL, 0, 0));
    low = 0;
    high = count - 1;
    // Nothing is selected, so a forward step takes the first row and a backward one the last, with
    // or without UDS_WRAP.
    if (from < 0) {
      to = delta > 0 ? 0 : high;
      return true;
    }
  } else {
    from = s->position;
    low = std::min(s->lower, s->upper);
    high = std::max(s->lower, s->upper);
    // In a reversed range increasing still heads for upper: with lower 10 and upper 0, it takes 4
    // to 3.
    if (s->lower > s->upper) delta = -delta;
  }
  to = from + delta;
  if (to < low || to > high) {
    if (!(StyleOf(window) & UDS_WRAP)) return false;
    // With three rows, 2 + 1 = 3 is past high, so to becomes 0; 0 - 1 becomes 2.
    to = to < low ? high : low;
  }
  // A list box of one row wraps onto itself, which counts as no step, so the parent hears nothing.
  return to != from;
}

// Arrows, timer and keys all end here. The parent is asked first, with the old position and the
// step; a nonzero answer drops the step. Then the position and the buddy change, and the scroll
// message goes last, so the parent finds the new value in place.
void Step(HWND window, Part part) {
  UpDownState* s = State(window);
  if (!s || part == Part::None) return;
  int delta = DeltaOf(window, part);
  int from = 0, to = 0;
  if (!Target(window, delta, from, to)) return;
  NMUPDOWN change{};
  change.iPos = from;
  change.iDelta = delta;
  if (Notify(window, UDN_DELTAPOS, &change.hdr)) return;
  // The parent's handler may have destroyed the control, so the state is fetched again before it
  // is written.
  if (!(s = State(window))) return;
  s->position = to;
  if (IsListBox(s->buddy)) {
    SendMessageW(s->buddy, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
    // Scrolls the new row to the top, since a list box one line high would otherwise not be sure
    // to show it.
    SendMessageW(s->buddy, LB_SETTOPINDEX, static_cast<WPARAM>(to), 0);
  } else if (s->buddy && (StyleOf(window) & UDS_SETBUDDYINT)) {
    std::u16string text = Utf8ToUtf16(std::to_string(to));
    SetWindowTextW(s->buddy, text.c_str());
  }
  // The message has room for 16 bits of position: 70000 arrives as 4464. UDM_GETPOS32 gives the
  // whole number.
  if (HWND parent = GetParent(window))
    SendMessageW(parent, Horizontal(window) ? WM_HSCROLL : WM_VSCROLL,
                 MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(to)), reinterpret_cast<LPARAM>(window));
}

// --------------------------------------------------------------- geometry
int ArrowsWidth(HWND window) { return Horizontal(window) ? 2 * Scale(13) : Scale(13); }

// Painting and hit testing share these halves, so what is drawn is what can be pressed. An odd
// width leaves no gap: at 27 the left half is 0 to 13 and the right 13 to 27.
RECT PartRect(HWND window, Part part) {
  RECT client;
  GetClientRect(window, &client);
  bool increase = part == Part::Increase;
  if (Horizontal(window)) {
    int middle = client.right / 2;
    return increase ? RECT{middle, 0, client.right, client.bottom} : RECT{0, 0, middle, client.bottom};
  }
  int middle = client.bottom / 2;
  return increase ? RECT{0, 0, client.right, middle} : RECT{0, middle, client.right, client.bottom};
}

Part PartAt(HWND window, POINT p) {
  if (PointIn(PartRect(window, Part::Increase), p)) return Part::Increase;
  if (PointIn(PartRect(window, Part::Decrease), p)) return Part::Decrease;
  return Part::None;
}

// Beside the buddy, which gives up the room.
void AlignToBuddy(HWND window) {
  UpDownState* s = State(window);
  DWORD style = StyleOf(window);
  if (!s->buddy || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  RECT r;
  GetWindowRect(s->buddy, &r);
  // GetWindowRect answers in screen coordinates, but MoveWindow wants those of the parent's client
  // area.
  POINT corner{r.left, r.top};
  ScreenToClient(GetParent(s->buddy), &corner);
  int width = r.right - r.left, height = r.bottom - r.top;
  // The arrows take no more than the buddy has, so its width cannot fall below zero.
  int arrows = std::min(ArrowsWidth(window), width);
  if (style & UDS_ALIGNRIGHT) {
    // If the arrows need 26, a buddy from 10 to 130 shrinks to 10 to 104 and they take 104 to 130.
    MoveWindow(s->buddy, corner.x, corner.y, width - arrows, height, TRUE);
    MoveWindow(window, corner.x + width - arrows, corner.y, arrows, height, TRUE);
  } else {
    MoveWindow(s->buddy, corner.x + arrows, corner.y, width - arrows, height, TRUE);
    MoveWindow(window, corner.x, corner.y, arrows, height, TRUE);
  }
}

// Returns the buddy it replaces. A handle that is no window leaves the control without one. The
// new buddy is stored before the alignment, which reads it from the state.
LRESULT OnSetBuddy(HWND window, HWND buddy) {
  UpDownState* s = State(window);
  HWND previous = s->buddy;
  s->buddy = IsWindow(buddy) ? buddy : nullptr;
  if (!s->buddy) return reinterpret_cast<LRESULT>(previous);
  if (StyleOf(window) & UDS_ARROWKEYS) HookBuddy(window, s->buddy);
  AlignToBuddy(window);
  if (IsListBox(s->buddy)) s->position = static_cast<int>(SendMessageW(s->buddy, LB_GETCURSEL, 0, 0));
  return reinterpret_cast<LRESULT>(previous);
}

void OnPaint(HWND window) {
  UpDownState* s = State(window);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  {
    // The inner block ends the painter's life before EndPaint gives back the device context it
    // draws on.
    CommctrlPainter painter(dc, DefaultControlFont());
    bool horizontal = Horizontal(window);
    for (Part part : {Part::Decrease, Part::Increase}) {
      RECT r = PartRect(window, part);
      painter.fill(r, GetSysColor(s->pressed == part ? COLOR_BTNSHADOW : COLOR_BTNFACE));
      painter.frame(r, GetSysColor(COLOR_WINDOWFRAME));
      Arrow arrow = horizontal ? (part == Part::Increase ? Arrow::Right : Arrow::Left)
                               : (part == Part::Increase ? Arrow::Up : Arrow::Down);
      painter.arrow(r, arrow, GetSysColor(COLOR_BTNTEXT));
    }
  }
  EndPaint(window, &paint);
}

// Ends a press. The pressed part is cleared before the capture is released, because releasing it
// sends WM_CAPTURECHANGED straight back to this window.
void Release(HWND window) {
  UpDownState* s = State(window);
  KillTimer(window, kRepeatTimer);
  if (s->pressed != Part::None) {
    s->pressed = Part::None;
    InvalidateRect(window, nullptr, FALSE);
  }
  if (GetCapture() == window) ReleaseCapture();
}

// Step comes last because it runs the parent's handlers, which may destroy the window; the state
// is not touched after it.
void OnPenDown(HWND window, POINT p) {
  UpDownState* s = State(window);
  Part part = PartAt(window, p);
  if (part == Part::None) return;
  s->pressed = part;
  SetCapture(window);
  InvalidateRect(window, nullptr, FALSE);
  SetTimer(window, kRepeatTimer, kFirstRepeatMs, nullptr);
  Step(window, part);
}

void OnTimer(HWND window) {
  UpDownState* s = State(window);
  // A timer message already under way when the press ended must not step once more.
  if (s->pressed == Part::None) {
    KillTimer(window, kRepeatTimer);
    return;
  }
  // The same timer id replaces the running timer, turning the first 400 ms wait into 100 ms
  // repeats. The part stepped is the one first pressed, even if the pointer has slid off it.
  SetTimer(window, kRepeatTimer, kRepeatMs, nullptr);
  Step(window, s->pressed);
}

LRESULT OnMessage(HWND window, UpDownState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UDM_SETRANGE:
      // Each half is a signed 16-bit number, so 0xFFFB means -5. The upper end is in the low word.
      s.upper = static_cast<short>(LOWORD(lParam));
      s.lower = static_cast<short>(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(s.upper), static_cast<WORD>(s.lower));
    case UDM_SETRANGE32:
      s.lower = static_cast<int>(wParam);
      s.upper = static_cast<int>(lParam);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = s.lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = s.upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int previous = s.position;
      // std::clamp needs its bounds in order, and a range may be reversed. In 0 to 10, a wanted 12
      // becomes 10. Unlike a step, setting the position sends the parent no notice or scroll
      // message.
      int low = std::min(s.lower, s.upper), high = std::max(s.lower, s.upper);
      int wanted = message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
      s.position = std::clamp(wanted, low, high);
      if (s.buddy && !IsListBox(s.buddy) && (StyleOf(window) & UDS_SETBUDDYINT)) {
        std::u16string text = Utf8ToUtf16(std::to_string(s.position));
        SetWindowTextW(s.buddy, text.c_str());
      }
      return previous;
    }
    case UDM_GETPOS:
      // The selection can change without the control, by a click in the list box for instance, so
      // it is read afresh.
      if (IsListBox(s.buddy)) s.position = static_cast<int>(SendMessageW(s.buddy, LB_GETCURSEL, 0, 0));
      return MAKELONG(static_cast<WORD>(s.position), 0);
    case UDM_GETPOS32:
      if (IsListBox(s.buddy)) s.position = static_cast<int>(SendMessageW(s.buddy, LB_GETCURSEL, 0, 0));
      // The flag reports an error; FALSE says the position is good.
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = FALSE;
      return s.position;
    case UDM_SETBUDDY: return OnSetBuddy(window, reinterpret_cast<HWND>(wParam));
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s.buddy);
    case UDM_SETBASE:
    case UDM_GETBASE: return 10;
    case UDM_SETACCEL: return TRUE;
    case UDM_GETACCEL: return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    AttachState(window, new UpDownState)->window = window;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  UpDownState* s = State(window);
  // Messages that come before WM_NCCREATE or after the state is detached have no state to work on.
  if (!s) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY: DetachState<UpDownState>(window); return 0;
    case WM_PAINT: OnPaint(window); return 0;
    // The two arrow halves cover the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: OnPenDown(window, PointOf(lParam)); return 0;
    case WM_LBUTTONUP: Release(window); return 0;
    case WM_CAPTURECHANGED:
      // Another window has taken the capture, so the button's release may never arrive here; the
      // repeating must stop now.
      if (reinterpret_cast<HWND>(lParam) != window) {
        s->pressed = Part::None;
        KillTimer(window, kRepeatTimer);
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_TIMER: OnTimer(window); return 0;
    // These are keys for the control when it has the focus itself; those of a focused buddy come
    // through BuddyProc.
    case WM_KEYDOWN: {
      bool horizontal = Horizontal(window);
      if (wParam == (horizontal ? VK_RIGHT : VK_UP)) Step(window, Part::Increase);
      if (wParam == (horizontal ? VK_LEFT : VK_DOWN)) Step(window, Part::Decrease);
      return 0;
    }
    default: return OnMessage(window, *s, message, wParam, lParam);
  }
}

}  // namespace

void RegisterUpDownClass() { RegisterControlClass(UPDOWN_CLASSW, UpDownProc); }

}  // namespace platform::commctrl
