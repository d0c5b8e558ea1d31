// The right-aligned total line under a list: "Total:" and the amount, in
// red when the amount is negative, on the background colour of the view.
// A text wider than the label shows its beginning, marked as cut with an
// ellipsis, never an end that would read as another number; placed beside
// its caption or in a row of totals, it takes the room its text needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

class KVTotalLabel {
 public:
  static constexpr COLORREF kNegativeColour = RGB(255, 0, 0);

  KVTotalLabel() = default;
  ~KVTotalLabel() { Destroy(); }
  KVTotalLabel(const KVTotalLabel&) = delete;
  KVTotalLabel& operator=(const KVTotalLabel&) = delete;

  HWND Create(HINSTANCE instance, HWND parent, const RECT& position);
  void Destroy();
  HWND Window() const { return label_; }
  void Move(const RECT& position);
  // At `box`, or wider when its text needs it: to the left as far as the
  // text of `caption` (right-aligned in `captionBox`, which then ends where
  // the label begins) leaves room, then to the right up to `rightmost`.
  // Each text shown later is placed so again.
  void PlaceBeside(HWND caption, const RECT& captionBox, const RECT& box, int rightmost);
  void Show(const std::u16string& text, std::int64_t amount);
  // The width of its text in its font.
  int TextWidth() const;

  // Places on one line for totals whose texts need `needs` under `columns`
  // (left to right): each ends at its column's right edge, or where the
  // one on its right begins when that one needs more than its column, and
  // spans its column or its need, whichever is wider, as far as the one
  // on its left leaves room, never left of `left`.
  static std::vector<RECT> PlacesInRow(const std::vector<int>& needs, const std::vector<RECT>& columns, int left);
  // WM_CTLCOLORSTATIC for the label: the text colour and the brush.
  HBRUSH OnCtlColor(HDC dc);

 private:
  void PlaceBesideCaption();

  HWND label_ = nullptr;
  HWND caption_ = nullptr;
  RECT captionBox_{};
  RECT box_{};
  int rightmost_ = 0;
  HBRUSH brush_ = nullptr;
  COLORREF brushColour_ = 0;
  bool negative_ = false;
};
