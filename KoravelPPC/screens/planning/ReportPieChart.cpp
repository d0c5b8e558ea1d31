/*
 * Turns report rows into wedges of whole degrees and works out where they, their hit areas and
 * their labels lie on a circle. SetRows fixes the angles and Layout fixes the centre, radius and
 * rim points; neither needs the other, but hit testing and label placement read the results of
 * both. Screen y grows downwards, so the sine is subtracted from the centre's y to make degrees
 * run counter-clockwise. A label starts in PlaceLabel, and Separate then moves it clear of the
 * boxes that TextBox gave for earlier labels.
 */
#include "screens/planning/ReportPieChart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr COLORREF kPalette[ReportPieChart::kPaletteSize] = {
    RGB(153, 153, 255), RGB(204, 153, 255), RGB(255, 153, 255), RGB(255, 153, 153),
    RGB(255, 204, 153), RGB(255, 255, 153), RGB(204, 255, 153), RGB(153, 255, 153),
    RGB(153, 255, 255), RGB(153, 204, 255), RGB(255, 0, 0),     RGB(255, 128, 128),
    RGB(255, 128, 0),   RGB(255, 255, 0),   RGB(255, 128, 64),  RGB(255, 255, 128),
    RGB(0, 255, 0),     RGB(128, 255, 0),   RGB(128, 255, 128), RGB(128, 128, 128),
    RGB(0, 255, 255),   RGB(192, 192, 192), RGB(128, 128, 255), RGB(128, 128, 192),
    RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 128),   RGB(255, 0, 255),
};

using Wide = unsigned __int128;

// Negating the smallest 64-bit amount would overflow, so 1 is added before the negation and given
// back in 128 bits.
Wide Magnitude(std::int64_t amount) {
  return amount < 0 ? static_cast<Wide>(-(amount + 1)) + 1 : static_cast<Wide>(amount);
}

// value x share / whole, truncated, without overflow.
int Proportion(Wide value, int share, Wide whole) {
  // A zero whole, from no rows or only zero amounts, gives 0 instead of a division by zero. 7500
  // of 10000 with 358 degrees to share gives 268.
  return whole == 0 ? 0 : static_cast<int>(value * static_cast<Wide>(share) / whole);
}

// Truncated, then one up when the dropped fraction is above a half.
int RoundHalfUp(double value) {
  // So 2.5 gives 2 and 2.6 gives 3, while a negative value is only cut towards zero: -2.6 gives
  // -2.
  const double whole = std::trunc(value);
  return static_cast<int>(whole) + (value - whole > 0.5 ? 1 : 0);
}

// A C++ remainder takes the sign of the dividend: -90 stays -90, and adding 360 before reducing
// again gives 270.
int Mod360(int degree) { return ((degree % 360) + 360) % 360; }

}  // namespace

COLORREF ReportPieChart::PaletteColour(int lineIndex) {
  return kPalette[((lineIndex % kPaletteSize) + kPaletteSize) % kPaletteSize];
}

void ReportPieChart::SetRows(const std::vector<Row>& rows) {
  wedges_.clear();
  Wide sum = 0;
  for (const Row& row : rows) sum += Magnitude(row.amount);
  const int count = static_cast<int>(rows.size());
  // Each wedge is followed by its step, the last one too, so the steps come off the 360 degrees
  // before sharing. 60 wedges leave 300 degrees; from 61 on the wedges touch.
  const int step = count <= kMostWedgesWithSteps ? 1 : 0;
  const int available = 360 - step * count;
  int position = kFirstDegree;
  for (int i = 0; i < count; ++i) {
    Wedge wedge;
    wedge.label = rows[i].name;
    wedge.amount = rows[i].amount;
    // Truncation can only lose degrees, so the last wedge cannot run into the first. Amounts 7500
    // and 2500 share 358 degrees as 268 and 89: the first runs from 300 to 568, the second from
    // 569 to 658.
    wedge.sweep = Proportion(Magnitude(rows[i].amount), available, sum);
    wedge.percent = Proportion(Magnitude(rows[i].amount), 100, sum);
    wedge.start = position;
    wedge.mid = position + wedge.sweep / 2;
    wedge.end = position + wedge.sweep;
    wedge.lineIndex = i;
    wedge.colour = PaletteColour(i);
    position = wedge.end + step;
    wedges_.push_back(std::move(wedge));
  }
}

void ReportPieChart::Layout(const RECT& client) { Circle(client, 40, false); }

void ReportPieChart::Layout(const RECT& client, const LabelRoom& room) {
  Circle(client, 40, false);
  if (room.labelHeight <= 0) return;
  // The test needs the plain circle laid out above. With a client from y 26 to 214, 240 wide,
  // title 20, label 14 and margin 4, that circle has radius 74 and its top at 46, so the label
  // would start at 32, inside the band that ends at 46. The second circle has centre y 130 and
  // radius 66, and its label starts at 50.
  const bool topClear = centre_.y - radius_ - room.labelHeight >= client.top + room.titleHeight;
  const bool bottomClear = centre_.y + radius_ + room.labelHeight <= client.bottom - room.margin;
  if (topClear && bottomClear) return;
  RECT below = client;
  below.top += room.titleHeight;
  // The room is doubled because Circle halves what is left of the side, and the label and margin
  // are needed at both ends.
  Circle(below, 2 * (room.labelHeight + room.margin), true);
}

void ReportPieChart::Circle(const RECT& area, int margin, bool narrower) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  centre_ = {area.left + width / 2, area.top + height / 2};
  // The client's circle takes its side by comparing the centre's x and y;
  // the one below the band takes the narrower side.
  const int side = narrower ? std::min(width, height) : centre_.x < centre_.y ? width : height;
  radius_ = (side - margin) / 2;
  // An area smaller than the margin ends as radius 0, which HasLayout and IsInside take as no
  // circle.
  if (radius_ < 0) radius_ = 0;
  for (int d = 0; d < 360; ++d) {
    const double angle = d * std::numbers::pi / 180.0;
    rim_[d] = {RoundHalfUp(radius_ * std::cos(angle) + centre_.x),
               RoundHalfUp(centre_.y - radius_ * std::sin(angle))};
  }
}

POINT ReportPieChart::RimPoint(int degree) const { return rim_[Mod360(degree)]; }

bool ReportPieChart::IsInside(POINT point) const {
  const double dx = point.x - centre_.x;
  const double dy = point.y - centre_.y;
  return radius_ > 0 && std::sqrt(dx * dx + dy * dy) <= radius_;
}

// Points on the centre lines count as neither right nor below, so straight above the centre is 2
// and straight below it is 3.
int ReportPieChart::Quadrant(POINT point) const {
  const bool right = point.x > centre_.x;
  const bool below = point.y > centre_.y;
  if (!below) return right ? 1 : 2;
  return right ? 4 : 3;
}

int ReportPieChart::HitTest(POINT point) const {
  if (!IsInside(point)) return -1;
  const double dx = std::abs(point.x - centre_.x);
  const double dy = std::abs(point.y - centre_.y);
  // The distances are absolute, so the angle is 0 to 90 degrees and the quadrant turns it into a
  // full one.
  const int a = static_cast<int>(std::atan2(dy, dx) * 180.0 / std::numbers::pi);
  int degree = a;
  switch (Quadrant(point)) {
    case 2: degree = 180 - a; break;
    case 3: degree = 180 + a; break;
    case 4: degree = 360 - a; break;
    default: break;
  }
  // Less than one degree below the horizontal on the right gives 360 - 0, which must become 0.
  degree = Mod360(degree);
  for (int i = 0; i < WedgeCount(); ++i) {
    const Wedge& wedge = wedges_[i];
    // Measuring from the wedge's start lets a wedge cross degree 0: degree 10 is 70 degrees into
    // one that starts at 300. The end is exclusive, which leaves the step to no wedge.
    if (wedge.sweep > 0 && Mod360(degree - wedge.start) < wedge.sweep) return i;
  }
  return -1;
}

std::u16string ReportPieChart::LabelText(const Wedge& wedge, bool name, bool amount, bool percent) {
  std::u16string text;
  if (name) text += wedge.label;
  auto widen = [](const std::string& narrow) { return std::u16string(narrow.begin(), narrow.end()); };
  // Only whole units are shown: -12345 becomes -123.
  if (amount) text += u" (" + widen(std::to_string(wedge.amount / 100)) + u") ";
  if (percent) text += widen(std::to_string(wedge.percent)) + u"%";
  if (text.size() > 99) text.resize(99);
  return text;
}

ReportPieChart::LabelPlacement ReportPieChart::PlaceLabel(const Wedge& wedge, int estimatedWidth,
                                                          int textHeight, const RECT& client) const {
  const POINT anchor = RimPoint(wedge.mid);
  const int quadrant = Quadrant(anchor);
  LabelPlacement placement{};
  RECT& rect = placement.rect;
  const bool above = quadrant == 1 || quadrant == 2;
  rect.top = above ? anchor.y - textHeight : anchor.y;
  rect.bottom = rect.top + textHeight;
  if (quadrant == 1 || quadrant == 4) {
    rect.left = anchor.x;
    rect.right = client.right;
    placement.format = DT_LEFT;
    // When the room beside the anchor is too small, the rectangle grows back over it: in a client
    // 240 wide, an anchor at 200 and a text of 70 move the left edge to 170.
    if (estimatedWidth > rect.right - rect.left) {
      rect.left = client.right - estimatedWidth;
      placement.format = DT_CENTER;
    }
  } else {
    rect.left = client.left;
    rect.right = anchor.x;
    placement.format = DT_RIGHT;
    if (estimatedWidth > rect.right - rect.left) {
      rect.right = client.left + estimatedWidth;
      placement.format = DT_CENTER;
    }
  }
  return placement;
}

RECT ReportPieChart::TextBox(const LabelPlacement& placement, int textWidth) {
  RECT box = placement.rect;
  const int width = std::min<int>(textWidth, box.right - box.left);
  if (placement.format == DT_LEFT) {
    box.right = box.left + width;
  } else if (placement.format == DT_RIGHT) {
    box.left = box.right - width;
  } else {
    // A centred text keeps its full width and may reach past the placement on both sides, while
    // the other two formats are cut to it.
    box.left = (box.left + box.right - textWidth) / 2;
    box.right = box.left + textWidth;
  }
  return box;
}

void ReportPieChart::Separate(LabelPlacement& placement, int textWidth, const std::vector<RECT>& taken,
                              const RECT& client) const {
  auto covers = [&](const LabelPlacement& candidate) {
    const RECT box = TextBox(candidate, textWidth);
    for (const RECT& other : taken)
      if (box.left < other.right && other.left < box.right && box.top < other.bottom && other.top < box.bottom)
        return true;
    return false;
  };
  if (!covers(placement)) return;
  const int height = placement.rect.bottom - placement.rect.top;
  // Without a height the moves below would stay on the spot and the loop would not end.
  if (height <= 0) return;
  const int outward = placement.rect.top < centre_.y ? -1 : 1;
  // The outward side is tried up to the client's edge before the other side, which starts again
  // from the original place. A free place three heights outward therefore wins over one a single
  // height inward.
  for (const int direction : {outward, -outward}) {
    for (LabelPlacement moved = placement;;) {
      OffsetRect(&moved.rect, 0, direction * height);
      if (moved.rect.top < client.top || moved.rect.bottom > client.bottom) break;
      if (!covers(moved)) {
        placement = moved;
        return;
      }
    }
  }
}
