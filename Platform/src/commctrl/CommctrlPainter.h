// The plain look of the common controls, drawn on a control's DC: white
// fields, one-pixel lines, the system highlight colour and the control's
// font. Every common control draws through this class.
#pragma once

#include <string_view>

#include "controls/ControlPainter.h"
#include "platform/commctrl.h"

namespace platform::commctrl {

enum class Arrow { Up, Down, Left, Right };

class CommctrlPainter : public controls::ControlPainter {
 public:
  using ControlPainter::ControlPainter;
  using ControlPainter::fill;

  // Nothing for an empty rectangle.
  void fill(const RECT& r, COLORREF colour);
  void horizontalLine(int x0, int x1, int y, COLORREF colour);
  void verticalLine(int x, int y0, int y1, COLORREF colour);
  // DrawText with a transparent background, clipped to the rectangle;
  // nothing for an empty text or rectangle.
  void text(const RECT& r, std::u16string_view text, UINT format, COLORREF colour);
  // A filled triangle pointing the arrow's way, centred in the rectangle.
  void arrow(const RECT& r, Arrow direction, COLORREF colour);
  void image(HIMAGELIST list, int index, int x, int y);
};

}  // namespace platform::commctrl
