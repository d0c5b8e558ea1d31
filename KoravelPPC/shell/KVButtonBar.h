// An image-button bar along the bottom of a view: one bitmap holds the
// buttons' pictures side by side, each button is a column of the bar's
// rectangle, and a pressed button posts its message to the bar's window.
// Each view owns its bar; the bitmap goes with the bar (Free or the
// destructor), so a bar kept as a view member outlives the view's windows.
//
// The view side: the bar's window ends the view's focus order and hosts the
// bar, so the view hands the bar its keys, pen, activation and focus.
#pragma once

#include <vector>

#include "platform/win32.h"

struct ButtonBarInfo {
  int count;
  HWND window;  // receives the buttons' messages and owns the bar's focus
  int cellWidth;
  int cellHeight;
  HBITMAP bitmap;  // filled when the bar is set up
  UINT bitmapId;
};

enum ButtonBarState { kButtonFocused = 0, kButtonPressed = 1, kButtonNormal = 2 };
enum ButtonBarFocusOp { kBarClear = 0, kBarTake = 1, kBarLeft = 2, kBarRight = 3, kBarRedraw = 4 };

class KVButtonBar {
 public:
  // The bar's height along the bottom of a view.
  static constexpr int kHeight = 30;

  KVButtonBar() = default;
  ~KVButtonBar() { Free(); }
  KVButtonBar(const KVButtonBar&) = delete;
  KVButtonBar& operator=(const KVButtonBar&) = delete;

  // ---- the bar
  // Frees a previous bar, loads the bitmap of `info` and clears focus,
  // pen and messages; the bitmap is in Info().bitmap.
  void Init(const ButtonBarInfo& info, HINSTANCE instance);
  // One message per button, `count` of them.
  void SetMessages(const UINT* identifiers);
  void SetRect(const RECT& rect) { rect_ = rect; }
  // Along the bottom of a client area of `width` x `height`; empty (not
  // shown) while the input panel is up.
  void PlaceAtBottom(int width, int height, bool panelUp) {
    rect_ = panelUp ? RECT{0, 0, 0, 0} : RECT{0, height - kHeight, width, height};
  }
  const RECT& Rect() const { return rect_; }
  const ButtonBarInfo& Info() const { return info_; }
  int Focus() const { return focus_; }
  void SetFocus(int index) { focus_ = index; }
  void SetLastFocus(int index) { lastFocus_ = index; }

  // Every button, with the focus box when the bar's window has the keyboard
  // focus; false (nothing drawn) when `area` (or the bar) is narrower than
  // the bitmap.
  bool Paint(const RECT* area = nullptr);
  // One button in a ButtonBarState; false when the bar is too narrow.
  bool DrawButton(int index, int state);
  void DrawIcon(HDC dc, int index, const RECT& rect) const;
  void MoveFocus(int operation);  // a ButtonBarFocusOp
  // The focused button drawn pressed and its message posted.
  void Press();
  // Pen down (phase 0) or up (1) at a point of the bar's window.
  void OnTap(POINT point, int phase);
  void OnMove(POINT point);
  // The bitmap deleted, the messages dropped; the bar draws nothing after.
  void Free();

  // ---- the view that hosts it
  // Tab and Shift+Tab move along `order`; Up and Down too once the focused
  // list or drop-down lets them go, the bar's focus shown on arriving at
  // the bar's window and cleared on leaving it; Left, Right and Enter move
  // along and press the buttons while the bar's window has the focus.
  template <class FocusOrder>
  void OnViewKey(FocusOrder& order, UINT key);
  // On deactivation the focused slot of `order` is kept ...
  template <class FocusOrder>
  void OnViewActivate(const FocusOrder& order, bool active);
  // ... and given back when the view window gets the focus again; losing
  // the focus keeps the focused button and clears its highlight.
  template <class FocusOrder>
  void OnViewFocus(const FocusOrder& order, bool gained);
  // Pen moves follow a press; downs and ups press buttons unless the input
  // panel is shown.
  void OnViewPen(UINT message, POINT point);
  // The bar's window focused with `index` highlighted (a restored view).
  void FocusButton(int index);

 private:
  bool WideEnough(const RECT& area) const;
  int ColumnWidth() const;
  RECT ButtonBox(int index) const;
  RECT Column(int index) const;
  int ButtonAt(POINT point) const;
  bool InBar(POINT point) const;
  void DrawButtonInDc(HDC dc, int index, int state);
  void PostButtonMessage(int index) const;
  void ShowKeptFocus();
  void ClearFocusKeepingIt();
  // Nothing moves while no control of the order has the focus.
  template <class FocusOrder>
  static void MoveAlong(FocusOrder& order, int direction);

  ButtonBarInfo info_{};
  RECT rect_{};
  SIZE bitmapSize_{};
  std::vector<UINT> messages_;
  int focus_ = -1;
  int lastFocus_ = -1;
  int rememberedSlot_ = -1;
  bool penDown_ = false;
  bool pressInside_ = true;
  bool pressOutside_ = true;
};

template <class FocusOrder>
void KVButtonBar::MoveAlong(FocusOrder& order, int direction) {
  if (order.FocusedIndex() >= 0) order.Move(direction, nullptr);
}

template <class FocusOrder>
void KVButtonBar::OnViewKey(FocusOrder& order, UINT key) {
  const bool onBar = info_.window != nullptr && GetFocus() == info_.window;
  switch (key) {
    case VK_TAB:
      MoveAlong(order, (GetKeyState(VK_SHIFT) & 0x8000) != 0 ? -1 : 1);
      break;
    case VK_RETURN:
      if (onBar) Press();
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (onBar) MoveFocus(key == VK_LEFT ? kBarLeft : kBarRight);
      break;
    case VK_UP:
      if (order.KeepsArrowKey(GetFocus(), key)) break;
      if (onBar) MoveFocus(kBarClear);
      MoveAlong(order, -1);
      break;
    case VK_DOWN:
      if (!order.KeepsArrowKey(GetFocus(), key)) MoveAlong(order, 1);
      if (info_.window != nullptr && GetFocus() == info_.window) MoveFocus(kBarTake);
      break;
    default:
      break;
  }
}

template <class FocusOrder>
void KVButtonBar::OnViewActivate(const FocusOrder& order, bool active) {
  if (active) return;
  const int focused = order.FocusedIndex();
  if (focused >= 0) rememberedSlot_ = focused;
}

template <class FocusOrder>
void KVButtonBar::OnViewFocus(const FocusOrder& order, bool gained) {
  if (!gained) {
    ClearFocusKeepingIt();
    return;
  }
  const int remembered = rememberedSlot_;
  rememberedSlot_ = -1;
  if (remembered < 0) return;
  HWND control = order.At(remembered);
  if (control != nullptr && control == info_.window)
    ShowKeptFocus();
  else if (control != nullptr)
    ::SetFocus(control);
}
