// SCROLLBAR: a bar control; taps on its arrows, track and thumb reach the
// parent as WM_VSCROLL or WM_HSCROLL carrying the bar's handle.
#include <algorithm>

#include "controls/ControlClasses.h"
#include "controls/ControlPainter.h"
#include "controls/ControlSupport.h"

namespace platform::controls {
namespace {

// The setters keep pos within the limits of Clamp. grab and trackPos have a meaning only while
// dragging is true.
struct ScrollBarState {
  int min = 0;
  int max = 100;
  // 0 means that no page size is known; the thumb then gets a fixed length instead of a
  // proportional one.
  UINT page = 0;
  int pos = 0;
  bool dragging = false;
  // Pixels from the start of the thumb to the point where it was pressed, so the thumb does not
  // jump under the pointer.
  int grab = 0;
  int trackPos = 0;
};

bool Vertical(HWND bar) { return (StyleOf(bar) & SBS_VERT) != 0; }

// Pixels along the bar's own axis, so one calculation serves vertical and horizontal bars.
struct Geometry {
  int length;  // along the bar
  int arrow;
  int thumbStart;
  int thumbLength;
};

// Takes the position separately from the state, since painting may need trackPos and PositionAt
// needs the minimum. For a bar of 13 by 200 with range 0 to 99 and page 10: arrow 13, track 174,
// thumb 174 * 10 / 100 = 17, span 99 - 9 = 90. At position 90 the thumb starts at 13 + 157 = 170
// and ends at 187, where the second arrow begins.
Geometry GeometryOf(HWND bar, const ScrollBarState& state, int pos) {
  RECT client;
  GetClientRect(bar, &client);
  int length = Vertical(bar) ? client.bottom : client.right;
  int thickness = Vertical(bar) ? client.right : client.bottom;
  // On a very short bar the arrows shrink to a third of the length each, so some track is left
  // between them.
  int arrow = std::min(thickness, length / 3);
  int track = std::max(0, length - 2 * arrow);
  // At least 1, as it is a divisor and a range may be set with its maximum below its minimum.
  int range = std::max(1, state.max - state.min + 1);
  // The product is formed in 64 bits because track times page can exceed an int. The lower limit
  // keeps the thumb large enough to hit.
  int thumb = state.page ? std::max(Scale(8), static_cast<int>(track * static_cast<long long>(state.page) / range))
                         : std::max(Scale(8), arrow);
  thumb = std::min(thumb, track);
  // The number of steps the position can take, with the same page rule as in Clamp, so the last
  // position puts the thumb against the far arrow.
  int span = std::max(1, state.max - state.min - std::max(0, static_cast<int>(state.page) - 1));
  int start = arrow + static_cast<int>((track - thumb) * static_cast<long long>(pos - state.min) / span);
  return Geometry{length, arrow, start, thumb};
}

// The last position shows the last full page: for 0 to 99 with page 10 it is 90, so 500 becomes
// 90. If the page exceeds the range, top falls below min; the inner max then pins the position to
// min, as std::clamp needs ordered limits.
int Clamp(const ScrollBarState& state, int pos) {
  int top = state.max - std::max(0, static_cast<int>(state.page) - 1);
  return std::clamp(pos, state.min, std::max(state.min, top));
}

// Sends synchronously, so the parent may change the bar before this returns. The position travels
// in the high word and is cut to 16 bits.
void Tell(HWND bar, WORD code, WORD pos = 0) {
  HWND parent = GetParent(bar);
  if (parent) SendMessageW(parent, Vertical(bar) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(bar));
}

RECT Along(HWND bar, int from, int to) {
  RECT client;
  GetClientRect(bar, &client);
  return Vertical(bar) ? RECT{0, from, client.right, to} : RECT{from, 0, to, client.bottom};
}

void OnPaint(HWND bar, ScrollBarState& state) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(bar, &ps);
  RECT client;
  GetClientRect(bar, &client);
  {
    ControlPainter painter(dc, SystemControlFont());
    // During a drag the thumb follows trackPos, while pos stays as the parent last set it.
    Geometry g = GeometryOf(bar, state, state.dragging ? state.trackPos : state.pos);
    painter.fill(client, GetSysColor(COLOR_SCROLLBAR));
    COLORREF ink = IsWindowEnabled(bar) ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    RECT first = Along(bar, 0, g.arrow), second = Along(bar, g.length - g.arrow, g.length);
    for (const RECT& r : {first, second}) {
      painter.fill(r, GetSysColor(COLOR_BTNFACE));
      painter.frame(r, GetSysColor(COLOR_WINDOWFRAME));
    }
    if (Vertical(bar)) {
      painter.upArrow(first, ink);
      painter.downArrow(second, ink);
    } else {
      painter.upArrow(first, ink);  // pointing at the start
      painter.downArrow(second, ink);
    }
    RECT thumb = Along(bar, g.thumbStart, g.thumbStart + g.thumbLength);
    painter.fill(thumb, GetSysColor(COLOR_BTNFACE));
    painter.frame(thumb, GetSysColor(COLOR_WINDOWFRAME));
  }
  EndPaint(bar, &ps);
}

// Tests the zones from the start of the bar to its end; each comparison relies on the earlier ones
// having failed. A tap does not move the thumb: the parent is told and sets the new position
// itself. The up and left codes share their values, so the same ones serve horizontal bars.
void OnPointerDown(HWND bar, ScrollBarState& state, POINT p) {
  if (!IsWindowEnabled(bar)) return;
  int at = Vertical(bar) ? p.y : p.x;
  Geometry g = GeometryOf(bar, state, state.pos);
  if (at < g.arrow) Tell(bar, SB_LINEUP);
  else if (at >= g.length - g.arrow) Tell(bar, SB_LINEDOWN);
  else if (at < g.thumbStart) Tell(bar, SB_PAGEUP);
  else if (at >= g.thumbStart + g.thumbLength) Tell(bar, SB_PAGEDOWN);
  else {
    state.dragging = true;
    state.grab = at - g.thumbStart;
    state.trackPos = state.pos;
    // With the capture, moves and the release reach the bar even when the pointer has left it.
    SetCapture(bar);
    // A press on the thumb skips the SB_ENDSCROLL below; OnPointerMove sends it on release.
    return;
  }
  Tell(bar, SB_ENDSCROLL);
}

// The inverse of GeometryOf. With the bar of 200 pixels above and grab 5, a pointer at 110 gives
// (110 - 5 - 13) * 90 / 157 = 52. A pointer beyond either end is brought back by Clamp.
int PositionAt(HWND bar, const ScrollBarState& state, int at) {
  Geometry g = GeometryOf(bar, state, state.min);
  int track = g.length - 2 * g.arrow - g.thumbLength;
  // The thumb fills the whole track, so there is nowhere to drag it and the division below would
  // have no valid divisor.
  if (track <= 0) return state.min;
  int span = std::max(1, state.max - state.min - std::max(0, static_cast<int>(state.page) - 1));
  return Clamp(state, state.min + static_cast<int>(static_cast<long long>(at - state.grab - g.arrow) * span / track));
}

void OnPointerMove(HWND bar, ScrollBarState& state, POINT p, bool release) {
  if (!state.dragging) return;
  int pos = PositionAt(bar, state, Vertical(bar) ? p.y : p.x);
  if (release) {
    // Cleared before the parent is told, so that a query or repaint from its handler uses pos
    // again. The dropped position is not stored here; the parent has to set it.
    state.dragging = false;
    ReleaseCapture();
    Tell(bar, SB_THUMBPOSITION, static_cast<WORD>(pos));
    Tell(bar, SB_ENDSCROLL);
    InvalidateRect(bar, nullptr, TRUE);
    return;
  }
  // Moves of less than one step would otherwise flood the parent with the same position.
  if (pos == state.trackPos) return;
  // Stored before SB_THUMBTRACK goes out, since the parent may ask for it with SIF_TRACKPOS while
  // handling that message.
  state.trackPos = pos;
  InvalidateRect(bar, nullptr, TRUE);
  Tell(bar, SB_THUMBTRACK, static_cast<WORD>(pos));
}

// Changes only the fields named in the mask. The clamp comes after all of them, because a new
// range or page can push even an unchanged position out of bounds.
LRESULT SetInfo(HWND bar, ScrollBarState& state, const SCROLLINFO* info, BOOL redraw) {
  if (!info) return state.pos;
  if (info->fMask & SIF_RANGE) {
    state.min = info->nMin;
    state.max = info->nMax;
  }
  if (info->fMask & SIF_PAGE) state.page = info->nPage;
  if (info->fMask & SIF_POS) state.pos = info->nPos;
  state.pos = Clamp(state, state.pos);
  if (redraw) InvalidateRect(bar, nullptr, TRUE);
  return state.pos;
}

BOOL GetInfo(const ScrollBarState& state, SCROLLINFO* info) {
  if (!info) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = state.min;
    info->nMax = state.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = state.page;
  if (info->fMask & SIF_POS) info->nPos = state.pos;
  // Without a drag there is no track position, so the current one is answered.
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state.dragging ? state.trackPos : state.pos;
  return TRUE;
}

LRESULT CALLBACK ScrollBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = StateOf<ScrollBarState>(bar);
  // Until WM_NCCREATE attaches the state, and after WM_NCDESTROY, there is nothing to work on.
  if (!state && message != WM_NCCREATE) return DefWindowProcW(bar, message, wParam, lParam);
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_NCCREATE: AttachState<ScrollBarState>(bar); return TRUE;
    case WM_NCDESTROY: DetachState<ScrollBarState>(bar); return 0;
    case WM_PAINT: OnPaint(bar, *state); return 0;
    // OnPaint fills the whole client area, so erasing beforehand would add nothing but flicker.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: InvalidateRect(bar, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN: OnPointerDown(bar, *state, p); return 0;
    case WM_MOUSEMOVE: OnPointerMove(bar, *state, p, false); return 0;
    case WM_LBUTTONUP: OnPointerMove(bar, *state, p, true); return 0;
    case WM_CAPTURECHANGED: state->dragging = false; return 0;
    case SBM_SETPOS: {
      int previous = state->pos;
      state->pos = Clamp(*state, static_cast<int>(wParam));
      if (lParam) InvalidateRect(bar, nullptr, TRUE);
      return previous;
    }
    case SBM_GETPOS: return state->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
      state->min = static_cast<int>(wParam);
      state->max = static_cast<int>(lParam);
      state->pos = Clamp(*state, state->pos);
      InvalidateRect(bar, nullptr, TRUE);
      return state->pos;
    case SBM_GETRANGE:
      // Either pointer may be null, for a caller that wants one limit.
      if (auto* out = reinterpret_cast<int*>(wParam)) *out = state->min;
      if (auto* out = reinterpret_cast<int*>(lParam)) *out = state->max;
      return 0;
    case SBM_SETSCROLLINFO: return SetInfo(bar, *state, reinterpret_cast<const SCROLLINFO*>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO: return GetInfo(*state, reinterpret_cast<SCROLLINFO*>(lParam));
    default: return DefWindowProcW(bar, message, wParam, lParam);
  }
}

}  // namespace

void RegisterScrollBarClass() { RegisterControlClass(u"SCROLLBAR", ScrollBarProc); }

}  // namespace platform::controls
