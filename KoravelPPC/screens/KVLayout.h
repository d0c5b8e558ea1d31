// Layout arithmetic of the views: lengths are designed for 96 DPI and
// scaled by the screen's DPI, each term by itself in integer arithmetic,
// and by a view's own factor on high-resolution and square screens.
#pragma once

#include "platform/win32.h"

class KVLayout {
 public:
  KVLayout() = default;
  KVLayout(int dpiX, int dpiY, bool highRes, bool square)
      : dpiX_(dpiX), dpiY_(dpiY), highRes_(highRes), square_(square) {}
  // The DPI of the window (96 without one) and the screen's kinds.
  static KVLayout ForWindow(HWND window);

  int DpiX() const { return dpiX_; }
  int DpiY() const { return dpiY_; }
  bool IsHighRes() const { return highRes_; }
  bool IsSquare() const { return square_; }

  // s(n) = n x DPI / 96 with the horizontal DPI; SY with the vertical one.
  int S(int n) const { return n * dpiX_ / 96; }
  int SY(int n) const { return n * dpiY_ / 96; }
  // k = DPI / 96 in whole numbers.
  int K() const { return dpiX_ / 96; }
  // A view's extra factor: `highResFactor` on a high-resolution screen,
  // else `squareFactor` on a square one, else 1.
  double Factor(double highResFactor, double squareFactor = 1.0) const;
  // s(n) times the view's factor, truncated.
  int Scaled(int n, double highResFactor, double squareFactor = 1.0) const;
  // `value` on an ordinary screen, `highResValue` on a high-resolution one.
  int Pick(int value, int highResValue) const { return highRes_ ? highResValue : value; }
  // A percentage of a width, truncated.
  static int Percent(int width, int percent) { return width * percent / 100; }

 private:
  int dpiX_ = 96;
  int dpiY_ = 96;
  bool highRes_ = false;
  bool square_ = false;
};
