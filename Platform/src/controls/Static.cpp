// STATIC: a text, icon, bitmap or rectangle; taps notify with SS_NOTIFY.
#include "controls/ControlClasses.h"
#include "controls/ControlPainter.h"
#include "controls/ControlSupport.h"

namespace platform::controls {
namespace {

// Both handles are borrowed: nothing here deletes them, so whoever sent them must keep them alive
// while the control uses them.
struct StaticState {
  HFONT font = nullptr;
  // An icon or a bitmap; the control's style decides on painting which of the two it is taken for.
  HANDLE image = nullptr;
};

// The type bits hold one number, not separate flags, so they are compared as a whole.
UINT TextFormat(DWORD style) {
  UINT format = 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    default: format = DT_LEFT | DT_WORDBREAK; break;
  }
  // DT_VCENTER works only together with DT_SINGLELINE, so wrapping is taken out. SS_CENTER with
  // SS_CENTERIMAGE thus becomes DT_CENTER | DT_SINGLELINE | DT_VCENTER.
  if (style & SS_CENTERIMAGE) format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
  if (style & SS_ENDELLIPSIS) format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_END_ELLIPSIS;
  return format;
}

void PaintRectangle(ControlPainter& painter, const RECT& client, DWORD type) {
  COLORREF colour = type == SS_BLACKRECT || type == SS_BLACKFRAME ? RGB(0, 0, 0)
                    : type == SS_GRAYRECT || type == SS_GRAYFRAME ? GetSysColor(COLOR_GRAYTEXT)
                                                                  : RGB(255, 255, 255);
  // The three filled types come before the three frames in numeric order, so one comparison
  // separates them.
  if (type <= SS_WHITERECT)
    painter.fill(client, colour);
  else
    painter.frame(client, colour);
}

// Reads style, text and enabled state afresh on each paint, so a change needs no more than an
// invalidation to show.
void OnPaint(HWND window, StaticState& state) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  DWORD style = StyleOf(window);
  DWORD type = style & SS_TYPEMASK;
  {
    ControlPainter painter(dc, FontOrSystem(state.font));
    // Asks the parent through WM_CTLCOLORSTATIC before anything is drawn, as its answer supplies
    // both the background and the text colour.
    Colours colours = ParentColours(window, dc, WM_CTLCOLORSTATIC);
    painter.fill(client, colours.background);
    if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
      PaintRectangle(painter, client, type);
    } else if (type == SS_ICON) {
      painter.drawIcon(client, static_cast<HICON>(state.image));
    } else if (type == SS_BITMAP) {
      painter.drawBitmap(client, static_cast<HBITMAP>(state.image));
    } else {
      // When disabled, the grey takes precedence over the text colour the parent chose.
      COLORREF text = IsWindowEnabled(window) ? colours.text : GetSysColor(COLOR_GRAYTEXT);
      painter.text(client, TextOf(window), TextFormat(style), text);
    }
  }
  EndPaint(window, &ps);
}

// Hands back the former image, so that the sender can delete it once the control no longer uses
// it.
LRESULT OnSetImage(HWND window, StaticState& state, HANDLE image) {
  HANDLE previous = state.image;
  state.image = image;
  InvalidateRect(window, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(previous);
}

// Without SS_NOTIFY the parent hears nothing of taps.
void OnTap(HWND window, WORD code) {
  if (StyleOf(window) & SS_NOTIFY) NotifyParent(window, code);
}

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = StateOf<StaticState>(window);
  if (!state && message != WM_NCCREATE) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: AttachState<StaticState>(window); return TRUE;
    case WM_NCDESTROY: DetachState<StaticState>(window); return 0;
    case WM_PAINT: OnPaint(window, *state); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
      // The default procedure stores the new text first; the repaint then reads it back through
      // TextOf.
      LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      // The low word of lParam says whether to redraw at once.
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    // The font it draws with, so that a text fitted to it is measured alike.
    case WM_GETFONT: return reinterpret_cast<LRESULT>(FontOrSystem(state->font));
    // The alignment is part of the style, so a change of style has to repaint the text.
    case WM_STYLECHANGED:
    case WM_ENABLE: InvalidateRect(window, nullptr, TRUE); return 0;
    // STM_SETICON carries the handle in wParam, whereas STM_SETIMAGE carries it in lParam, after
    // the image type.
    case STM_SETICON: return OnSetImage(window, *state, reinterpret_cast<HANDLE>(wParam));
    case STM_SETIMAGE: return OnSetImage(window, *state, reinterpret_cast<HANDLE>(lParam));
    case STM_GETICON:
    case STM_GETIMAGE: return reinterpret_cast<LRESULT>(state->image);
    case WM_LBUTTONDOWN:
      // A plain label leaves the focus where it is.
      if (StyleOf(window) & WS_TABSTOP) SetFocus(window);
      return 0;
    case WM_LBUTTONUP: OnTap(window, STN_CLICKED); return 0;
    case WM_LBUTTONDBLCLK: OnTap(window, STN_DBLCLK); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterStaticClass() { RegisterControlClass(u"STATIC", StaticProc); }

}  // namespace platform::controls
