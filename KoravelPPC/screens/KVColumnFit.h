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
  int need = 0;       // amount, date: its widest text with the cell's margins (0: no texts);
                      // image: its width; text: its widest text (0: not known)
  int minimum = 0;    // text: the least width that keeps it readable
  int ordinary = 0;   // amount: the width its ordinary texts need (Ordinary); 0: its need
  int least = 0;      // text: the width it gives way to for ordinary amounts; 0: its minimum
  int heading = 0;    // amount, date: its heading's width, which it keeps whole
};

class KVColumnFit {
 public:
  // A text column keeps at least this text's width: a short word, or
  // enough of a longer one with "..." to tell it from others.
  static constexpr char16_t kReadableSample[] = u"nnnnn";

  // A text column never gives way below this text's width for amounts:
  // two letters and "...".
  static constexpr char16_t kLeastSample[] = u"nn...";

  // One width per column, together exactly `available` (at least 0). Text
  // columns without a preference share what the others leave, and so do
  // amounts and dates without texts; amounts and dates with texts and
  // without a preference take their need, and what they have over it goes to
  // text columns narrower than their widest text (unless the preferences
  // fill the list exactly, as a person left them on it). When the needs and
  // minimums cannot all fit, dates and images keep their widths and
  // amounts their ordinary widths: text columns keep their minimums while
  // that leaves the ordinary widths room, amounts get their headings from
  // what is over, and texts and amounts share the rest evenly, none above
  // what it lacks of its widest text (only outlying amounts drawn cut with
  // "..."); else text columns give way towards their least, in proportion
  // to what they have over it, when that makes every ordinary amount
  // whole. Past that text columns keep their minimums (their least when
  // the minimums leave nothing) and amounts share the rest evenly, none
  // above its ordinary width (the narrower ones whole); with nothing left
  // for amounts every column gives way in proportion. An amount without an
  // ordinary width takes nothing from the texts' minimums.
  static std::vector<int> Fit(int available, const std::vector<KVColumnSpec>& columns);

  // The least width of a column of the kind: its need (an amount's or
  // date's at least its heading), or its minimum.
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
  // The index of that text among `widths`, -1 without any.
  static int OrdinaryIndex(const std::vector<int>& widths);
  // The same width given how many texts have each width (the index), -1
  // without any: for long lists, counted in one pass.
  static int OrdinaryOfCounts(const std::vector<int>& countOfWidth);
};
