// BUTTON: push buttons, check boxes, radio buttons and group boxes.
#include <algorithm>

#include "controls/ControlClasses.h"
#include "controls/ControlPainter.h"
#include "controls/ControlSupport.h"

namespace platform::controls {
namespace {

// The state is attached at WM_NCCREATE and detached at WM_NCDESTROY. font and image are plain
// handles which the button borrows and does not free; a null font means the system font.
struct ButtonState {
  HFONT font = nullptr;
  HANDLE image = nullptr;
  // Holds BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE. Push buttons leave it at zero, so
  // BM_GETSTATE can combine it with the other bits for every kind.
  UINT check = BST_UNCHECKED;
  // The pressed look, and during a pointer press also the record of whether the pointer is inside.
  // A press dragged out has tracking true and pushed false.
  bool pushed = false;
  // True from pointer down until release or loss of the capture; moves and releases are ignored
  // without it.
  bool tracking = false;
  bool focused = false;
  // The key whose release will click, or 0 when no key press is pending.
  UINT pressKey = 0;
};

// The kinds are values within BS_TYPEMASK, not separate bits, so they must be compared whole after
// masking.
DWORD TypeOf(HWND window) { return StyleOf(window) & BS_TYPEMASK; }

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

void Redraw(HWND window) { InvalidateRect(window, nullptr, TRUE); }

// Changes the mark without telling the parent, so BM_SETCHECK stays silent and Click does the
// notifying. An unchanged value costs no repaint.
void SetCheck(HWND window, ButtonState& state, UINT check) {
  if (state.check == check) return;
  state.check = check;
  Redraw(window);
}

// Goes through BM_SETCHECK because each sibling keeps its own state; the message clears and
// repaints it without a BN_CLICKED. Plain BS_RADIOBUTTON siblings are left alone, as their marks
// are the program's to set.
void CheckInGroup(HWND window) {
  for (HWND sibling : GroupOf(window)) {
    if (sibling == window) continue;
    DWORD style = StyleOf(sibling);
    if ((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) SendMessageW(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// A click by the user or BM_CLICK: the automatic kinds change, then the parent hears.
void Click(HWND window, ButtonState& state) {
  switch (TypeOf(window)) {
    // An indeterminate mark also becomes checked here, since only BST_CHECKED turns to unchecked.
    case BS_AUTOCHECKBOX: SetCheck(window, state, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    // Cycles 0, 1, 2 and back to 0: unchecked, checked, indeterminate, unchecked.
    case BS_AUTO3STATE: SetCheck(window, state, (state.check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
      // A radio button that is already checked stays checked, and the parent still gets BN_CLICKED
      // below.
      SetCheck(window, state, BST_CHECKED);
      CheckInGroup(window);
      break;
    default: break;
  }
  // Comes last so that the parent's handler reads the new check state. The handler may also
  // destroy the button, so state must not be used after this call.
  NotifyParent(window, BN_CLICKED);
}

// Pointer moves call this again and again; the early return limits repainting to the moments when
// the pointer crosses the edge.
void SetPushed(HWND window, ButtonState& state, bool pushed) {
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  Redraw(window);
}

// ------------------------------------------------------------ drawing
void PaintPush(ControlPainter& painter, HWND window, const ButtonState& state, const RECT& client) {
  bool enabled = IsWindowEnabled(window);
  COLORREF face = state.pushed ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
  COLORREF text = state.pushed ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                  : enabled    ? GetSysColor(COLOR_BTNTEXT)
                               : GetSysColor(COLOR_GRAYTEXT);
  painter.fill(client, face);
  painter.frame(client, GetSysColor(COLOR_WINDOWFRAME));
  // The default button gets a second frame one pixel inside the first.
  if (TypeOf(window) == BS_DEFPUSHBUTTON) {
    RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    painter.frame(inner, GetSysColor(COLOR_WINDOWFRAME));
  }
  // An image is drawn only when both the handle and the matching style bit are set; otherwise the
  // text is shown.
  if (state.image && (StyleOf(window) & BS_BITMAP)) {
    painter.drawBitmap(client, static_cast<HBITMAP>(state.image));
  } else if (state.image && (StyleOf(window) & BS_ICON)) {
    painter.drawIcon(client, static_cast<HICON>(state.image));
  } else {
    painter.text(client, TextOf(window), DT_CENTER | DT_VCENTER | DT_SINGLELINE, text);
  }
  // Drawn last, over the face and its content, or the fill would cover it.
  if (state.focused) {
    int inset = Scale(3);
    RECT focus{client.left + inset, client.top + inset, client.right - inset, client.bottom - inset};
    painter.focusFrame(focus);
  }
}

// Draws the mark alone, without the label. A radio button shows nothing but the dot for
// BST_CHECKED, while a box tells checked from indeterminate.
void PaintMark(ControlPainter& painter, DWORD type, const ButtonState& state, const RECT& box, bool enabled) {
  COLORREF ink = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
  COLORREF field = enabled ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE);
  if (IsRadio(type)) {
    painter.ellipse(box, field, ink);
    if (state.check == BST_CHECKED) {
      // A quarter of the box is left free on each side, but at least 2 pixels. A box 13 wide gives
      // 13 / 4 = 3, so the dot is 7 wide.
      int inset = std::max(2, (box.right - box.left) / 4);
      painter.ellipse(RECT{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset}, ink, ink);
    }
    return;
  }
  painter.fill(box, field);
  painter.frame(box, ink);
  if (state.check == BST_CHECKED) painter.checkMark(box, ink);
  if (state.check == BST_INDETERMINATE) {
    int inset = std::max(2, (box.right - box.left) / 4);
    painter.fill(RECT{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset},
                 GetSysColor(COLOR_GRAYTEXT));
  }
}

void PaintCheck(ControlPainter& painter, HWND window, const ButtonState& state, const RECT& client,
                const Colours& colours) {
  DWORD style = StyleOf(window);
  bool enabled = IsWindowEnabled(window);
  int size = Scale(13);
  int gap = Scale(4);
  bool textLeft = (style & BS_LEFTTEXT) != 0;
  // Centres the box in the height: a client 20 high and a box of 13 leave 7, so the box starts 3
  // below the top.
  int top = client.top + (client.bottom - client.top - size) / 2;
  int boxLeft = textLeft ? client.right - size : client.left;
  RECT box{boxLeft, top, boxLeft + size, top + size};
  PaintMark(painter, style & BS_TYPEMASK, state, box, enabled);
  // The label gets what the box and the gap leave over, on whichever side the box is not.
  RECT textRect = textLeft ? RECT{client.left, client.top, box.left - gap, client.bottom}
                           : RECT{box.right + gap, client.top, client.right, client.bottom};
  // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so it must be compared whole and before
  // BS_RIGHT; otherwise centred text would count as right-aligned.
  UINT align = (style & BS_CENTER) == BS_CENTER ? DT_CENTER : (style & BS_RIGHT) ? DT_RIGHT : DT_LEFT;
  // DT_VCENTER works only together with DT_SINGLELINE, so wrapped text starts at the top.
  UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
  std::u16string text = TextOf(window);
  painter.text(textRect, text, align | lines, enabled ? colours.text : GetSysColor(COLOR_GRAYTEXT));
  if (state.focused && !text.empty()) {
    // The focus frame hugs the text rather than the control, and is cut to the text area when the
    // label is too long. An empty label gets no frame.
    int width = std::min<int>(painter.textWidth(text) + 2, textRect.right - textRect.left);
    int left = align == DT_RIGHT ? textRect.right - width : textRect.left;
    int height = painter.lineHeight();
    int y = (client.top + client.bottom - height) / 2;
    painter.focusFrame(RECT{left - 1, y, left + width, y + height});
  }
}

void PaintGroupBox(ControlPainter& painter, HWND window, const RECT& client, const Colours& colours) {
  // The frame starts half a line down so that the label straddles its top edge. With a line height
  // of 15, half is 7 and the label is 14 high.
  int half = painter.lineHeight() / 2;
  painter.frame(RECT{client.left, client.top + half, client.right, client.bottom}, GetSysColor(COLOR_BTNSHADOW));
  std::u16string text = TextOf(window);
  if (text.empty()) return;
  int left = client.left + Scale(6);
  RECT label{left, client.top, left + painter.textWidth(text) + Scale(4), client.top + 2 * half};
  // Must follow the frame and precede the text: the fill cuts the gap in the top edge where the
  // label stands.
  painter.fill(label, colours.background);
  painter.text(label, text, DT_CENTER | DT_SINGLELINE, colours.text);
}

void OnPaint(HWND window, ButtonState& state) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  DWORD type = TypeOf(window);
  if (type == BS_OWNERDRAW) {
    // The parent draws this kind. SendMessageW returns only when it has finished, so the local
    // item and the dc stay valid for as long as it needs them.
    DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID(window)), 0, ODA_DRAWENTIRE,
                        (state.pushed ? static_cast<UINT>(ODS_SELECTED) : 0u) |
                            (state.focused ? static_cast<UINT>(ODS_FOCUS) : 0u) |
                            (IsWindowEnabled(window) ? 0u : static_cast<UINT>(ODS_DISABLED)),
                        window, dc, client, 0};
    SendMessageW(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
  } else {
    // The painter lives in this block and so is gone before EndPaint gives up the dc it draws on.
    ControlPainter painter(dc, FontOrSystem(state.font));
    Colours colours = ParentColours(window, dc, WM_CTLCOLORBTN);
    if (IsPush(type)) {
      PaintPush(painter, window, state, client);
    } else {
      // Push buttons fill their whole face themselves; the other kinds need the parent's
      // background laid down first.
      painter.fill(client, colours.background);
      if (type == BS_GROUPBOX)
        PaintGroupBox(painter, window, client, colours);
      else
        PaintCheck(painter, window, state, client, colours);
    }
  }
  EndPaint(window, &ps);
}

// ------------------------------------------------------------- input
void OnPointerDown(HWND window, ButtonState& state) {
  if (TypeOf(window) == BS_GROUPBOX) return;
  SetFocus(window);
  // With the capture, moves and the release arrive even when the pointer has left the button,
  // which is how a press can be called off by dragging away.
  SetCapture(window);
  state.tracking = true;
  SetPushed(window, state, true);
}

void OnPointerMove(HWND window, ButtonState& state, POINT p) {
  if (!state.tracking) return;
  RECT client;
  GetClientRect(window, &client);
  // Right and bottom are exclusive, as in any RECT: in a client 70 wide, x = 69 is inside and x =
  // 70 is outside.
  bool inside = p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom;
  SetPushed(window, state, inside);
}

void OnPointerUp(HWND window, ButtonState& state, POINT p) {
  if (!state.tracking) return;
  // Brings pushed up to date with the release point, which may differ from that of the last move.
  OnPointerMove(window, state, p);
  // Must be saved before SetPushed clears it and before ReleaseCapture, whose WM_CAPTURECHANGED
  // resets the press as well.
  bool clicked = state.pushed;
  state.tracking = false;
  SetPushed(window, state, false);
  ReleaseCapture();
  // Runs last, with the press fully undone, because the parent may do anything in its handler,
  // even destroy the button.
  if (clicked) Click(window, state);
}

bool IsActivationKey(UINT key) { return key == VK_SPACE || key == VK_RETURN; }

void OnKeyDown(HWND window, ButtonState& state, UINT key) {
  if (!IsActivationKey(key) || TypeOf(window) == BS_GROUPBOX) return;
  // Repeated key downs while the key is held set the same values again, so a long press still
  // gives one click, on release.
  state.pressKey = key;
  SetPushed(window, state, true);
}

void OnKeyUp(HWND window, ButtonState& state, UINT key) {
  // A release without its press here is ignored, for example when the key went down in another
  // window and the focus then moved to this one.
  if (key != state.pressKey) return;
  state.pressKey = 0;
  SetPushed(window, state, false);
  Click(window, state);
}

void OnFocus(HWND window, ButtonState& state, bool focused) {
  state.focused = focused;
  if (!focused) {
    // Forgets a half-done key press, so releasing the key after the focus has moved does not
    // click.
    state.pressKey = 0;
    SetPushed(window, state, false);
  }
  Redraw(window);
  // Focus notifications go only to parents that asked for them with BS_NOTIFY.
  if (StyleOf(window) & BS_NOTIFY) NotifyParent(window, focused ? BN_SETFOCUS : BN_KILLFOCUS);
}

// Tells the dialog code how to treat the button: which one is the default, which can become it,
// and which belong to a radio group.
LRESULT DialogCode(HWND window) {
  DWORD type = TypeOf(window);
  if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  return DLGC_BUTTON;
}

void OnSetStyle(HWND window, WPARAM style, BOOL redraw) {
  DWORD current = StyleOf(window);
  // Only the low 16 bits, the button's own, are replaced; the WS_ bits above them stay. For
  // example 0x50010001 with a new style of 0 becomes 0x50010000.
  SetWindowLongW(window, GWL_STYLE, static_cast<LONG_PTR>((current & ~0xFFFFu) | (style & 0xFFFF)));
  if (redraw) Redraw(window);
}

// The macros keep the sign. Under capture the pointer can be left of or above the client area, and
// -5 read as an unsigned word would be 65531.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = StateOf<ButtonState>(window);
  // Messages can come before WM_NCCREATE and after WM_NCDESTROY, when there is no state; past this
  // line state is null only for WM_NCCREATE.
  if (!state && message != WM_NCCREATE) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: AttachState<ButtonState>(window); return TRUE;
    case WM_NCDESTROY: DetachState<ButtonState>(window); return 0;
    case WM_PAINT: OnPaint(window, *state); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
      // The default handler stores the text; the repaint then reads it back through TextOf.
      LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      Redraw(window);
      return result;
    }
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Redraw(window);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_ENABLE:
    case WM_STYLECHANGED: Redraw(window); return 0;
    case WM_SETFOCUS: OnFocus(window, *state, true); return 0;
    case WM_KILLFOCUS: OnFocus(window, *state, false); return 0;
    case WM_LBUTTONDOWN:
    // A quick second tap can arrive as a double click instead of a button down; it has to count as
    // a press or that tap would be lost.
    case WM_LBUTTONDBLCLK: OnPointerDown(window, *state); return 0;
    case WM_MOUSEMOVE: OnPointerMove(window, *state, PointOf(lParam)); return 0;
    case WM_LBUTTONUP: OnPointerUp(window, *state, PointOf(lParam)); return 0;
    case WM_CAPTURECHANGED:
      // The capture went elsewhere, so the press is dropped without a click. After a normal
      // release this finds nothing left to do.
      state->tracking = false;
      SetPushed(window, *state, false);
      return 0;
    case WM_KEYDOWN: OnKeyDown(window, *state, static_cast<UINT>(wParam)); return 0;
    case WM_KEYUP: OnKeyUp(window, *state, static_cast<UINT>(wParam)); return 0;
    case WM_GETDLGCODE: return DialogCode(window);
    // Clicks at once, without the pressed look and without needing the focus.
    case BM_CLICK: Click(window, *state); return 0;
    case BM_GETCHECK: return state->check;
    case BM_SETCHECK: SetCheck(window, *state, static_cast<UINT>(wParam) & 3); return 0;
    case BM_GETSTATE:
      return state->check | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0);
    // Changes the look only; neither setting nor clearing it counts as a click.
    case BM_SETSTATE: SetPushed(window, *state, wParam != 0); return 0;
    case BM_SETSTYLE: OnSetStyle(window, wParam, LOWORD(lParam)); return 0;
    case BM_SETIMAGE: {
      // The old handle goes back to the caller, who remains its owner, so it can be freed or put
      // back.
      HANDLE previous = state->image;
      state->image = reinterpret_cast<HANDLE>(lParam);
      Redraw(window);
      return reinterpret_cast<LRESULT>(previous);
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(state->image);
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterButtonClass() { RegisterControlClass(u"BUTTON", ButtonProc); }

}  // namespace platform::controls
