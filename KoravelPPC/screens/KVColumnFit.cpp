#include "screens/KVColumnFit.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "model/KVChecks.h"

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
  return column.preferred <= 0 && (IsText(column) || (IsMeasured(column) && column.Widest() <= 0));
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
    if (IsMeasured(column) && column.Widest() > 0) slack[i] = std::max(0, widths[i] - KVColumnFit::Floor(column));
    if (IsText(column)) shortfall[i] = std::max(0, column.text.widest - widths[i]);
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

bool AnyOrdinary(const Columns& columns) {
  return std::any_of(columns.begin(), columns.end(), [](const KVColumnSpec& column) {
    return column.kind == KVColumnKind::kAmount && column.amount.ordinary > 0;
  });
}

std::vector<int> SqueezedFloors(const Columns& columns) {
  std::vector<int> squeezed(columns.size(), 0);
  for (std::size_t i = 0; i < columns.size(); ++i) squeezed[i] = KVColumnFit::SqueezedFloor(columns[i]);
  return squeezed;
}

// Amounts at their ordinary width (0 without one), the others at their floors.
std::vector<int> OrdinaryFloors(const Columns& columns, const std::vector<int>& floors) {
  std::vector<int> widths = floors;
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].kind == KVColumnKind::kAmount)
      widths[i] = columns[i].amount.ordinary > 0 ? KVColumnFit::SqueezedFloor(columns[i]) : 0;
  return widths;
}

// What is over the ordinary floors goes to the amounts' headings first,
// then evenly to amounts short of their floor and texts short of their
// widest text (texts only when some amount knows its ordinary width, as
// the others could lose theirs to the texts).
std::vector<int> SharedOver(std::vector<int> widths, const Columns& columns, const std::vector<int>& floors,
                            std::int64_t over) {
  const bool anyOrdinary = AnyOrdinary(columns);
  std::vector<int> headings(columns.size(), 0);
  std::vector<int> lacking(columns.size(), 0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].kind == KVColumnKind::kAmount) {
      headings[i] = std::max(0, std::min(floors[i], columns[i].amount.heading) - widths[i]);
      lacking[i] = floors[i] - widths[i] - headings[i];
    } else if (IsText(columns[i]) && anyOrdinary) {
      lacking[i] = std::max(0, columns[i].text.widest - floors[i]);
    }
  }
  const std::int64_t toHeadings = std::min(over, Sum(headings));
  GrowEvenly(widths, headings, toHeadings);
  GrowEvenly(widths, lacking, over - toHeadings);
  return widths;
}

// Texts keep their minimum while that leaves the amounts any room (else
// their least), and amounts share the rest.
std::vector<int> TextsAtMinimum(int available, const Columns& columns, const std::vector<int>& floors,
                                const std::vector<int>& squeezed) {
  std::vector<int> kept = squeezed;
  std::int64_t fixed = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (IsText(columns[i])) kept[i] = floors[i];
    if (columns[i].kind != KVColumnKind::kAmount) fixed += kept[i];
  }
  return SharedByAmounts(available, columns, fixed < available ? kept : squeezed);
}

// Amounts at their squeezed floor, the texts giving way from their minimum
// towards their least in proportion to what they have over it.
std::vector<int> TextsGivingWay(int available, const Columns& columns, const std::vector<int>& floors,
                                const std::vector<int>& squeezed) {
  std::vector<int> widths = floors;
  std::vector<int> textRoom(columns.size(), 0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].kind == KVColumnKind::kAmount) widths[i] = squeezed[i];
    if (IsText(columns[i])) textRoom[i] = floors[i] - squeezed[i];
  }
  Shrink(widths, textRoom, Sum(widths) - available);
  return widths;
}

// The needs and minimums wider than the list: the passes that keep the
// ordinary amounts whole first.
std::vector<int> Squeezed(int available, const Columns& columns, const std::vector<int>& floors) {
  // 6. Amounts take their ordinary width (none without one), the others their floors.
  const std::vector<int> widths = OrdinaryFloors(columns, floors);
  const std::int64_t over = available - Sum(widths);
  // 7. When that fits, what is over goes to headings, then evenly to what amounts and texts lack.
  if (over >= 0) return SharedOver(widths, columns, floors, over);
  // 8. No amount knows its ordinary width: amounts share what the others' floors leave.
  if (!AnyOrdinary(columns)) return SharedByAmounts(available, columns, floors);
  // 9. Texts at their least cannot make every ordinary amount whole: amounts share what texts leave.
  const std::vector<int> squeezed = SqueezedFloors(columns);
  if (Sum(squeezed) > available) return TextsAtMinimum(available, columns, floors, squeezed);
  // 10. Else every ordinary amount whole, the texts giving way towards their least.
  return TextsGivingWay(available, columns, floors, squeezed);
}

// The columns' floors (KVColumnFit::Floor).
std::vector<int> Floors(const Columns& columns) {
  std::vector<int> floors(columns.size(), 0);
  for (std::size_t i = 0; i < columns.size(); ++i) floors[i] = KVColumnFit::Floor(columns[i]);
  return floors;
}

std::int64_t ImageWidths(const Columns& columns, const std::vector<int>& floors) {
  std::int64_t images = 0;
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (IsImage(columns[i])) images += floors[i];
  return images;
}

// The asks scaled to `rest`, or the columns but images alike when none
// asks; the pixels a division leaves go to the widest text column (else
// the widest column). Images at their width.
std::vector<int> ScaledToRest(const std::vector<int>& asked, int rest, const Columns& columns,
                              const std::vector<int>& floors) {
  const bool anyText = std::any_of(columns.begin(), columns.end(), IsText);
  std::vector<bool> receivers(columns.size(), false);
  std::vector<int> equal(columns.size(), 0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    receivers[i] = anyText ? IsText(columns[i]) : !IsImage(columns[i]);
    equal[i] = IsImage(columns[i]) ? 0 : 1;
  }
  const std::int64_t total = Sum(asked);
  std::vector<int> widths = total > 0 ? Scaled(asked, total, rest, receivers) : Scaled(equal, Sum(equal), rest, receivers);
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (IsImage(columns[i])) widths[i] = floors[i];
  return widths;
}

// Columns below their floor get it from what the others have over theirs.
void RaiseToFloors(std::vector<int>& widths, const std::vector<int>& floors) {
  std::int64_t missing = 0;
  std::vector<int> room(widths.size(), 0);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (widths[i] < floors[i]) {
      missing += floors[i] - widths[i];
      widths[i] = floors[i];
    } else {
      room[i] = widths[i] - floors[i];
    }
  }
  Shrink(widths, room, missing);
}

}  // namespace

KVColumnSpec KVColumnSpec::Text(KVTextWidths text, int preferred) {
  KVColumnSpec column;
  column.preferred = preferred;
  column.text = text;
  return column;
}

KVColumnSpec KVColumnSpec::Date(KVDateWidths date, int preferred) {
  KVColumnSpec column;
  column.kind = KVColumnKind::kDate;
  column.preferred = preferred;
  column.date = date;
  return column;
}

KVColumnSpec KVColumnSpec::Amount(KVAmountWidths amount, int preferred) {
  KVColumnSpec column;
  column.kind = KVColumnKind::kAmount;
  column.preferred = preferred;
  column.amount = amount;
  return column;
}

KVColumnSpec KVColumnSpec::Image(int width, int preferred) {
  KVColumnSpec column;
  column.kind = KVColumnKind::kImage;
  column.preferred = preferred;
  column.imageWidth = width;
  return column;
}

int KVColumnSpec::Widest() const {
  switch (kind) {
    case KVColumnKind::kText:
      return text.widest;
    case KVColumnKind::kDate:
      return date.widest;
    case KVColumnKind::kAmount:
      return amount.widest;
    case KVColumnKind::kImage:
      break;
  }
  return 0;
}

int KVColumnSpec::Heading() const {
  if (kind == KVColumnKind::kDate) return date.heading;
  return kind == KVColumnKind::kAmount ? amount.heading : 0;
}

int KVColumnFit::Floor(const KVColumnSpec& column) {
  if (IsText(column)) return std::max(0, column.text.minimum);
  if (IsImage(column)) return std::max(0, column.imageWidth);
  return std::max({0, column.Widest(), column.Heading()});
}

int KVColumnFit::SqueezedFloor(const KVColumnSpec& column) {
  const int floor = Floor(column);
  if (IsText(column) && column.text.least > 0) return std::min(floor, column.text.least);
  if (column.kind == KVColumnKind::kAmount && column.amount.ordinary > 0)
    return std::min(floor, std::max(column.amount.ordinary, column.amount.heading));
  return floor;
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
  std::vector<int> countOfWidth;
  for (int width : widths) {
    const auto at = static_cast<std::size_t>(std::max(0, width));
    if (at >= countOfWidth.size()) countOfWidth.resize(at + 1, 0);
    ++countOfWidth[at];
  }
  return std::max(0, OrdinaryOfCounts(countOfWidth));
}

namespace {

std::vector<int> Fitted(int available, const Columns& columns) {
  const std::vector<int> floors = Floors(columns);
  // Floors wider than the list: passes 6 to 10.
  if (Sum(floors) > available) return Squeezed(available, columns, floors);
  // 1. Image columns keep their width; the other columns share the rest.
  const int rest = static_cast<int>(available - ImageWidths(columns, floors));
  // 2. Each asks for its preference, else its floor; texts and amounts or dates without texts share the rest.
  const std::vector<int> asked = Asked(rest, columns);
  // 3. The asks scaled to fill the rest.
  std::vector<int> widths = ScaledToRest(asked, rest, columns, floors);
  // 4. Columns below their floor get it from the others' room over theirs.
  RaiseToFloors(widths, floors);
  // 5. Unless a person left these widths on this list, amounts and dates give their room to cut texts.
  if (!FillExactly(columns, rest)) GiveSlackToCutTexts(widths, columns);
  return widths;
}

}  // namespace

std::vector<int> KVColumnFit::Fit(int available, const Columns& columns) {
  if (columns.empty() || available <= 0) return std::vector<int>(columns.size(), 0);
  const std::vector<int> widths = Fitted(available, columns);
  KV_CHECK(widths.size() == columns.size() && Sum(widths) == available);
  KV_CHECK(std::all_of(widths.begin(), widths.end(), [](int width) { return width >= 0; }));
  return widths;
}

