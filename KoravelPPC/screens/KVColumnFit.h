// The widths of a list's columns for the width the list has now. A kept
// width is the person's preference for a column's share of the list, not a
// pixel count: the preferences are scaled to fill the list, amounts and
// dates get the width their texts need, image columns their own width and
// every text column at least its minimum.
#pragma once

#include <vector>

enum class KVColumnKind { kText, kAmount, kDate, kImage };

// A text column's widths.
struct KVTextWidths {
  int widest = 0;   // its widest text (0: not known)
  int minimum = 0;  // the least width that keeps it readable
  int least = 0;    // the width it gives way to for ordinary amounts; 0: its minimum
};

// A date column's widths.
struct KVDateWidths {
  int widest = 0;   // its widest text with the cell's margins (0: no texts)
  int heading = 0;  // its heading's width, which it keeps whole
};

// An amount column's widths.
struct KVAmountWidths {
  int widest = 0;    // its widest text with the cell's margins (0: no texts)
  int heading = 0;   // its heading's width, which it keeps whole
  int ordinary = 0;  // the width its ordinary texts need (KVColumnFit::Ordinary); 0: its widest
};

// A column as the fit sees it: its kind, the person's width, and the
// widths of its kind (the others' stay 0).
struct KVColumnSpec {
  KVColumnKind kind = KVColumnKind::kText;
  int preferred = 0;  // the person's width; 0: none (the column's default)
  KVTextWidths text{};
  KVDateWidths date{};
  KVAmountWidths amount{};
  int imageWidth = 0;

  static KVColumnSpec Text(KVTextWidths text, int preferred = 0);
  static KVColumnSpec Date(KVDateWidths date, int preferred = 0);
  static KVColumnSpec Amount(KVAmountWidths amount, int preferred = 0);
  static KVColumnSpec Image(int width, int preferred = 0);

  // The widest text of a text, amount or date column (0: none or not known).
  int Widest() const;
  // An amount's or date's heading width; 0 for other kinds.
  int Heading() const;
};

class KVColumnFit {
 public:
  // A text column keeps at least this text's width: a short word, or
  // enough of a longer one with "..." to tell it from others.
  static constexpr char16_t kReadableSample[] = u"nnnnn";

  // A text column never gives way below this text's width for amounts:
  // two letters and "...".
  static constexpr char16_t kLeastSample[] = u"nn...";

  // One width per column, together exactly `available` (at least 0): the
  // person's preferences scaled to the list with every column's floor
  // kept, or in a list too narrow for the floors the ordinary amounts kept
  // whole first. The passes are numbered where they run.
  static std::vector<int> Fit(int available, const std::vector<KVColumnSpec>& columns);

  // The least width of a column of the kind: a text column's minimum, an
  // image's width, an amount's or date's widest text and at least its heading.
  static int Floor(const KVColumnSpec& column);
  // The width a column keeps in a list too narrow for every floor: an
  // amount its ordinary width (and its heading whole), a text column its
  // least, others their need.
  static int SqueezedFloor(const KVColumnSpec& column);

  // The width that holds a column's ordinary texts, given each text's
  // width: the widest once the widest tenth is left out (at least the
  // widest one of two or more), or a text left out but at most a quarter
  // wider than that, so one huge amount leaves the others whole.
  static int Ordinary(const std::vector<int>& widths);
  // The same width given how many texts have each width (the index), -1
  // without any.
  static int OrdinaryOfCounts(const std::vector<int>& countOfWidth);
};
