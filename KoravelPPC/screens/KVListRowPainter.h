// Draws one row of an owner-drawn report list (WM_DRAWITEM): the row's
// background (alternating colours, or one colour), the highlight and focus
// box of the selected row while the list has the focus, and cell texts cut
// to fit with "..." and negative amounts in red.
#pragma once

#include <cstdint>

#include "platform/win32.h"

inline constexpr COLORREF kNegativeAmountColour = RGB(255, 0, 0);

class KVListRowPainter {
 public:
  struct Colours {
    // Even rows; odd rows use `oddRow`. Equal colours give one colour.
    COLORREF evenRow;
    COLORREF oddRow;
  };

  // The background colours of a list that alternates its rows: even rows
  // on the row colour, odd rows on the window colour.
  static Colours Alternating(COLORREF rowColour) { return {rowColour, GetSysColor(COLOR_WINDOW)}; }
  static Colours Plain(COLORREF colour) { return {colour, colour}; }

  KVListRowPainter(const DRAWITEMSTRUCT& item, const Colours& colours);
  ~KVListRowPainter();
  KVListRowPainter(const KVListRowPainter&) = delete;
  KVListRowPainter& operator=(const KVListRowPainter&) = delete;

  int Row() const { return static_cast<int>(item_.itemID); }
  bool IsHighlighted() const { return highlighted_; }
  HDC Dc() const { return item_.hDC; }

  // Fills the row and, when highlighted, draws the focus box.
  void PaintBackground();
  // The rectangle of a column of the row.
  RECT CellRect(int column) const;
  // The text cut to the rectangle with "..." and drawn with DT_* `align`.
  void PaintText(const WCHAR* text, const RECT& cell, UINT align);
  void PaintCell(int column, const WCHAR* text, UINT align, int leftInset = 0);
  // Cell `icon` of the UI helper's small icons, centred in the column's cell.
  void PaintSmallIcon(int column, int icon);
  // An amount text, red when the amount is negative; `inset` pixels kept
  // free at either side of the cell.
  void PaintAmount(int column, const WCHAR* text, std::int64_t amount, UINT align = DT_RIGHT,
                   int inset = 0);
  // An amount text in the cell: red when negative, except on the
  // selection, where every text takes the selection's text colour.
  void PaintAmountText(const WCHAR* text, const RECT& cell, std::int64_t amount, UINT align);

 private:
  const DRAWITEMSTRUCT& item_;
  Colours colours_;
  bool highlighted_ = false;
  COLORREF previousText_ = 0;
  int previousMode_ = 0;
};
