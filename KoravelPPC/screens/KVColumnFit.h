// The widths of a list's columns for the width the list has now. A kept
// width is the person's preference for a column's share of the list, not a
// pixel count: the preferences are scaled to fill the list, amounts and
// dates get the width their texts need, image columns their own width and
// every text column at least its minimum.
#pragma once

#include <vector>

enum class KVColumnKind { kText, kAmount, kDate, kImage };

struct KVColumnSpec {
  KVColumnKind kind = KVColumnKind::kText;
  int preferred = 0;  // the person's width; 0: none (the column's default)
  int need = 0;       // amount, date: its widest text with the cell's margins; image: its width;
                      // text: its widest text (0: not known)
  int minimum = 0;    // text: the least width that keeps it readable
};

class KVColumnFit {
 public:
  // A text column keeps at least this text's width: a short word, or
  // enough of a longer one with "..." to tell it from others.
  static constexpr char16_t kReadableSample[] = u"nnnnn";

  // One width per column, together exactly `available` (at least 0). Text
  // columns without a preference share what the others leave; amounts and
  // dates without one take their need, and what they have over it goes to
  // text columns narrower than their widest text (unless the preferences
  // fill the list exactly, as a person left them on it). When the needs and
  // minimums cannot all fit, text columns keep their minimums, dates and
  // images their widths, and amounts share the rest in proportion to their
  // needs (drawn cut with "..."); past that every column gives way in
  // proportion.
  static std::vector<int> Fit(int available, const std::vector<KVColumnSpec>& columns);

  // The least width of a column of the kind: its need, or its minimum.
  static int Floor(const KVColumnSpec& column);
};
