#include "screens/KVColumnFit.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

using Columns = std::vector<KVColumnSpec>;

bool IsImage(const KVColumnSpec& column) { return column.kind == KVColumnKind::kImage; }
bool IsText(const KVColumnSpec& column) { return column.kind == KVColumnKind::kText; }
bool IsMeasured(const KVColumnSpec& column) {
  return column.kind == KVColumnKind::kAmount || column.kind == KVColumnKind::kDate;
}
// Without a preference, a text column, or an amount or date without texts,
// takes an equal share of what the others leave.
bool SharesTheRest(const KVColumnSpec& column) {
  return column.preferred <= 0 && (IsText(column) || (IsMeasured(column) && column.need <= 0));
}

std::int64_t Sum(const std::vector<int>& values) { return std::accumulate(values.begin(), values.end(), std::int64_t{0}); }

// The width each column asks for before the list's width is known: its
// preference; else an amount's or date's need, and for a text column (or
// an amount or date without texts) an equal share of what the others ask,
// at least its floor.
std::vector<int> Asked(int rest, const Columns& columns) {
  std::vector<int> asked(columns.size(), 0);
  std::int64_t taken = 0;
  int sharing = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const KVColumnSpec& column = columns[i];
    if (IsImage(column)) continue;
    if (SharesTheRest(column)) {
      ++sharing;
      continue;
    }
    asked[i] = column.preferred > 0 ? column.preferred : KVColumnFit::Floor(column);
    taken += asked[i];
  }
  if (sharing == 0) return asked;
  // Those whose floor is above an equal share take their floor, the others
  // share what is left alike.
  std::vector<bool> atFloor(columns.size(), false);
  std::int64_t left = rest - taken;
  for (bool changed = true; changed && sharing > 0;) {
    changed = false;
    const std::int64_t share = std::max<std::int64_t>(0, left / sharing);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (IsImage(columns[i]) || !SharesTheRest(columns[i]) || atFloor[i] || KVColumnFit::Floor(columns[i]) <= share)
        continue;
      atFloor[i] = changed = true;
      left -= KVColumnFit::Floor(columns[i]);
      --sharing;
    }
  }
  const int share = static_cast<int>(std::max<std::int64_t>(0, sharing > 0 ? left / sharing : 0));
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (!IsImage(columns[i]) && SharesTheRest(columns[i]))
      asked[i] = atFloor[i] ? KVColumnFit::Floor(columns[i]) : share;
  return asked;
}

// Takes `wanted` pixels from the widths, each in proportion to its room and
// never more; what the division leaves goes one by one in column order.
void Shrink(std::vector<int>& widths, const std::vector<int>& room, std::int64_t wanted) {
  const std::int64_t total = Sum(room);
  const std::int64_t take = std::min(wanted, total);
  if (take <= 0) return;
  std::int64_t taken = 0;
  std::vector<int> left = room;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const int cut = static_cast<int>(room[i] * take / total);
    widths[i] -= cut;
    left[i] -= cut;
    taken += cut;
  }
  for (std::size_t i = 0; i < widths.size() && taken < take; ++i)
    if (left[i] > 0) --widths[i], ++taken;
}

// Gives `wanted` pixels to the widths, each in proportion to its room and
// never more; what the division leaves goes one by one in column order.
void Grow(std::vector<int>& widths, const std::vector<int>& room, std::int64_t wanted) {
  std::vector<int> negated(widths.size(), 0);
  for (std::size_t i = 0; i < widths.size(); ++i) negated[i] = -widths[i];
  Shrink(negated, room, wanted);
  for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = -negated[i];
}

// Amounts and dates wider than their texts give what they have over to
// text columns too narrow for their own widest text, as far as it goes.
void GiveSlackToCutTexts(std::vector<int>& widths, const Columns& columns) {
  std::vector<int> slack(columns.size(), 0);
  std::vector<int> shortfall(columns.size(), 0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const KVColumnSpec& column = columns[i];
    if (IsMeasured(column) && column.need > 0) slack[i] = std::max(0, widths[i] - KVColumnFit::Floor(column));
    if (IsText(column)) shortfall[i] = std::max(0, column.need - widths[i]);
  }
  const std::int64_t moved = std::min(Sum(slack), Sum(shortfall));
  Shrink(widths, slack, moved);
  Grow(widths, shortfall, moved);
}

// Every sized column has a preference and together they are the list's
// width: widths a person set on this list as it is.
bool FillExactly(const Columns& columns, std::int64_t rest) {
  std::int64_t preferred = 0;
  for (const KVColumnSpec& column : columns) {
    if (IsImage(column)) continue;
    if (column.preferred <= 0) return false;
    preferred += column.preferred;
  }
  return preferred == rest;
}

// Each width scaled by `to` / `from`; the pixels the division leaves go to
// the widest of the `receivers`.
std::vector<int> Scaled(const std::vector<int>& widths, std::int64_t from, std::int64_t to,
                        const std::vector<bool>& receivers) {
  std::vector<int> scaled(widths.size(), 0);
  if (from <= 0) return scaled;
  for (std::size_t i = 0; i < widths.size(); ++i) scaled[i] = static_cast<int>(widths[i] * to / from);
  int widest = -1;
  for (std::size_t i = 0; i < widths.size(); ++i)
    if (receivers[i] && (widest < 0 || scaled[i] > scaled[static_cast<std::size_t>(widest)])) widest = static_cast<int>(i);
  if (widest >= 0) scaled[static_cast<std::size_t>(widest)] += static_cast<int>(to - Sum(scaled));
  return scaled;
}

// `total` shared evenly, none above its cap: the smaller caps met whole,
// the others as much as each other (what the division leaves one by one
// in order).
std::vector<int> EvenShares(const std::vector<int>& caps, std::int64_t total) {
  std::vector<int> shares(caps.size(), 0);
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < caps.size(); ++i)
    if (caps[i] > 0) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&caps](std::size_t a, std::size_t b) { return caps[a] < caps[b]; });
  std::int64_t left = std::max<std::int64_t>(0, total);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::int64_t count = static_cast<std::int64_t>(order.size() - k);
    if (caps[order[k]] * count <= left) {
      shares[order[k]] = caps[order[k]];
      left -= caps[order[k]];
      continue;
    }
    std::vector<std::size_t> rest(order.begin() + static_cast<std::ptrdiff_t>(k), order.end());
    std::sort(rest.begin(), rest.end());
    for (std::size_t j = 0; j < rest.size(); ++j)
      shares[rest[j]] = static_cast<int>(left / count + (static_cast<std::int64_t>(j) < left % count ? 1 : 0));
    break;
  }
  return shares;
}

// Gives `wanted` pixels to the widths evenly, none more than its room.
void GrowEvenly(std::vector<int>& widths, const std::vector<int>& room, std::int64_t wanted) {
  const std::vector<int> shares = EvenShares(room, wanted);
  for (std::size_t i = 0; i < widths.size(); ++i) widths[i] += shares[i];
}

// Amounts share what the other columns' `floors` leave evenly, none above
// its own floor; when nothing is left for them, every column gives way in
// proportion.
std::vector<int> SharedByAmounts(int available, const Columns& columns, const std::vector<int>& floors) {
  std::vector<int> widths = floors;
  std::int64_t fixed = 0;
  std::vector<std::size_t> amounts;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].kind == KVColumnKind::kAmount && floors[i] > 0) amounts.push_back(i);
    else fixed += floors[i];
  }
  if (amounts.empty() || fixed >= available)
    return Scaled(floors, Sum(floors), available, std::vector<bool>(columns.size(), true));
  std::vector<int> caps(columns.size(), 0);
  for (std::size_t i : amounts) caps[i] = floors[i];
  const std::vector<int> shares = EvenShares(caps, available - fixed);
  for (std::size_t i : amounts) widths[i] = shares[i];
  return widths;
}

// Needs and minimums wider than the list. Amounts that know their ordinary
// width keep it, texts their minimum while that leaves it room, amounts
// their headings from what is over, and texts and amounts share the rest
// evenly, none above what it lacks of its widest text; else the texts give
// way towards their least, as far as that makes every ordinary amount
// whole. Without an ordinary width an amount claims nothing from the texts.
std::vector<int> Squeezed(int available, const Columns& columns, const std::vector<int>& floors) {
  std::vector<int> widths = floors;
  std::vector<int> squeezed = floors;
  std::vector<int> lacking(columns.size(), 0);
  std::vector<int> textRoom(columns.size(), 0);
  bool anyOrdinary = false;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    squeezed[i] = KVColumnFit::SqueezedFloor(columns[i]);
    if (columns[i].kind == KVColumnKind::kAmount) {
      const bool known = columns[i].ordinary > 0;
      anyOrdinary = anyOrdinary || known;
      widths[i] = known ? squeezed[i] : 0;
      lacking[i] = floors[i] - widths[i];
    } else if (IsText(columns[i])) {
      textRoom[i] = floors[i] - squeezed[i];
      lacking[i] = std::max(0, columns[i].need - floors[i]);
    }
  }
  // Amounts without an ordinary width could lose theirs to the texts.
  if (!anyOrdinary)
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (IsText(columns[i])) lacking[i] = 0;
  const std::int64_t over = available - Sum(widths);
  if (over >= 0) {
    std::vector<int> headings(columns.size(), 0);
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].kind == KVColumnKind::kAmount)
        headings[i] = std::max(0, std::min(floors[i], columns[i].heading) - widths[i]);
    const std::int64_t toHeadings = std::min(over, Sum(headings));
    GrowEvenly(widths, headings, toHeadings);
    for (std::size_t i = 0; i < columns.size(); ++i) lacking[i] -= headings[i];
    GrowEvenly(widths, lacking, over - toHeadings);
    return widths;
  }
  if (!anyOrdinary) return SharedByAmounts(available, columns, floors);
  if (Sum(squeezed) > available) {
    // Not every ordinary amount can be whole: texts keep their minimum
    // while that leaves the amounts any room.
    std::vector<int> kept = squeezed;
    std::int64_t fixed = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (IsText(columns[i])) kept[i] = floors[i];
      if (columns[i].kind != KVColumnKind::kAmount) fixed += kept[i];
    }
    return SharedByAmounts(available, columns, fixed < available ? kept : squeezed);
  }
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].kind == KVColumnKind::kAmount) widths[i] = squeezed[i];
  Shrink(widths, textRoom, Sum(widths) - available);
  return widths;
}

}  // namespace

int KVColumnFit::Floor(const KVColumnSpec& column) {
  if (IsText(column)) return std::max(0, column.minimum);
  return std::max({0, column.need, IsMeasured(column) ? column.heading : 0});
}

int KVColumnFit::SqueezedFloor(const KVColumnSpec& column) {
  const int floor = Floor(column);
  if (IsText(column) && column.least > 0) return std::min(floor, column.least);
  if (column.kind == KVColumnKind::kAmount && column.ordinary > 0)
    return std::min(floor, std::max(column.ordinary, column.heading));
  return floor;
}

int KVColumnFit::OrdinaryIndex(const std::vector<int>& widths) {
  if (widths.empty()) return -1;
  const std::size_t count = widths.size();
  const std::size_t left = count < 2 ? 0 : (count + 9) / 10;
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto rank = order.begin() + static_cast<std::ptrdiff_t>(count - 1 - left);
  std::nth_element(order.begin(), rank, order.end(),
                   [&widths](std::size_t a, std::size_t b) { return widths[a] < widths[b]; });
  // Texts left out but at most a quarter wider are ordinary too.
  const std::int64_t limit = static_cast<std::int64_t>(widths[*rank]) * 5 / 4;
  std::size_t ordinary = *rank;
  for (auto it = rank + 1; it != order.end(); ++it)
    if (widths[*it] <= limit && widths[*it] > widths[ordinary]) ordinary = *it;
  return static_cast<int>(ordinary);
}

int KVColumnFit::OrdinaryOfCounts(const std::vector<int>& countOfWidth) {
  const std::int64_t count = std::accumulate(countOfWidth.begin(), countOfWidth.end(), std::int64_t{0});
  if (count == 0) return -1;
  const std::int64_t left = count < 2 ? 0 : (count + 9) / 10;
  const std::int64_t rank = count - 1 - left;
  std::int64_t below = 0;
  std::size_t width = 0;
  while (below + countOfWidth[width] <= rank) below += countOfWidth[width++];
  const std::size_t limit = width * 5 / 4;
  std::size_t ordinary = width;
  for (std::size_t wider = width + 1; wider < countOfWidth.size() && wider <= limit; ++wider)
    if (countOfWidth[wider] > 0) ordinary = wider;
  return static_cast<int>(ordinary);
}

int KVColumnFit::Ordinary(const std::vector<int>& widths) {
  const int index = OrdinaryIndex(widths);
  return index < 0 ? 0 : widths[static_cast<std::size_t>(index)];
}

std::vector<int> KVColumnFit::Fit(int available, const Columns& columns) {
  std::vector<int> widths(columns.size(), 0);
  if (columns.empty() || available <= 0) return widths;
  std::vector<int> floors(columns.size(), 0);
  for (std::size_t i = 0; i < columns.size(); ++i) floors[i] = Floor(columns[i]);
  if (Sum(floors) > available) return Squeezed(available, columns, floors);

  std::int64_t images = 0;
  std::vector<bool> sized(columns.size(), false);
  bool anyText = false;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (IsImage(columns[i])) images += floors[i];
    sized[i] = !IsImage(columns[i]);
    anyText = anyText || IsText(columns[i]);
  }
  const int rest = static_cast<int>(available - images);
  std::vector<bool> receivers(columns.size(), false);
  for (std::size_t i = 0; i < columns.size(); ++i) receivers[i] = anyText ? IsText(columns[i]) : sized[i];
  const std::vector<int> asked = Asked(rest, columns);
  const std::int64_t total = Sum(asked);
  widths = total > 0 ? Scaled(asked, total, rest, receivers) : asked;
  if (total <= 0) {
    // Nothing asked for any width: the sized columns share the list equally.
    std::vector<int> equal(columns.size(), 0);
    for (std::size_t i = 0; i < columns.size(); ++i) equal[i] = sized[i] ? 1 : 0;
    widths = Scaled(equal, Sum(equal), rest, receivers);
  }
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (IsImage(columns[i])) widths[i] = floors[i];

  // Columns below their floor get it from what the others have above theirs.
  std::int64_t missing = 0;
  std::vector<int> room(columns.size(), 0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (widths[i] < floors[i]) {
      missing += floors[i] - widths[i];
      widths[i] = floors[i];
    } else {
      room[i] = widths[i] - floors[i];
    }
  }
  Shrink(widths, room, missing);
  if (!FillExactly(columns, rest)) GiveSlackToCutTexts(widths, columns);
  return widths;
}
