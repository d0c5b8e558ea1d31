/*
 * Keeps the range, page and position of a window's two scroll bars and turns them into geometry
 * for drawing and for the stylus. TrackOf does the central calculation; hit testing, dragging and
 * drawing all start from it, so they agree on where the thumb is. SetScrollInfo is the way by
 * which range, page and position change: it limits the position and shows or hides the bar through
 * the window's style bits, which ScrollBarRect reads in turn. State is changed under the window
 * manager's mutex, and the window is told after it is released.
 */
#include "user/ScrollBars.h"

#include <algorithm>

#include "gdi/ScreenConfig.h"
#include "user/Dispatch.h"
#include "user/Painting.h"
#include "user/WindowManager.h"

using namespace platform::user;

namespace {

WindowManager& WM() { return WindowManager::Instance(); }

const ScrollBarState& StateOf(const Window& w, int bar) {
  return bar == SB_VERT ? w.vertical : w.horizontal;
}

// Anything but the two window bars gives null, which the callers answer with 0 or FALSE; StateOf,
// in contrast, takes anything not vertical as horizontal.
ScrollBarState* MutableState(Window& w, int bar) {
  if (bar == SB_VERT) return &w.vertical;
  if (bar == SB_HORZ) return &w.horizontal;
  return nullptr;
}

bool Vertical(int bar) { return bar == SB_VERT; }

// Positions along one bar, the same for both directions. The track lies between the two arrows,
// and a thumbLength of 0 means that there is no thumb.
struct Track {
  int start;   // along the bar, in window coordinates
  int length;
  int thumbStart;
  int thumbLength;
  int arrow;
};

// For a vertical bar 13 wide and 126 high from y = 0, the arrows take 13 each and the track runs
// from 13 for 100 pixels. With range 0 to 99, page 10 and position 45, the thumb is 10 long and
// starts at 13 + 90 * 45 / 90 = 58.
Track TrackOf(const Window& w, int bar) {
  RECT r = ScrollBarRect(w, bar);
  int along = Vertical(bar) ? r.bottom - r.top : r.right - r.left;
  int across = Vertical(bar) ? r.right - r.left : r.bottom - r.top;
  // On a short bar each arrow gets at most half the length, so the two do not overlap.
  int arrow = std::min(across, along / 2);
  Track t{(Vertical(bar) ? r.top : r.left) + arrow, std::max(0, along - 2 * arrow), 0, 0, arrow};
  const ScrollBarState& s = StateOf(w, bar);
  int range = s.max - s.min + 1;
  if (range <= 0 || t.length <= 0) return t;
  int page = static_cast<int>(s.page);
  // With a page the thumb shows its share of the range, but stays large enough to grab; without
  // one it is as long as an arrow.
  t.thumbLength = page > 0 ? std::max(t.length * page / range, std::max(arrow / 2, 4)) : arrow;
  t.thumbLength = std::min(t.thumbLength, t.length);
  // The number of steps the position can take above min. A page of 0 counts as 1, so that 0 to 99
  // allows 99 steps.
  int span = range - std::max(page, 1);
  int pos = std::clamp(s.pos, s.min, s.min + std::max(span, 0));
  t.thumbStart = t.start + (span > 0 ? (t.length - t.thumbLength) * (pos - s.min) / span : 0);
  return t;
}

int Clamp(const ScrollBarState& s, int pos) {
  // The last position still shows a full page: for 0 to 99 with page 10 it is 90. When the page
  // exceeds the range, this falls below min, and the outer max keeps the bounds of the clamp in
  // order.
  int high = s.max - std::max(static_cast<int>(s.page) - 1, 0);
  return std::clamp(pos, s.min, std::max(s.min, high));
}

bool NeedsBar(const ScrollBarState& s) {
  // A page that covers the whole range leaves nothing to scroll: 0 to 9 needs a bar with page 9
  // but none with page 10.
  return s.max > s.min && (s.page == 0 || static_cast<int>(s.page) <= s.max - s.min);
}

}  // namespace

namespace platform::user {

// The bars lie outside the client area, along its right and bottom edges, and the corner between
// them belongs to neither. A bar whose style bit is off has an empty rectangle, so it is neither
// hit nor drawn.
RECT ScrollBarRect(const Window& w, int bar) {
  RECT client = ClientRectOf(w);
  int size = platform::gdi::Scaled(13);
  if (bar == SB_VERT && (w.style & WS_VSCROLL))
    return RECT{client.right, client.top, client.right + size, client.bottom};
  if (bar == SB_HORZ && (w.style & WS_HSCROLL))
    return RECT{client.left, client.bottom, client.right, client.bottom + size};
  return RECT{0, 0, 0, 0};
}

ScrollPart HitScrollBar(const Window& w, int bar, POINT p) {
  RECT r = ScrollBarRect(w, bar);
  if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return ScrollPart::None;
  Track t = TrackOf(w, bar);
  int at = Vertical(bar) ? p.y : p.x;
  if (at < t.start) return ScrollPart::LineUp;
  if (at >= t.start + t.length) return ScrollPart::LineDown;
  if (t.thumbLength > 0 && at < t.thumbStart) return ScrollPart::PageUp;
  if (t.thumbLength > 0 && at >= t.thumbStart + t.thumbLength) return ScrollPart::PageDown;
  // Without a thumb the stretch between the arrows reacts to nothing.
  return t.thumbLength > 0 ? ScrollPart::Thumb : ScrollPart::None;
}

// The caller keeps this distance during a drag and passes it to ThumbPositionAt, so the thumb does
// not jump to put its start under the stylus.
int ThumbGrabOffset(const Window& w, int bar, POINT p) {
  Track t = TrackOf(w, bar);
  return (Vertical(bar) ? p.y : p.x) - t.thumbStart;
}

int ThumbPositionAt(const Window& w, int bar, POINT p, int grabOffset) {
  Track t = TrackOf(w, bar);
  const ScrollBarState& s = StateOf(w, bar);
  int span = s.max - s.min + 1 - std::max(static_cast<int>(s.page), 1);
  int room = t.length - t.thumbLength;
  // Nothing to scroll or no room to move; this also keeps the division below from dividing by
  // zero.
  if (span <= 0 || room <= 0) return s.min;
  int start = (Vertical(bar) ? p.y : p.x) - grabOffset - t.start;
  start = std::clamp(start, 0, room);
  // The reverse of TrackOf's placing, rounded to the nearest position: with 90 pixels of room, 9
  // steps and the thumb 47 pixels along, (423 + 45) / 90 gives 5, where plain division would give
  // 4.
  return s.min + (start * span + room / 2) / room;
}

void DrawScrollBar(HDC dc, const Window& w, int bar) {
  RECT r = ScrollBarRect(w, bar);
  if (platform::gdi::IsEmptyRect(r)) return;
  Track t = TrackOf(w, bar);
  HBRUSH track = CreateSolidBrush(GetSysColor(COLOR_SCROLLBAR));
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FillRect(dc, &r, track);
  auto box = [&](int from, int length) {
    return Vertical(bar) ? RECT{r.left, from, r.right, from + length}
                         : RECT{from, r.top, from + length, r.bottom};
  };
  RECT first = box(t.start - t.arrow, t.arrow), second = box(t.start + t.length, t.arrow);
  for (RECT arrow : {first, second}) {
    FillRect(dc, &arrow, face);
    FrameRect(dc, &arrow, black);
  }
  // Arrow heads.
  HGDIOBJ oldBrush = SelectObject(dc, black);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // Draws a triangle about the middle of the arrow box. For a box of 13 pixels k is 3, so the tip
  // lies 2 pixels from the centre and the base 1 pixel beyond it on the other side.
  auto head = [&](const RECT& a, bool towardsStart) {
    int cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2, k = std::max(2, t.arrow / 4);
    POINT p[3];
    if (Vertical(bar)) {
      int tip = towardsStart ? cy - k / 2 - 1 : cy + k / 2 + 1, base = towardsStart ? tip + k : tip - k;
      p[0] = POINT{cx, tip};
      p[1] = POINT{cx - k, base};
      p[2] = POINT{cx + k, base};
    } else {
      int tip = towardsStart ? cx - k / 2 - 1 : cx + k / 2 + 1, base = towardsStart ? tip + k : tip - k;
      p[0] = POINT{tip, cy};
      p[1] = POINT{base, cy - k};
      p[2] = POINT{base, cy + k};
    }
    Polygon(dc, p, 3);
  };
  head(first, true);
  head(second, false);
  // The caller's brush and pen go back into the context. The two brushes made here were never
  // selected, so they can be deleted below.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  // A bar kept visible with nothing to scroll shows its arrows and an empty track.
  if (t.thumbLength > 0 && NeedsBar(StateOf(w, bar))) {
    RECT thumb = box(t.thumbStart, t.thumbLength);
    FillRect(dc, &thumb, face);
    FrameRect(dc, &thumb, black);
  }
  DeleteObject(track);
  DeleteObject(face);
}

}  // namespace platform::user

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
  WindowPtr w = WM().find(window);
  if (!w || !info) return 0;
  bool styleChanged = false;
  int pos;
  {
    std::lock_guard lock(WM().mutex());
    ScrollBarState* s = MutableState(*w, bar);
    if (!s) return 0;
    if (info->fMask & SIF_RANGE) {
      s->min = info->nMin;
      s->max = info->nMax;
    }
    if (info->fMask & SIF_PAGE) s->page = info->nPage;
    if (info->fMask & SIF_POS) s->pos = info->nPos;
    // Follows the latest call: one without the flag switches it off again, and the bar may then
    // disappear.
    s->disableNoScroll = (info->fMask & SIF_DISABLENOSCROLL) != 0;
    // Done after the other fields are set, because the limit depends on range and page. A smaller
    // range therefore moves the position even when the call did not give one.
    s->pos = Clamp(*s, s->pos);
    DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    bool wanted = NeedsBar(*s) || s->disableNoScroll;
    // Compared with the present style, so the window is told of a new size only when the bar
    // really appears or goes.
    if (wanted != ((w->style & flag) != 0)) {
      if (wanted)
        w->style |= flag;
      else
        w->style &= ~flag;
      styleChanged = true;
    }
    pos = s->pos;
  }
  // Outside the lock, because WM_SIZE runs the window's own procedure, which may well set scroll
  // values itself.
  if (styleChanged) {
    RECT client;
    GetClientRect(window, &client);
    CallProc(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    InvalidateTree(*w);
  } else if (redraw) {
    InvalidateRect(window, nullptr, FALSE);
  }
  // The position after limiting, which may differ from the one asked for.
  return pos;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  WindowPtr w = WM().find(window);
  if (!w || !info) return FALSE;
  std::lock_guard lock(WM().mutex());
  ScrollBarState* s = MutableState(*w, bar);
  if (!s) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = s->min;
    info->nMax = s->max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = s->page;
  if (info->fMask & SIF_POS) info->nPos = s->pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->trackPos;
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
  // Read before the change, since the caller gets the former position; it is 0 when the window or
  // bar is unknown.
  int previous = GetScrollPos(window, bar);
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return previous;
}

int GetScrollPos(HWND window, int bar) {
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw) {
  SCROLLINFO info{sizeof info, SIF_RANGE, min, max, 0, 0, 0};
  return SetScrollInfo(window, bar, &info, redraw) >= 0 ? TRUE : FALSE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  WindowPtr w = WM().find(window);
  if (!w) return FALSE;
  // Any other value of bar means both bars.
  DWORD flags = (bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL | WS_HSCROLL);
  {
    // Only the style bits change here, not the range or page, so the next SetScrollInfo for the
    // bar decides afresh whether it is shown.
    std::lock_guard lock(WM().mutex());
    if (show)
      w->style |= flags;
    else
      w->style &= ~flags;
  }
  InvalidateTree(*w);
  return TRUE;
}
