// Invalidation, WM_PAINT support, device contexts of windows and scrolling.
#include "user/Painting.h"

#include <algorithm>

#include "gdi/DeviceContext.h"
#include "gdi/GdiObjects.h"
#include "gdi/Painter.h"
#include "gdi/ScreenConfig.h"
#include "user/Dispatch.h"
#include "user/ScrollBars.h"
#include "user/WindowManager.h"

using namespace platform::user;
using platform::gdi::IntersectRects;
using platform::gdi::IsEmptyRect;
using platform::gdi::OffsetRectBy;
using platform::gdi::UnionRects;

namespace {

WindowManager& WM() { return WindowManager::Instance(); }

// Moves the client rectangle to the origin, as update rectangles are kept in client coordinates:
// {1, 1, 239, 293} becomes {0, 0, 238, 292}.
RECT ClientSize(const Window& w) {
  RECT c = ClientRectOf(w);
  return RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

// Scroll bars count as frame too. The answer decides both whether DrawNonClient draws and whether
// an invalidation asks for an internal paint.
bool HasFrame(const Window& w) {
  return (w.style & (WS_BORDER | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL)) ||
         (w.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME));
}

// Clips the rectangle to the client area and merges it into the window's single bounding
// rectangle: {0, 0, 10, 10} and {50, 50, 60, 60} become {0, 0, 60, 60}. A rectangle wholly outside
// adds nothing to the update, but the erase and frame marks are still set and the queue is still
// woken.
void AddUpdate(Window& w, const RECT& rect, bool erase) {
  RECT r = IntersectRects(rect, ClientSize(w));
  std::lock_guard lock(WM().mutex());
  if (!IsEmptyRect(r)) w.update = UnionRects(w.update, r);
  if (erase) w.erase = true;
  if (HasFrame(w)) w.internalPaint = true;  // the frame is redrawn with the client area
  if (w.queue) w.queue->notify();
  WM().changed();
}

// Windows inside a top-level window draw on that window's surface, so the lookup climbs to the
// top. The result is null once the handle is no longer registered.
std::shared_ptr<platform::gdi::Surface> SurfaceOf(const Window& w) {
  WindowPtr self = WM().find(w.handle);
  WindowPtr top = self ? TopLevelOf(self) : nullptr;
  return top ? top->surface : nullptr;
}


}  // namespace

namespace platform::user {

void InvalidateTree(Window& w) {
  AddUpdate(w, ClientSize(w), true);
  std::vector<HWND> children;
  {
    std::lock_guard lock(WM().mutex());
    // The handles are copied so that the recursion runs without this lock; a child that has gone
    // by then is not found and is skipped.
    children = w.children;
  }
  for (HWND child : children)
    if (WindowPtr c = WM().find(child)) InvalidateTree(*c);
}

// The parent gets the uncovered rectangle itself, while a sibling that overlaps it is repainted
// whole with its children. A top-level window has no parent to repaint, so only the change is
// reported.
void InvalidateUncovered(Window& w, const RECT& oldRect) {
  if (!w.parent) {
    WM().changed();
    return;
  }
  WindowPtr parent = WM().find(w.parent);
  if (!parent) return;
  AddUpdate(*parent, oldRect, true);
  std::vector<HWND> siblings;
  {
    std::lock_guard lock(WM().mutex());
    siblings = parent->children;
  }
  for (HWND sibling : siblings) {
    if (sibling == w.handle) continue;
    WindowPtr s = WM().find(sibling);
    if (s && !IsEmptyRect(IntersectRects(s->rect, oldRect))) InvalidateTree(*s);
  }
}

// Builds a context whose origin and clip are in surface coordinates. With a surface offset of (10,
// 20) and a client area starting at (1, 1), the client origin is (11, 21), and a limit of {0, 0,
// 5, 5} becomes {11, 21, 16, 26}. A window not shown on screen gets an empty clip, so drawing
// calls still have a context but change no pixels.
HDC MakeWindowDc(Window& w, bool clientOnly, const RECT* limitClient) {
  auto surface = SurfaceOf(w);
  if (!surface) return nullptr;
  platform::gdi::Region clip;
  POINT origin;
  {
    std::lock_guard lock(WM().mutex());
    clip = IsShownOnScreen(w) ? VisibleRegionOf(w, clientOnly) : platform::gdi::Region();
    POINT offset = SurfaceOffsetOf(w);
    RECT client = ClientRectOf(w);
    origin = clientOnly ? POINT{offset.x + client.left, offset.y + client.top} : offset;
    if (limitClient) clip.intersect(OffsetRectBy(*limitClient, origin.x, origin.y));
  }
  return platform::gdi::CreateWindowDc(w.handle, surface, origin, clip,
                                       platform::gdi::CurrentScreen().dpi);
}

// Draws through a context on the whole window, because the border and bars lie outside the client
// area. It releases that context itself.
void DrawNonClient(Window& w) {
  if (!HasFrame(w)) return;
  HDC dc = MakeWindowDc(w, false, nullptr);
  if (!dc) return;
  RECT whole{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
  RECT client = ClientRectOf(w);
  // A client area that starts right of 0 is taken as the sign of a border; with scroll bars alone
  // it starts at 0 and no frame is drawn.
  if (client.left > 0) {
    HBRUSH frame = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FrameRect(dc, &whole, frame);
  }
  if (w.style & WS_VSCROLL) DrawScrollBar(dc, w, SB_VERT);
  if (w.style & WS_HSCROLL) DrawScrollBar(dc, w, SB_HORZ);
  // Neither bar covers the square where they meet. With a border it ends one pixel early to spare
  // the frame line: a 100 by 100 window whose client area ends at 86 gets {86, 86, 99, 99}.
  if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
    RECT corner{client.right, client.bottom, whole.right - (client.left > 0 ? 1 : 0),
                whole.bottom - (client.left > 0 ? 1 : 0)};
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &corner, face);
    DeleteObject(face);
  }
  ReleaseDC(w.handle, dc);
}

}  // namespace platform::user

// Without a window every top-level window is invalidated with its children, whole and with erase,
// so rect and erase only matter when a window is given.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!window) {
    std::vector<HWND> tops;
    {
      std::lock_guard lock(WM().mutex());
      tops = WM().topLevels;
    }
    for (HWND top : tops)
      if (WindowPtr w = WM().find(top)) InvalidateTree(*w);
    return TRUE;
  }
  WindowPtr w = WM().find(window);
  if (!w) return FALSE;
  AddUpdate(*w, rect ? *rect : ClientSize(*w), erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  WindowPtr w = WM().find(window);
  if (!w) return FALSE;
  std::lock_guard lock(WM().mutex());
  w->internalPaint = false;
  if (!rect) {
    w->update = RECT{0, 0, 0, 0};
    w->erase = false;
    return TRUE;
  }
  // A bounding rectangle only shrinks when a whole side is covered.
  RECT u = w->update;
  // With an update of {0, 0, 100, 100}, validating {0, 0, 100, 40} leaves {0, 40, 100, 100}.
  // Validating {0, 30, 100, 60} touches neither end and leaves the update as it was, since a hole
  // cannot be stored.
  if (rect->left <= u.left && rect->right >= u.right) {
    if (rect->top <= u.top && rect->bottom > u.top) u.top = std::min(rect->bottom, u.bottom);
    if (rect->bottom >= u.bottom && rect->top < u.bottom) u.bottom = std::max(rect->top, u.top);
  }
  if (rect->top <= u.top && rect->bottom >= u.bottom) {
    if (rect->left <= u.left && rect->right > u.left) u.left = std::min(rect->right, u.right);
    if (rect->right >= u.right && rect->left < u.right) u.right = std::max(rect->left, u.left);
  }
  // Covering everything collapses the sides onto each other, for example to {100, 100, 100, 100};
  // storing zeros keeps such a leftover corner out of the field.
  w->update = IsEmptyRect(u) ? RECT{0, 0, 0, 0} : u;
  return TRUE;
}

// Only reports the pending rectangle and leaves it pending. The rectangle may be null when just
// the yes or no answer is wanted.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
  (void)erase;
  WindowPtr w = WM().find(window);
  if (!w) return FALSE;
  std::lock_guard lock(WM().mutex());
  if (rect) *rect = w->update;
  return IsEmptyRect(w->update) ? FALSE : TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  WindowPtr w = WM().find(window);
  if (!w || !paint) return nullptr;
  RECT update;
  bool erase;
  {
    // The pending state is taken and cleared in one locked step before any drawing, so an
    // invalidation that arrives while the window paints is kept for the next WM_PAINT.
    std::lock_guard lock(WM().mutex());
    update = w->update;
    erase = w->erase;
    w->update = RECT{0, 0, 0, 0};
    w->erase = false;
    w->internalPaint = false;
  }
  if (auto surface = SurfaceOf(*w)) surface->prepareFirstPaint();
  DrawNonClient(*w);
  // The client context is limited to the update just taken. When only the frame was due, that
  // rectangle is empty and the client pixels stay untouched.
  HDC dc = MakeWindowDc(*w, true, &update);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = update;
  paint->fErase = TRUE;
  if (erase && !IsEmptyRect(update))
    paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  ReleaseDC(window, paint->hdc);
  return TRUE;
}

// Without a window the context gets a new surface of its own with the screen's size and dpi, so
// what is drawn there does not reach a window's pixels.
HDC GetDC(HWND window) {
  if (!window) {
    auto dc = std::make_shared<platform::gdi::DeviceContext>();
    platform::gdi::ScreenConfig screen = platform::gdi::CurrentScreen();
    dc->surface = std::make_shared<platform::gdi::Surface>(screen.width, screen.height);
    dc->baseClip = platform::gdi::Region(RECT{0, 0, screen.width, screen.height});
    dc->dpi = screen.dpi;
    return platform::gdi::AddDc(dc);
  }
  WindowPtr w = WM().find(window);
  return w ? MakeWindowDc(*w, true, nullptr) : nullptr;
}

HDC GetWindowDC(HWND window) {
  WindowPtr w = WM().find(window);
  return w ? MakeWindowDc(*w, false, nullptr) : nullptr;
}

// Contexts marked as memory are refused with 0. For others the surface is touched under its own
// mutex and the window manager is told of the change, which is how finished drawing gets reported.
int ReleaseDC(HWND window, HDC dc) {
  (void)window;
  auto context = platform::gdi::FindDc(dc);
  if (!context || context->memory) return 0;
  if (context->surface) {
    std::lock_guard lock(context->surface->mutex());
    context->surface->touch();
  }
  platform::gdi::RemoveDc(dc);
  WM().changed();
  return 1;
}

namespace {

// The lock covers only the test, because the window procedure takes it again in BeginPaint. The
// children are listed after the parent has painted, so the list reflects windows it added or
// removed meanwhile.
void PaintNow(HWND window, bool children) {
  WindowPtr w = WM().find(window);
  if (!w) return;
  bool pending;
  {
    std::lock_guard lock(WM().mutex());
    pending = (!IsEmptyRect(w->update) || w->internalPaint) && IsShownOnScreen(*w);
  }
  if (pending) SendMessageW(window, WM_PAINT, 0, 0);
  if (!children) return;
  std::vector<HWND> list;
  {
    std::lock_guard lock(WM().mutex());
    list = w->children;
  }
  for (HWND child : list) PaintNow(child, true);
}

}  // namespace

BOOL UpdateWindow(HWND window) {
  if (!WM().find(window)) return FALSE;
  PaintNow(window, true);
  return TRUE;
}

// The order matters: validation trims what was just invalidated, and the immediate paint sees the
// outcome of both. With RDW_ALLCHILDREN the whole tree is invalidated with erase, whatever the
// rectangle.
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  (void)region;
  WindowPtr w = WM().find(window);
  if (!w) return FALSE;
  if (flags & RDW_INVALIDATE) {
    if (flags & RDW_ALLCHILDREN)
      InvalidateTree(*w);
    else
      InvalidateRect(window, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
  }
  if (flags & RDW_VALIDATE) ValidateRect(window, rect);
  if (flags & RDW_UPDATENOW) PaintNow(window, (flags & RDW_ALLCHILDREN) != 0);
  return TRUE;
}

// Copies the pixels that stay inside the area, works out the strip left bare, then moves the
// children and invalidates as the flags ask. Rectangles are in client coordinates, and only the
// copy is shifted to the surface.
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip,
                   HRGN update, LPRECT updateRect, UINT flags) {
  (void)update;
  WindowPtr w = WM().find(window);
  if (!w) return 0;
  RECT area = scroll ? *scroll : ClientSize(*w);
  if (clip) area = IntersectRects(area, *clip);
  area = IntersectRects(area, ClientSize(*w));
  auto surface = SurfaceOf(*w);

  // Move the pixels of the area (children's included) in the surface.
  if (surface && !IsEmptyRect(area)) {
    platform::gdi::Region region;
    POINT origin;
    {
      std::lock_guard lock(WM().mutex());
      RECT client = ClientRectOf(*w);
      POINT offset = SurfaceOffsetOf(*w);
      origin = POINT{offset.x + client.left, offset.y + client.top};
      region = platform::gdi::Region(OffsetRectBy(area, origin.x, origin.y));
    }
    // Only pixels that land inside the area are copied. For an area of {0, 0, 240, 294} and dy of
    // -30 the target is {0, 0, 240, 264}, read from 30 rows further down.
    RECT target = OffsetRectBy(IntersectRects(OffsetRectBy(area, dx, dy), area), origin.x, origin.y);
    platform::gdi::Painter painter(*surface, region);
    painter.blit(target, surface.get(), target.left - dx, target.top - dy, SRCCOPY, 0);
  }

  // The part of the area the move left uncovered.
  RECT exposed = area;
  // With the same area and a dy of -30, the top becomes 294 - 30, so {0, 264, 240, 294} is
  // exposed.
  if (dy > 0) exposed.bottom = std::min(area.bottom, area.top + dy);
  if (dy < 0) exposed.top = std::max(area.top, area.bottom + dy);
  if (dx > 0) exposed.right = std::min(area.right, area.left + dx);
  if (dx < 0) exposed.left = std::max(area.left, area.right + dx);
  if (dx == 0 && dy == 0) exposed = RECT{0, 0, 0, 0};
  // A move by the full height or width or more keeps no old pixel, so the whole area counts as
  // exposed.
  if (std::abs(dy) >= area.bottom - area.top || std::abs(dx) >= area.right - area.left) exposed = area;

  if (flags & SW_SCROLLCHILDREN) {
    std::vector<HWND> children;
    {
      std::lock_guard lock(WM().mutex());
      children = w->children;
    }
    for (HWND child : children) {
      WindowPtr c = WM().find(child);
      if (!c) continue;
      RECT before = c->rect;
      // Given a scroll rectangle, children wholly outside it stay where they are.
      if (scroll && IsEmptyRect(IntersectRects(before, *scroll))) continue;
      RECT after = OffsetRectBy(before, dx, dy);
      {
        std::lock_guard lock(WM().mutex());
        c->rect = after;
      }
      bool wasInside = IntersectRects(before, area).left == before.left &&
                       IntersectRects(before, area).right == before.right &&
                       IntersectRects(before, area).top == before.top &&
                       IntersectRects(before, area).bottom == before.bottom;
      // A child that lay wholly inside the area had all its pixels copied along and needs no
      // paint, unless it now reaches into the exposed strip. The new position is stored before
      // this.
      if (!wasInside || !IsEmptyRect(IntersectRects(after, exposed))) InvalidateTree(*c);
      CallProc(child, WM_MOVE, 0, MAKELPARAM(after.left, after.top));
    }
  }
  if ((flags & SW_INVALIDATE) && !IsEmptyRect(exposed))
    InvalidateRect(window, &exposed, (flags & SW_ERASE) ? TRUE : FALSE);
  if (updateRect) *updateRect = exposed;
  WM().changed();
  return IsEmptyRect(exposed) ? NULLREGION : SIMPLEREGION;
}
