/*
 * Draws a row of picture buttons straight to the window and turns taps and key presses into posted
 * messages. Pen and keyboard share focus_, while lastFocus_ names the button to redraw as normal
 * when the highlight moves. Init has to precede SetMessages, because it sizes the message list,
 * and the geometry helpers depend on the rectangle set by the view. Single buttons and the whole
 * bar are drawn only when there is room for the bitmap's full width.
 */
#include "shell/KVButtonBar.h"

#include "shell/CKVUIHelper.h"

namespace {

constexpr int kPressPauseMs = 100;
// White pixels of a picture are left out, so the button's fill colour shows through.
constexpr COLORREF kPictureTransparent = RGB(255, 255, 255);

}  // namespace

void KVButtonBar::Init(const ButtonBarInfo& info, HINSTANCE instance) {
  // Deletes the earlier bitmap before its handle is overwritten. It also zeroes the bitmap size,
  // so if loading fails the width test still passes and the buttons are drawn without pictures.
  Free();
  focus_ = lastFocus_ = rememberedSlot_ = -1;
  penDown_ = false;
  pressInside_ = pressOutside_ = true;
  info_ = info;
  info_.bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(info.bitmapId));
  if (info_.bitmap != nullptr) {
    BITMAP bitmap{};
    GetObjectW(info_.bitmap, sizeof bitmap, &bitmap);
    bitmapSize_ = SIZE{bitmap.bmWidth, bitmap.bmHeight};
  }
  if (info_.count > 0) messages_.assign(static_cast<std::size_t>(info_.count), 0);
}

void KVButtonBar::SetMessages(const UINT* identifiers) {
  if (identifiers == nullptr) return;
  // Reads as many identifiers as Init was given buttons; the array must hold at least that many.
  messages_.assign(identifiers, identifiers + messages_.size());
}

void KVButtonBar::Free() {
  if (info_.bitmap != nullptr) DeleteObject(info_.bitmap);
  info_ = ButtonBarInfo{};
  bitmapSize_ = SIZE{};
  messages_.clear();
}

// --------------------------------------------------------------- geometry

bool KVButtonBar::WideEnough(const RECT& area) const {
  return info_.count > 0 && area.right - area.left >= bitmapSize_.cx;
}

// Uses the right edge as the width, so the bar must start at x = 0. With a width of 240 and 7
// buttons a column is 34 wide, and the last 2 pixels belong to no button.
int KVButtonBar::ColumnWidth() const { return info_.count > 0 ? rect_.right / info_.count : 0; }

RECT KVButtonBar::Column(int index) const {
  const int w = ColumnWidth();
  return RECT{index * w, rect_.top, (index + 1) * w, rect_.bottom};
}

// The column from one pixel in, less the border, as high as a picture and
// centred in the bar.
RECT KVButtonBar::ButtonBox(int index) const {
  // With columns of 48, a border of 1, a bar from 270 to 300 and pictures 24 high, button 1 spans
  // 49 to 95 and 273 to 297.
  const int w = ColumnWidth();
  const int top = rect_.top + (rect_.bottom - rect_.top - info_.cellHeight) / 2;
  return RECT{index * w + 1, top, (index + 1) * w - GetSystemMetrics(SM_CXBORDER),
              top + info_.cellHeight};
}

int KVButtonBar::ButtonAt(POINT point) const {
  const int w = ColumnWidth();
  // An empty bar has no width to divide by, and a small negative x would round to column 0.
  if (w <= 0 || point.x < 0) return -1;
  const int column = point.x / w;
  return column < info_.count ? column : -1;
}

bool KVButtonBar::InBar(POINT point) const { return point.y >= rect_.top && point.y < rect_.bottom; }

// ---------------------------------------------------------------- drawing

void KVButtonBar::DrawIcon(HDC dc, int index, const RECT& rect) const {
  if (info_.bitmap == nullptr || index < 0 || index >= info_.count) return;
  const int x = rect.left + (rect.right - rect.left - info_.cellWidth) / 2;
  const int y = rect.top + (rect.bottom - rect.top - info_.cellHeight) / 2;
  // The pictures lie side by side, so picture 2 of width 24 starts at x = 48 in the bitmap.
  TransparentImage(dc, x, y, info_.cellWidth, info_.cellHeight, info_.bitmap, index * info_.cellWidth,
                   0, info_.cellWidth, info_.cellHeight, kPictureTransparent);
}

void KVButtonBar::DrawButtonInDc(HDC dc, int index, int state) {
  const RECT box = ButtonBox(index);
  const int colour = state == kButtonFocused   ? COLOR_BTNFACE
                     : state == kButtonPressed ? COLOR_BTNSHADOW
                     : state == kButtonNormal  ? COLOR_WINDOW
                                               : COLOR_BACKGROUND;
  // Filled first, since the picture does not cover its transparent pixels.
  FillRect(dc, &box, GetSysColorBrush(colour));
  DrawIcon(dc, index, Column(index));
}

bool KVButtonBar::DrawButton(int index, int state) {
  if (!WideEnough(rect_) || index < 0 || index >= info_.count) return false;
  HDC dc = GetDC(info_.window);
  if (dc == nullptr) return false;
  DrawButtonInDc(dc, index, state);
  ReleaseDC(info_.window, dc);
  return true;
}

bool KVButtonBar::Paint(const RECT* area) {
  // The area only decides whether to draw; the whole bar is then drawn.
  if (!WideEnough(area != nullptr ? *area : rect_)) return false;
  HDC dc = GetDC(info_.window);
  if (dc == nullptr) return false;
  const bool focused = GetFocus() == info_.window;
  for (int i = 0; i < info_.count; ++i)
    DrawButtonInDc(dc, i, focused && i == focus_ ? kButtonFocused : kButtonNormal);
  if (focused && focus_ >= 0) {
    const RECT box = ButtonBox(focus_);
    // DrawFocusRect inverts pixels, so it needs the fresh fill beneath it: a second call on the
    // same box would erase it.
    DrawFocusRect(dc, &box);
  }
  ReleaseDC(info_.window, dc);
  return true;
}

// ---------------------------------------------------------- focus, press

// Every operation but taking the focus first draws the button last focused
// as normal; every one but clearing then draws the focused one focused.
void KVButtonBar::MoveFocus(int operation) {
  // For example, kBarRight with button 2 focused draws 2 as normal, moves to 3, draws 3 as focused
  // and records 3 as last. At either end the focus stays where it is.
  if (info_.count <= 0) return;
  if (operation != kBarTake && lastFocus_ >= 0) DrawButton(lastFocus_, kButtonNormal);
  switch (operation) {
    case kBarTake:
      if (focus_ < 0) focus_ = 0;
      break;
    case kBarLeft:
      if (focus_ > 0) --focus_;
      break;
    case kBarRight:
      if (focus_ < info_.count - 1) ++focus_;
      break;
    default:
      break;
  }
  // Clearing removes the highlight but keeps focus_, so the same button can be shown again later.
  if (operation == kBarClear || focus_ < 0) return;
  DrawButton(focus_, kButtonFocused);
  lastFocus_ = focus_;
}

void KVButtonBar::PostButtonMessage(int index) const {
  if (index >= 0 && index < static_cast<int>(messages_.size()))
    PostMessageW(info_.window, messages_[static_cast<std::size_t>(index)], 0, 0);
}

// The message goes out before the pressed look ends.
void KVButtonBar::Press() {
  if (messages_.empty() || focus_ < 0 || focus_ >= info_.count) return;
  // No message is posted if the button could not be drawn, as in a bar that is too narrow.
  if (DrawButton(focus_, kButtonPressed)) PostButtonMessage(focus_);
  Sleep(kPressPauseMs);
  DrawButton(focus_, kButtonFocused);
  InvalidateRect(info_.window, nullptr, FALSE);
}

// --------------------------------------------------------------------- pen

void KVButtonBar::OnTap(POINT point, int phase) {
  if (info_.count <= 0) return;
  if (GetFocus() != info_.window) MoveFocus(kBarClear);
  const int button = ButtonAt(point);
  // A lift without an earlier press also comes here: it moves the focus to the button under the
  // pen but posts nothing.
  if (phase == 0 || !penDown_) {
    if (button < 0 || point.y < rect_.top) return;
    focus_ = button;
    if (phase == 0) {
      penDown_ = true;
      MoveFocus(kBarRedraw);
      DrawButton(button, kButtonPressed);
      // The button is already drawn pressed, so the first move inside it need not draw again.
      pressInside_ = false;
    } else {
      pressInside_ = true;
    }
    pressOutside_ = true;
    ::SetFocus(info_.window);
    return;
  }
  // Lifting the pen off the pressed button cancels the press.
  penDown_ = false;
  DrawButton(focus_, kButtonFocused);
  // focus_ still names the button pressed at pen down; a lift over another button or above the bar
  // posts nothing.
  if (button == focus_ && InBar(point)) PostButtonMessage(focus_);
}

// The press flags make each change between inside and outside draw once.
void KVButtonBar::OnMove(POINT point) {
  if (!penDown_ || focus_ < 0) return;
  const bool inside = ButtonAt(point) == focus_ && InBar(point);
  if (inside && pressInside_) {
    DrawButton(focus_, kButtonPressed);
    pressInside_ = false;
    pressOutside_ = true;
  } else if (!inside && pressOutside_) {
    DrawButton(focus_, kButtonFocused);
    pressOutside_ = false;
    pressInside_ = true;
  }
}

// ------------------------------------------------------------ its view

void KVButtonBar::OnViewPen(UINT message, POINT point) {
  if (message == WM_MOUSEMOVE)
    OnMove(point);
  else if (!CKVUIHelper::IsInputPanelShown())
    OnTap(point, message == WM_LBUTTONDOWN ? 0 : 1);
}

void KVButtonBar::FocusButton(int index) {
  if (info_.window != nullptr) ::SetFocus(info_.window);
  // Set after the focus call, which sends its focus messages before returning, so a handler for
  // them cannot replace the index.
  focus_ = index;
  MoveFocus(kBarTake);
}

void KVButtonBar::ShowKeptFocus() {
  // Matching the two keeps a later move from redrawing an outdated button. If no button was
  // focused, taking the focus picks button 0.
  lastFocus_ = focus_;
  MoveFocus(kBarTake);
}

void KVButtonBar::ClearFocusKeepingIt() {
  // MoveFocus redraws lastFocus_ as normal, so it must name the button highlighted now.
  lastFocus_ = focus_;
  MoveFocus(kBarClear);
}
