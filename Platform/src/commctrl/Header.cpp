// The header control ("SysHeader32"): column headings side by side, taps on
// them, and their widths dragged at the dividers.
#include <algorithm>
#include <string>
#include <vector>

#include "commctrl/CommctrlPainter.h"
#include "commctrl/CommctrlSupport.h"

namespace platform::commctrl {
namespace {

// The defaults matter for insertion: CopyIn writes just the fields named in the caller's mask, so
// an item inserted with text alone has width 0, left alignment and no image.
struct HeaderItem {
  int width = 0;
  std::u16string text;
  int format = HDF_LEFT | HDF_STRING;
  LPARAM param = 0;
  int image = -1;
};

// One per window, attached at WM_NCCREATE and detached at WM_NCDESTROY. The pen fields hold
// indices, not pointers, because the parent can delete items while a press or drag is going on;
// check them with valid() before use.
struct HeaderState {
  HWND window = nullptr;
  std::vector<HeaderItem> items;
  // Null means the default font, chosen by FontOrDefault at measuring and painting.
  HFONT font = nullptr;
  HIMAGELIST images = nullptr;
  int pressed = -1;        // item under a pen that went down on it
  // Follows the pen while it is held: the heading is drawn pressed while this is true and rises
  // again when the pen slides off.
  bool pressedInside = false;
  int tracking = -1;       // item whose divider is being dragged
  int trackOffset = 0;     // pen x minus the divider's x when the drag began

  int count() const { return static_cast<int>(items.size()); }
  bool valid(int i) const { return i >= 0 && i < count(); }
  // Positions are not stored but summed from the widths, so a width change moves all later items
  // by itself. With widths 50, 80 and 30, left(2) is 130; an index past the end gives the total
  // width.
  int left(int index) const {
    int x = 0;
    for (int i = 0; i < index && i < count(); ++i) x += items[static_cast<size_t>(i)].width;
    return x;
  }
  // The index must be valid, since items is read without a check.
  RECT itemRect(int index) const {
    RECT client;
    GetClientRect(window, &client);
    int x = left(index);
    return RECT{x, 0, x + items[static_cast<size_t>(index)].width, client.bottom};
  }
};

HeaderState* State(HWND window) { return StateOf<HeaderState>(window); }

int DividerGrip() { return Scale(4); }

// The item whose divider lies under x, the rightmost one when dividers meet.
int DividerAt(const HeaderState& s, int x) {
  // Searching from the right lets a column of width 0 be pulled open again. With widths 50 and 0
  // both dividers lie at 50, and the second item is the one returned.
  for (int i = s.count() - 1; i >= 0; --i) {
    int right = s.left(i) + s.items[static_cast<size_t>(i)].width;
    if (x >= right - DividerGrip() && x <= right + DividerGrip()) return i;
  }
  return -1;
}

// The left edge belongs to the item and the right edge to the next one, so an x matches at most
// one item and an item of width 0 is never found.
int ItemAt(const HeaderState& s, int x) {
  for (int i = 0; i < s.count(); ++i) {
    int l = s.left(i);
    if (x >= l && x < l + s.items[static_cast<size_t>(i)].width) return i;
  }
  return -1;
}

// Returns the parent's answer. For the notifications that ask permission, callers here treat
// nonzero as a refusal. `item` may be null, as it is for a click, and otherwise points at a local
// of the caller, valid just for the length of the call.
LRESULT NotifyItem(HeaderState& s, UINT code, int index, HDITEMW* item) {
  NMHEADERW header{};
  header.iItem = index;
  header.iButton = 0;
  header.pitem = item;
  return Notify(s.window, code, &header.hdr);
}

void CopyOut(const HeaderItem& from, HDITEMW& to) {
  if (to.mask & HDI_WIDTH) to.cxy = from.width;
  if (to.mask & HDI_FORMAT) to.fmt = from.format;
  if (to.mask & HDI_LPARAM) to.lParam = from.param;
  if (to.mask & HDI_IMAGE) to.iImage = from.image;
  // Text goes into the caller's own buffer, bounded by cchTextMax; a null buffer is skipped and
  // the other fields are still filled in.
  if ((to.mask & HDI_TEXT) && to.pszText) CopyText(from.text, to.pszText, to.cchTextMax);
}

void CopyIn(const HDITEMW& from, HeaderItem& to) {
  // Negative widths become 0, which keeps the sums in left() from ever running backwards.
  if (from.mask & HDI_WIDTH) to.width = std::max(0, from.cxy);
  if (from.mask & HDI_FORMAT) to.format = from.fmt;
  if (from.mask & HDI_LPARAM) to.param = from.lParam;
  if (from.mask & HDI_IMAGE) to.image = from.iImage;
  if (from.mask & HDI_TEXT) to.text = TextOf(from.pszText);
}

// A width change by the user: asked for, made, and told.
void ChangeWidth(HeaderState& s, int index, int width) {
  width = std::max(0, width);
  // Pen moves that leave the width as it is send nothing. This also keeps OnPenUp quiet when the
  // pen lifts where it last moved.
  if (s.items[static_cast<size_t>(index)].width == width) return;
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  item.cxy = width;
  if (NotifyItem(s, HDN_TRACK, index, &item)) return;
  if (NotifyItem(s, HDN_ITEMCHANGING, index, &item)) return;
  // The parent may have deleted items while handling the two notifications above, so the index is
  // checked again before it is used.
  if (!s.valid(index)) return;
  s.items[static_cast<size_t>(index)].width = width;
  InvalidateRect(s.window, nullptr, TRUE);
  NotifyItem(s, HDN_ITEMCHANGED, index, &item);
}

// --------------------------------------------------------------- messages
LRESULT OnInsertItem(HeaderState& s, int index, const HDITEMW* item) {
  if (!item) return -1;
  HeaderItem added;
  CopyIn(*item, added);
  // Out of range positions are accepted: with three items, 99 appends at 3 and -1 inserts at 0.
  // The caller learns the real position from the return value.
  index = std::clamp(index, 0, s.count());
  s.items.insert(s.items.begin() + index, added);
  InvalidateRect(s.window, nullptr, TRUE);
  return index;
}

LRESULT OnDeleteItem(HeaderState& s, int index) {
  if (!s.valid(index)) return FALSE;
  s.items.erase(s.items.begin() + index);
  InvalidateRect(s.window, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetItem(HeaderState& s, int index, HDITEMW* item) {
  if (!s.valid(index) || !item) return FALSE;
  CopyOut(s.items[static_cast<size_t>(index)], *item);
  return TRUE;
}

// Changes by message go straight to the item and send no HDN_ITEMCHANGING or HDN_ITEMCHANGED;
// those come from ChangeWidth, when the user drags.
LRESULT OnSetItem(HeaderState& s, int index, const HDITEMW* item) {
  if (!s.valid(index) || !item) return FALSE;
  CopyIn(*item, s.items[static_cast<size_t>(index)]);
  InvalidateRect(s.window, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetItemRect(HeaderState& s, int index, RECT* rect) {
  if (!s.valid(index) || !rect) return FALSE;
  *rect = s.itemRect(index);
  return TRUE;
}

int PreferredHeight(HeaderState& s) {
  HDC dc = GetDC(s.window);
  int height;
  {
    CommctrlPainter painter(dc, FontOrDefault(s.font));
    height = painter.lineHeight() + Scale(4);
  }
  ReleaseDC(s.window, dc);
  return height;
}

// Moves no window. It fills in the WINDOWPOS the caller should apply and takes the header's strip
// off the top of the caller's rectangle: with top 0 and a height of 20, the header gets 0 to 20
// and the remaining area starts at 20. A hidden header takes nothing.
LRESULT OnLayout(HeaderState& s, HDLAYOUT* layout) {
  if (!layout || !layout->prc || !layout->pwpos) return FALSE;
  bool hidden = (StyleOf(s.window) & HDS_HIDDEN) != 0;
  int height = hidden ? 0 : PreferredHeight(s);
  RECT& area = *layout->prc;
  *layout->pwpos = WINDOWPOS{s.window, nullptr, area.left, area.top, area.right - area.left, height,
                             SWP_NOZORDER};
  // Must follow the WINDOWPOS above, which needs the old top.
  area.top += height;
  return TRUE;
}

// Dividers are tried before items, so a point close to an item's edge counts as the divider,
// matching what OnPenDown does with a press there.
LRESULT OnHitTest(HeaderState& s, HDHITTESTINFO* info) {
  if (!info) return -1;
  RECT client;
  GetClientRect(s.window, &client);
  info->iItem = -1;
  if (info->pt.y < client.top) info->flags = HHT_ABOVE;
  else if (info->pt.y >= client.bottom) info->flags = HHT_BELOW;
  else if (info->pt.x < 0) info->flags = HHT_TOLEFT;
  else if (int divider = DividerAt(s, info->pt.x); divider >= 0) {
    info->flags = HHT_ONDIVIDER;
    info->iItem = divider;
  } else if (int item = ItemAt(s, info->pt.x); item >= 0) {
    info->flags = HHT_ONHEADER;
    info->iItem = item;
  } else {
    info->flags = HHT_NOWHERE;
  }
  return info->iItem;
}

void OnPenDown(HeaderState& s, POINT p) {
  int divider = DividerAt(s, p.x);
  if (divider >= 0) {
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = s.items[static_cast<size_t>(divider)].width;
    // A nonzero answer refuses the drag, and the press is then dropped altogether rather than
    // treated as a click on the heading.
    if (NotifyItem(s, HDN_BEGINTRACK, divider, &item)) return;
    s.tracking = divider;
    // Remembers how far off the divider the pen landed, so the column does not jump at the first
    // move. For a first column 100 wide, a press at 103 stores 3, and a move to 123 gives a width
    // of 123 - 3 - 0 = 120.
    s.trackOffset = p.x - (s.left(divider) + s.items[static_cast<size_t>(divider)].width);
    // Capture keeps moves and the release coming to this window when the pen leaves it.
    SetCapture(s.window);
    return;
  }
  // Without HDS_BUTTONS headings cannot be clicked, though their dividers still drag.
  if (!(StyleOf(s.window) & HDS_BUTTONS)) return;
  s.pressed = ItemAt(s, p.x);
  s.pressedInside = s.pressed >= 0;
  if (s.pressed >= 0) {
    SetCapture(s.window);
    InvalidateRect(s.window, nullptr, FALSE);
  }
}

void OnPenMove(HeaderState& s, POINT p) {
  if (s.tracking >= 0 && s.valid(s.tracking)) {
    ChangeWidth(s, s.tracking, p.x - s.trackOffset - s.left(s.tracking));
    return;
  }
  if (s.pressed >= 0 && s.valid(s.pressed)) {
    RECT r = s.itemRect(s.pressed);
    bool inside = PointIn(r, p);
    // Repaints when the pen crosses the item's edge, not on each move.
    if (inside != s.pressedInside) {
      s.pressedInside = inside;
      InvalidateRect(s.window, &r, FALSE);
    }
  }
}

void OnPenUp(HeaderState& s, POINT p) {
  if (s.tracking >= 0) {
    int index = s.tracking;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED back
    // to HeaderProc, which treats a drag still marked as running as cancelled.
    s.tracking = -1;
    if (GetCapture() == s.window) ReleaseCapture();
    if (!s.valid(index)) return;
    ChangeWidth(s, index, p.x - s.trackOffset - s.left(index));
    if (!s.valid(index)) return;
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    // Read back from the item, so HDN_ENDTRACK reports the width in force even when the parent
    // refused the last change.
    item.cxy = s.items[static_cast<size_t>(index)].width;
    NotifyItem(s, HDN_ENDTRACK, index, &item);
    return;
  }
  if (s.pressed < 0) return;
  int index = s.pressed;
  s.pressed = -1;
  if (GetCapture() == s.window) ReleaseCapture();
  InvalidateRect(s.window, nullptr, FALSE);
  // A click needs the release over the same item as the press; sliding off first cancels it. The
  // notification comes last, so nothing here touches the state after the parent has run.
  if (s.valid(index) && PointIn(s.itemRect(index), p)) NotifyItem(s, HDN_ITEMCLICK, index, nullptr);
}

void DrawItem(HeaderState& s, CommctrlPainter& painter, int index) {
  const HeaderItem& item = s.items[static_cast<size_t>(index)];
  RECT r = s.itemRect(index);
  bool down = index == s.pressed && s.pressedInside;
  painter.fill(r, GetSysColor(down ? COLOR_BTNSHADOW : COLOR_BTNFACE));
  painter.verticalLine(r.right - 1, r.top, r.bottom, GetSysColor(COLOR_BTNSHADOW));
  int margin = Scale(3);
  // Stops one pixel short of the bottom, where OnPaint draws the line under the headings.
  RECT text{r.left + margin, r.top, r.right - margin, r.bottom - 1};
  if ((item.format & HDF_IMAGE) && s.images && item.image >= 0) {
    int w = 0, h = 0;
    ImageList_GetIconSize(s.images, &w, &h);
    // An image without text is centred: 16 wide in a column of 60, it starts 22 in. With text it
    // sits at the left margin and the text follows it, whatever the alignment.
    int x = item.text.empty() ? r.left + (r.right - r.left - w) / 2 : text.left;
    painter.image(s.images, item.image, x, r.top + (r.bottom - r.top - h) / 2);
    text.left = x + w + margin;
  }
  // The mask is needed because format also carries flags such as HDF_STRING and HDF_IMAGE.
  UINT align = (item.format & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
               : (item.format & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                              : DT_LEFT;
  painter.text(text, item.text, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
               GetSysColor(COLOR_BTNTEXT));
}

void OnPaint(HeaderState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(s.window, &paint);
  {
    CommctrlPainter painter(dc, FontOrDefault(s.font));
    RECT client;
    GetClientRect(s.window, &client);
    // Covers the strip beyond the last item too. WM_ERASEBKGND paints nothing, so this fill is the
    // whole background.
    painter.fill(client, GetSysColor(COLOR_BTNFACE));
    for (int i = 0; i < s.count(); ++i) DrawItem(s, painter, i);
    // Drawn after the items, whose fills reach the bottom row and would cover it.
    painter.horizontalLine(client.left, client.right, client.bottom - 1,
                           GetSysColor(COLOR_BTNSHADOW));
  }
  EndPaint(s.window, &paint);
}

LRESULT CALLBACK HeaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HeaderState* s = State(window);
  if (message == WM_NCCREATE) {
    AttachState(window, new HeaderState)->window = window;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // Messages can arrive before WM_NCCREATE has attached the state, and these go to the default
  // handler.
  if (!s) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      DetachState<HeaderState>(window);
      return 0;
    case WM_PAINT: OnPaint(*s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_LBUTTONDOWN: OnPenDown(*s, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: OnPenMove(*s, PointOf(lParam)); return 0;
    case WM_LBUTTONUP: OnPenUp(*s, PointOf(lParam)); return 0;
    // Capture lost to another window ends the press or drag without a click or HDN_ENDTRACK. A
    // dragged column keeps the width it had reached.
    case WM_CAPTURECHANGED:
      if (s->pressed >= 0 || s->tracking >= 0) {
        s->pressed = s->tracking = -1;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case HDM_GETITEMCOUNT: return s->count();
    case HDM_INSERTITEMW: return OnInsertItem(*s, static_cast<int>(wParam), reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_DELETEITEM: return OnDeleteItem(*s, static_cast<int>(wParam));
    case HDM_GETITEMW: return OnGetItem(*s, static_cast<int>(wParam), reinterpret_cast<HDITEMW*>(lParam));
    case HDM_SETITEMW: return OnSetItem(*s, static_cast<int>(wParam), reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_GETITEMRECT: return OnGetItemRect(*s, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case HDM_LAYOUT: return OnLayout(*s, reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_HITTEST: return OnHitTest(*s, reinterpret_cast<HDHITTESTINFO*>(lParam));
    // Items are shown in index order, so position and index are the same number.
    case HDM_ORDERTOINDEX: return static_cast<LRESULT>(wParam);
    case HDM_SETIMAGELIST: {
      HIMAGELIST previous = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(window, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s->images);
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

// Has to run before a window of this class is created.
void RegisterHeaderClass() { RegisterControlClass(WC_HEADERW, HeaderProc); }

}  // namespace platform::commctrl
