/*
 * Shows an amount in a static control and looks for enough room to show it whole. PlaceBeside
 * stores the caption and the boxes; each Show sets the text and works out both windows' places
 * again from those stored boxes, so one widening does not add to the next. PlacesInRow does the
 * sums for several totals on one line without touching a window. The label owns its window and
 * brush, but only moves the caption.
 */
#include "screens/KVTotalLabel.h"

#include <algorithm>

#include "screens/KVText.h"
#include "screens/KVTextExtent.h"

namespace {
constexpr int kReadChars = 100;

int CaptionWidth(HWND caption, const std::u16string& text) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(caption, WM_GETFONT, 0, 0));
  return KVTextExtent::Width(caption, font, text);
}

void MoveTo(HWND window, const RECT& place) {
  MoveWindow(window, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}
}  // namespace

HWND KVTotalLabel::Create(HINSTANCE instance, HWND parent, const RECT& position) {
  Destroy();
  label_ = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_ENDELLIPSIS, position.left,
                           position.top, position.right - position.left,
                           position.bottom - position.top, parent, nullptr, instance, nullptr);
  return label_;
}

void KVTotalLabel::Destroy() {
  if (label_ != nullptr) DestroyWindow(label_);
  label_ = nullptr;
  if (brush_ != nullptr) DeleteObject(brush_);
  brush_ = nullptr;
}

void KVTotalLabel::Move(const RECT& position) {
  if (label_ != nullptr)
    MoveWindow(label_, position.left, position.top, position.right - position.left,
               position.bottom - position.top, TRUE);
}

void KVTotalLabel::PlaceBeside(HWND caption, const RECT& captionBox, const RECT& box, int rightmost) {
  caption_ = caption;
  captionBox_ = captionBox;
  box_ = box;
  rightmost_ = rightmost;
  PlaceBesideCaption();
}

// Say the box spans 120-216, rightmost is 240, the caption starts at 24 with 60 of text, and a
// space is 4. A text of 150 lacks 54: leftmost is 88, left becomes max(88, 62) = 88 and right
// min(240, 242) = 240, and the caption ends at 88.
void KVTotalLabel::PlaceBesideCaption() {
  if (label_ == nullptr || caption_ == nullptr) return;
  RECT place = box_;
  RECT caption = captionBox_;
  caption.right = std::min(caption.right, place.left);
  const int lacking = TextWidth() - (box_.right - box_.left);
  if (lacking > 0) {
    // A space between the caption's text and the amount.
    const int space = CaptionWidth(caption_, u" ");
    const int leftmost = std::min<int>(
        box_.left, captionBox_.left + CaptionWidth(caption_, kv::WindowText(caption_, kReadChars)) + space);
    place.left = std::max(leftmost, static_cast<int>(box_.left) - lacking - space);
    place.right = std::max<int>(box_.right, std::min(rightmost_, static_cast<int>(place.left) + space + TextWidth()));
    caption.right = std::min(caption.right, place.left);
  }
  MoveTo(caption_, caption);
  MoveTo(label_, place);
}

void KVTotalLabel::Show(const std::u16string& text, std::int64_t amount) {
  // Set before the text, so that the repaint it causes finds the new sign in OnCtlColor.
  negative_ = amount < 0;
  if (label_ == nullptr) return;
  SetWindowTextW(label_, text.c_str());
  // Comes after the text is set, since TextWidth reads it back from the window.
  PlaceBesideCaption();
}

int KVTotalLabel::TextWidth() const {
  if (label_ == nullptr) return 0;
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(label_, WM_GETFONT, 0, 0));
  return KVTextExtent::Width(label_, font, kv::WindowText(label_, kReadChars));
}

// Needs of 40 and 40 under 100-148 and 150-198 first give 108-148 and 158-198, then widen
// leftwards to the full columns. With 40 and 90 the right one takes 108-198 and the left one
// 68-108.
std::vector<RECT> KVTotalLabel::PlacesInRow(const std::vector<int>& needs, const std::vector<RECT>& columns,
                                            int left) {
  // From the right, each as wide as its text; then each spans its column
  // too where the one on its left leaves that room.
  std::vector<RECT> places(columns.size());
  int limit = columns.empty() ? 0 : static_cast<int>(columns.back().right);
  for (std::size_t i = columns.size(); i-- > 0;) {
    RECT& place = places[i];
    place = columns[i];
    place.right = std::min<int>(place.right, limit);
    const int need = i < needs.size() ? needs[i] : 0;
    place.left = std::max(left, static_cast<int>(place.right) - need);
    // With no room left the place shrinks to zero width instead of a negative one.
    place.right = std::max(place.left, place.right);
    limit = place.left;
  }
  int previous = left;
  for (std::size_t i = 0; i < places.size(); ++i) {
    places[i].left = std::max<int>(previous, std::min(places[i].left, columns[i].left));
    previous = places[i].right;
  }
  return places;
}

// The background colour must already be set in `dc`. The brush stays owned by the label and is
// remade only when that colour changes.
HBRUSH KVTotalLabel::OnCtlColor(HDC dc) {
  SetTextColor(dc, negative_ ? kNegativeColour : RGB(0, 0, 0));
  const COLORREF background = GetBkColor(dc);
  if (brush_ == nullptr || background != brushColour_) {
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = CreateSolidBrush(background);
    brushColour_ = background;
  }
  return brush_;
}
