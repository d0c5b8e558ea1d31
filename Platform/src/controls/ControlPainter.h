// The plain look of the handheld's controls, drawn on a control's DC:
// white fields, one-pixel borders, the system highlight colour and the
// control's font. Every control draws through this class.
#pragma once

#include <string_view>

#include "platform/gdi.h"
#include "platform/user.h"

namespace platform::controls {

class ControlPainter {
 public:
  ControlPainter(HDC dc, HFONT font);
  ~ControlPainter();
  ControlPainter(const ControlPainter&) = delete;
  ControlPainter& operator=(const ControlPainter&) = delete;

  HDC dc() const { return dc_; }
  void fill(const RECT& r, COLORREF colour);
  void fill(const RECT& r, HBRUSH brush);
  // One-pixel outline inside the rectangle.
  void frame(const RECT& r, COLORREF colour);
  void line(int x0, int y0, int x1, int y1, COLORREF colour);
  void focusFrame(const RECT& r);
  // DrawText with a transparent background.
  void text(const RECT& r, std::u16string_view text, UINT format, COLORREF colour);
  // One line at (x, y), the cell's top left corner.
  void textAt(int x, int y, std::u16string_view text, COLORREF colour);
  int textWidth(std::u16string_view text);
  int lineHeight();
  // A tick in the box.
  void checkMark(const RECT& box, COLORREF colour);
  // A filled triangle pointing down, centred in the rectangle.
  void downArrow(const RECT& r, COLORREF colour);
  void upArrow(const RECT& r, COLORREF colour);
  // Filled and outlined in one colour.
  void polygon(const POINT* points, int count, COLORREF colour);
  void ellipse(const RECT& r, COLORREF fillColour, COLORREF outline);
  void drawIcon(const RECT& r, HICON icon);
  void drawBitmap(const RECT& r, HBITMAP bitmap);

 private:
  HDC dc_;
  HGDIOBJ previousFont_;
  int previousMode_;
};

}  // namespace platform::controls
