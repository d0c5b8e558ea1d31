/*
 * Turns raw stylus and key events into window messages in two stages. The Inject functions choose
 * a queue and put a RawInput on it; ConvertRawInput later takes events off that queue, updates the
 * key state and posts the messages. Key state, hot keys, cursor position and the input filter live
 * in the window manager under its mutex, while gDrag and gStrokeEnded carry a stroke from its
 * press to its lift. A stylus event is offered to the scroll bars before it becomes a button
 * message, a key to the hot keys before it goes to the focus.
 */
#include "user/Input.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "gdi/ScreenConfig.h"
#include "user/Dispatch.h"
#include "user/ScrollBars.h"
#include "user/WindowManager.h"

using namespace platform::user;

namespace {

WindowManager& WM() { return WindowManager::Instance(); }

// A scroll thumb held by the stylus; a null window means no drag. grab is the offset
// ThumbGrabOffset gave at the press, pos the last position told to the window.
struct ThumbDrag {
  HWND window = nullptr;
  int bar = SB_VERT;
  int grab = 0;
  int pos = 0;
};
ThumbDrag gDrag;  // one stylus, so one drag at a time
bool gStrokeEnded = false;  // the rest of this stroke posts nothing

// The capture wins over the window under the point. Null when there is neither, and Push then
// drops the event.
QueuePtr QueueForPoint(POINT p) {
  HWND target = GetCapture();
  if (!target) target = WindowFromPoint(p);
  return target ? QueueOfWindow(target) : nullptr;
}

HWND KeyTarget() {
  HWND focus = GetFocus();
  return focus ? focus : GetActiveWindow();
}

QueuePtr QueueForKeys() {
  HWND target = KeyTarget();
  return target ? QueueOfWindow(target) : nullptr;
}

void Push(const QueuePtr& q, RawInput input) {
  if (q) q->input(std::move(input));
}

// Each coordinate is cut to 16 bits, so a point left of or above the client area, as under
// capture, keeps its sign only if read as signed: -3 travels as 0xFFFD.
LPARAM ClientPoint(HWND window, POINT screen) {
  POINT p = screen;
  ScreenToClient(window, &p);
  return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// Relative to the corner of ScreenRectOf, not to the client area as in ClientPoint; the scroll bar
// functions are given this kind of point.
POINT WindowPoint(const Window& w, POINT screen) {
  RECT r = ScreenRectOf(w);
  return POINT{screen.x - r.left, screen.y - r.top};
}

UINT ScrollMessage(int bar) { return bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL; }

// True when the press was on a scroll bar and must not become WM_LBUTTONDOWN. Arrows and page
// areas post their one step and SB_ENDSCROLL at once.
bool PressScrollBar(HWND target, POINT screen) {
  WindowPtr w = WM().find(target);
  if (!w) return false;
  for (int bar : {SB_VERT, SB_HORZ}) {
    ScrollPart part;
    POINT p;
    {
      std::lock_guard lock(WM().mutex());
      p = WindowPoint(*w, screen);
      part = HitScrollBar(*w, bar, p);
    }
    if (part == ScrollPart::None) continue;
    UINT message = ScrollMessage(bar);
    switch (part) {
      case ScrollPart::LineUp: PostLocal(target, message, SB_LINEUP, 0); break;
      case ScrollPart::LineDown: PostLocal(target, message, SB_LINEDOWN, 0); break;
      case ScrollPart::PageUp: PostLocal(target, message, SB_PAGEUP, 0); break;
      case ScrollPart::PageDown: PostLocal(target, message, SB_PAGEDOWN, 0); break;
      // Posts nothing yet, not even SB_ENDSCROLL: DragThumb does that on the lift. Starting from
      // the present position keeps a move that changes nothing silent.
      case ScrollPart::Thumb: {
        std::lock_guard lock(WM().mutex());
        gDrag = ThumbDrag{target, bar, ThumbGrabOffset(*w, bar, p),
                          bar == SB_VERT ? w->vertical.pos : w->horizontal.pos};
        return true;
      }
      default: break;
    }
    PostLocal(target, message, SB_ENDSCROLL, 0);
    return true;
  }
  return false;
}

// True while a drag is on, even if its window is gone, so that the event does not reach another
// window as a mouse message.
bool DragThumb(POINT screen, bool release) {
  if (!gDrag.window) return false;
  WindowPtr w = WM().find(gDrag.window);
  // Copied first, because a release clears gDrag before the last messages are posted.
  ThumbDrag drag = gDrag;
  if (release) gDrag = ThumbDrag{};
  if (!w) return true;
  int pos;
  {
    // trackPos gets the whole position before the message is posted, since the message carries
    // only 16 bits of it: 70000 would arrive as 4464.
    std::lock_guard lock(WM().mutex());
    pos = ThumbPositionAt(*w, drag.bar, WindowPoint(*w, screen), drag.grab);
    (drag.bar == SB_VERT ? w->vertical : w->horizontal).trackPos = pos;
  }
  UINT message = ScrollMessage(drag.bar);
  if (release) {
    PostLocal(drag.window, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)), 0);
    PostLocal(drag.window, message, SB_ENDSCROLL, 0);
  } else if (pos != drag.pos) {
    gDrag.pos = pos;
    PostLocal(drag.window, message, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(pos)), 0);
  }
  return true;
}

// A new press also clears gStrokeEnded, so a mark left from an earlier stroke cannot swallow this
// one.
void SetStylusState(bool down) {
  std::lock_guard lock(WM().mutex());
  BYTE& state = WM().keyState[VK_LBUTTON];
  state = static_cast<BYTE>(down ? (state | 0x80) : (state & ~0x80));
  if (down) gStrokeEnded = false;
}

// True when the stroke was ended: its moves and lift are dropped.
bool DropForEndedStroke(bool up) {
  std::lock_guard lock(WM().mutex());
  if (!gStrokeEnded) return false;
  // The lift closes the ended stroke: it clears the mark and is still dropped itself.
  if (up) gStrokeEnded = false;
  return true;
}

void PointerDown(POINT screen) {
  SetStylusState(true);
  HWND target = GetCapture();
  if (!target) target = WindowFromPoint(screen);
  if (!target) return;
  WindowPtr w = WM().find(target);
  WindowPtr top = w ? TopLevelOf(w) : nullptr;
  // Activation comes before the press, so the program sees WM_ACTIVATE ahead of WM_LBUTTONDOWN.
  if (top && top->handle != GetActiveWindow() && !(top->exStyle & WS_EX_NOACTIVATE) &&
      !(top->style & WS_DISABLED))
    Activate(top->handle, WA_CLICKACTIVE);
  // Checked after activation, so a target destroyed or disabled in the course of it gets no press.
  if (!IsWindow(target) || !IsWindowEnabled(target)) return;
  // A window holding the capture still scrolls by its own bars (an open drop-down's list).
  if (PressScrollBar(target, screen)) return;
  PostLocal(target, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(target, screen));
}

void PointerMoveOrUp(POINT screen, bool up) {
  // Done before the early returns, or the button would stay down in the key state after an ended
  // stroke or a thumb drag.
  if (up) SetStylusState(false);
  if (DropForEndedStroke(up)) return;
  if (DragThumb(screen, up)) return;
  HWND target = GetCapture();
  if (!target) target = WindowFromPoint(screen);
  if (!target || !IsWindowEnabled(target)) return;
  PostLocal(target, up ? WM_LBUTTONUP : WM_MOUSEMOVE, up ? 0 : MK_LBUTTON, ClientPoint(target, screen));
}

// True when the key belongs to a hot key and must go no further. The list is copied so that
// posting happens without the mutex.
bool HotKeyFor(UINT key, bool up) {
  std::vector<HotKey> keys;
  {
    std::lock_guard lock(WM().mutex());
    keys = WM().hotKeys;
  }
  UINT mods = up ? MOD_KEYUP : 0;
  for (const HotKey& k : keys) {
    if (k.key != key) continue;
    // A key-up registration hears only the release.
    if ((k.modifiers & MOD_KEYUP) && !up) continue;
    PostLocal(k.window, WM_HOTKEY, static_cast<WPARAM>(k.id), MAKELPARAM(mods, key));
    return true;
  }
  // Reached with a match only when a key-up registration skipped a press: the press is swallowed
  // too, and the window hears just the release.
  return !keys.empty() && std::any_of(keys.begin(), keys.end(), [&](const HotKey& k) { return k.key == key; });
}

void Key(UINT key, bool up) {
  {
    std::lock_guard lock(WM().mutex());
    // Bit 0x80 is "held", bit 0x01 flips with each press: from 0x00 a press gives 0x81, its
    // release 0x01, the next press 0x80, its release 0x00.
    BYTE& state = WM().keyState[key & 0xFF];
    if (up)
      state &= ~0x80;
    else
      state = static_cast<BYTE>((state | 0x80) ^ 0x01);
  }
  if (HotKeyFor(key, up)) return;
  HWND target = KeyTarget();
  if (!target) return;
  if (key == VK_ESCAPE) {
    // The back key.
    PostLocal(target, WM_HOTKEY, VK_ESCAPE, MAKELPARAM(up ? MOD_KEYUP : 0, VK_ESCAPE));
    return;
  }
  // A release carries repeat count 1 with the "was down" and "going up" bits set, a press only the
  // count.
  PostLocal(target, up ? WM_KEYUP : WM_KEYDOWN, key, up ? static_cast<LPARAM>(0xC0000001u) : 1);
}

}  // namespace

namespace platform::user {

// Stops after the first event that posted something, so its messages can be handled before a later
// event changes the key state. Converting all at once would have a Shift release undo the capital
// typed before it.
void ConvertRawInput(const QueuePtr& q) {
  for (;;) {
    RawInput input;
    size_t postedBefore;
    {
      std::lock_guard lock(q->mutex());
      if (q->raw.empty()) return;
      postedBefore = q->posted.size();
      input = std::move(q->raw.front());
      q->raw.pop_front();
      q->markTaken();
    }
    std::function<bool(const RawInput&)> filter;
    {
      std::lock_guard lock(WM().mutex());
      // Copied so that the filter runs without the mutex held. If it returns true the event ends
      // there, with the cursor position already updated but not the key state.
      filter = WM().inputFilter;
      if (input.kind <= RawInput::Kind::PointerUp) WM().cursorPos = input.point;
    }
    if (filter && filter(input)) continue;
    switch (input.kind) {
      case RawInput::Kind::PointerDown: PointerDown(input.point); break;
      case RawInput::Kind::PointerMove: PointerMoveOrUp(input.point, false); break;
      case RawInput::Kind::PointerUp: PointerMoveOrUp(input.point, true); break;
      case RawInput::Kind::KeyDown: Key(input.key, false); break;
      case RawInput::Kind::KeyUp: Key(input.key, true); break;
      case RawInput::Kind::Char:
        if (HWND target = KeyTarget()) PostLocal(target, WM_CHAR, input.key, 1);
        break;
      case RawInput::Kind::Activate: SetForegroundWindow(input.window); break;
      case RawInput::Kind::Call: input.call(); break;
    }
    std::lock_guard lock(q->mutex());
    if (q->posted.size() > postedBefore) return;
  }
}

void InjectPointerDown(POINT screen) { Push(QueueForPoint(screen), MakeInput(RawInput::Kind::PointerDown, screen)); }
void InjectPointerMove(POINT screen) {
  // A thumb drag keeps its window's queue even when the stylus has slipped off the window.
  QueuePtr q = gDrag.window ? QueueOfWindow(gDrag.window) : QueueForPoint(screen);
  Push(q, MakeInput(RawInput::Kind::PointerMove, screen));
}
void InjectPointerUp(POINT screen) {
  QueuePtr q = gDrag.window ? QueueOfWindow(gDrag.window) : QueueForPoint(screen);
  Push(q, MakeInput(RawInput::Kind::PointerUp, screen));
}
void InjectKeyDown(UINT key) { Push(QueueForKeys(), MakeInput(RawInput::Kind::KeyDown, {0, 0}, key)); }
void InjectKeyUp(UINT key) { Push(QueueForKeys(), MakeInput(RawInput::Kind::KeyUp, {0, 0}, key)); }
void InjectChar(WCHAR c) { Push(QueueForKeys(), MakeInput(RawInput::Kind::Char, {0, 0}, c)); }

void InjectClose() {
  HWND front = GetForegroundWindow();
  // A modal box in front (its owner disabled) would take a close as its
  // Cancel and the program would go on.
  HWND owner = front != nullptr ? GetWindow(front, GW_OWNER) : nullptr;
  if (front != nullptr && (owner == nullptr || IsWindowEnabled(owner))) {
    PostMessageW(front, WM_CLOSE, 0, 0);
    return;
  }
  // To the process, not this thread: a program takes SIGTERM on a thread of
  // its own.
  kill(getpid(), SIGTERM);
}

void EndStylusStroke() {
  std::lock_guard lock(WM().mutex());
  if (WM().keyState[VK_LBUTTON] & 0x80) gStrokeEnded = true;
}

// Letter keys have the code of the capital: 'a' is 97, less 32 gives 65, 'A'. Only capitals ask
// for Shift.
bool KeyOfCharacter(char16_t c, UINT& key, bool& shift) {
  shift = false;
  key = 0;
  if (c >= u'a' && c <= u'z') key = c - 32;
  if (c >= u'A' && c <= u'Z') {
    key = c;
    shift = true;
  }
  if (c >= u'0' && c <= u'9') key = c;
  if (c == u' ') key = VK_SPACE;
  if (c == u'.') key = 0xBE;
  if (c == u'-') key = 0xBD;
  if (c == u',') key = 0xBC;
  return key != 0;
}

// True means queued, not yet run; false means the window has no queue and the call is dropped.
bool RunOnWindowThread(HWND window, std::function<void()> call) {
  QueuePtr q = QueueOfWindow(window);
  if (!q) return false;
  RawInput input = MakeInput(RawInput::Kind::Call);
  input.call = std::move(call);
  q->input(std::move(input));
  return true;
}

}  // namespace platform::user

// Moves the held bit to the top of the SHORT, so a held key reads as negative: state 0x81 gives
// 0x8001.
SHORT GetKeyState(int key) {
  std::lock_guard lock(WM().mutex());
  BYTE state = WM().keyState[key & 0xFF];
  return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int key) { return GetKeyState(key); }

// Refuses a key and modifiers that another window holds, with MOD_KEYUP left out of the
// comparison. The same window and id replace their earlier entry.
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT key) {
  std::lock_guard lock(WM().mutex());
  for (const HotKey& k : WM().hotKeys)
    if (k.key == key && (k.modifiers & ~MOD_KEYUP) == (modifiers & ~MOD_KEYUP) && k.window != window)
      return FALSE;
  auto& keys = WM().hotKeys;
  keys.erase(std::remove_if(keys.begin(), keys.end(),
                            [&](const HotKey& k) { return k.window == window && k.id == id; }),
             keys.end());
  keys.push_back(HotKey{window, id, modifiers, key});
  return TRUE;
}

BOOL UnregisterHotKey(HWND window, int id) {
  std::lock_guard lock(WM().mutex());
  auto& keys = WM().hotKeys;
  auto before = keys.size();
  keys.erase(std::remove_if(keys.begin(), keys.end(),
                            [&](const HotKey& k) { return k.window == window && k.id == id; }),
             keys.end());
  return keys.size() != before ? TRUE : FALSE;
}
