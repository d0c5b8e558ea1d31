// The plain look of the common controls, drawn on a control's DC: white
// fields, one-pixel lines, the system highlight colour and the control's
// font. Every common control draws through this class.
#pragma once

#include <string_view>

#include "platform/commctrl.h"

namespace platform::commctrl {

enum class Arrow { Up, Down, Left, Right };

class CommctrlPainter {
 public:
  CommctrlPainter(HDC dc, HFONT font);
  ~CommctrlPainter();
  CommctrlPainter(const CommctrlPainter&) = delete;
  CommctrlPainter& operator=(const CommctrlPainter&) = delete;

  HDC dc() const { return dc_; }
  void fill(const RECT& r, COLORREF colour);
  // One-pixel outline inside the rectangle.
  void frame(const RECT& r, COLORREF colour);
  void horizontalLine(int x0, int x1, int y, COLORREF colour);
  void verticalLine(int x, int y0, int y1, COLORREF colour);
  void focusFrame(const RECT& r);
  // DrawText with a transparent background, clipped to the rectangle.
  void text(const RECT& r, std::u16string_view text, UINT format, COLORREF colour);
  int textWidth(std::u16string_view text);
  int lineHeight();
  // A filled triangle pointing the arrow's way, centred in the rectangle.
  void arrow(const RECT& r, Arrow direction, COLORREF colour);
  void image(HIMAGELIST list, int index, int x, int y);

 private:
  HDC dc_;
  HGDIOBJ previousFont_;
  int previousMode_;
};

}  // namespace platform::commctrl
