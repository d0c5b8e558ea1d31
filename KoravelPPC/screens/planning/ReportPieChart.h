// The geometry of the report pie chart: wedges of whole degrees from the
// report rows, the circle's rim points, which wedge a pen point falls on,
// and where each wedge's label goes. Degree 0 lies right of the centre and
// degrees grow counter-clockwise on the screen; the first wedge starts at 300.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

class ReportPieChart {
 public:
  static constexpr int kFirstDegree = 300;
  static constexpr int kPaletteSize = 28;
  // Beyond this many wedges the one-degree steps between them are left out.
  static constexpr int kMostWedgesWithSteps = 60;

  struct Row {
    std::u16string name;
    std::int64_t amount;
  };

  struct Wedge {
    std::u16string label;
    std::int64_t amount = 0;
    int sweep = 0;
    int start = 0;  // not reduced modulo 360
    int mid = 0;
    int end = 0;
    int lineIndex = 0;
    int percent = 0;  // of the rows' amounts, truncated
    COLORREF colour = 0;
  };

  struct LabelPlacement {
    RECT rect;
    UINT format;  // DT_LEFT, DT_RIGHT or DT_CENTER
  };

  static COLORREF PaletteColour(int lineIndex);

  // Sweeps in proportion to the amounts' magnitudes: together with the
  // steps between wedges they never pass 360 degrees.
  void SetRows(const std::vector<Row>& rows);
  const std::vector<Wedge>& Wedges() const { return wedges_; }
  int WedgeCount() const { return static_cast<int>(wedges_.size()); }

  // What the labels need beside the circle: the title band they must stay
  // below, their height and a margin from the client's bottom edge.
  struct LabelRoom {
    int titleHeight = 0;
    int labelHeight = 0;
    int margin = 0;
  };
  // Centre, radius and the rim points for a client rectangle: the circle
  // 20 pixels in from its narrower sides. Where the label above its top or
  // below its bottom would reach into the title band or past the bottom
  // edge (the square screens), the circle takes the area below the band,
  // a label's height and the margin in from its edges.
  void Layout(const RECT& client, const LabelRoom& room);
  // The circle of the client alone, labels left out.
  void Layout(const RECT& client);
  bool HasLayout() const { return radius_ > 0; }
  POINT Centre() const { return centre_; }
  int Radius() const { return radius_; }
  // The rim point of a degree, taken modulo 360.
  POINT RimPoint(int degree) const;

  // The wedge whose degrees hold the point's angle; -1 outside the circle,
  // in a step between wedges or on a wedge too small to draw.
  int HitTest(POINT point) const;
  bool IsInside(POINT point) const;
  // 1 right of the centre and not below it, 2 not right and not below,
  // 3 not right and below, 4 right and below.
  int Quadrant(POINT point) const;

  // The label text: the name, " (units) " and "percent%" as chosen.
  static std::u16string LabelText(const Wedge& wedge, bool name, bool amount, bool percent);
  // The label beside its anchor (the rim point of the wedge's middle
  // degree), kept within the client's width by the estimated text width.
  LabelPlacement PlaceLabel(const Wedge& wedge, int estimatedWidth, int textHeight,
                            const RECT& client) const;
  // The part of the placement a text of that width covers.
  static RECT TextBox(const LabelPlacement& placement, int textWidth);
  // A placement whose text would cover one of `taken` moves by whole text
  // heights, away from the centre's line first and then towards it, to the
  // nearest place within the client where it covers none; it stays where
  // it is when it covers none or no such place exists.
  void Separate(LabelPlacement& placement, int textWidth, const std::vector<RECT>& taken,
                const RECT& client) const;

 private:
  // The circle of `area` with `margin` pixels left across its side: the
  // narrower one, or the one chosen by comparing the centre's x and y.
  void Circle(const RECT& area, int margin, bool narrower);

  std::vector<Wedge> wedges_;
  std::array<POINT, 360> rim_{};
  POINT centre_{};
  int radius_ = 0;
};
