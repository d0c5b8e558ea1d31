/*
 * Keeps the rows in one of two forms fixed at construction: a vector of items, or, for owner data,
 * a count and an ordered set of selected indices. The focused row is one index in either form; a
 * plain list also repeats it as LVIS_FOCUSED in that row's state, and setState keeps the two in
 * step. Inserting and erasing shift the stored indices so that selection and focus stay with their
 * rows. Searches use the set for owner data where they can, and otherwise go through the items.
 */
#include "commctrl/ListViewItems.h"

#include <algorithm>

namespace platform::commctrl {

// The pointer leads into the vector, so it must not be kept across an insert, an erase, a clear or
// a setCount that grows the storage.
ListViewItems::Item* ListViewItems::item(int index) {
  if (ownerData_ || !valid(index)) return nullptr;
  return &items_[static_cast<size_t>(index)];
}

const ListViewItems::Item* ListViewItems::item(int index) const {
  if (ownerData_ || !valid(index)) return nullptr;
  return &items_[static_cast<size_t>(index)];
}

namespace {
// Indices at or after `from` move by `delta`.
std::set<int> Shifted(const std::set<int>& rows, int from, int delta) {
  // Set elements can't be changed in place, so a new set is built: {2, 5} from 3 by 1 becomes {2,
  // 6}.
  std::set<int> out;
  for (int row : rows) out.insert(row >= from ? row + delta : row);
  return out;
}
}  // namespace

int ListViewItems::insert(int index, Item added) {
  // An index past the end appends and a negative one goes to the front, so callers should go on
  // with the returned index.
  index = std::clamp(index, 0, count());
  // The focused row moves down with its neighbours: focus 3 and an insert at 3 give 4. This comes
  // before setState, which may need the old focus at its new place.
  if (focused_ >= index) ++focused_;
  if (ownerData_) {
    ownerSelected_ = Shifted(ownerSelected_, index, 1);
    ++ownerCount_;
    return index;
  }
  UINT state = added.state;
  // The state is held back and applied through setState once the row exists. Stored directly,
  // LVIS_FOCUSED would leave focused_ behind and could mark two rows.
  added.state = 0;
  items_.insert(items_.begin() + index, std::move(added));
  if (state) setState(index, state, ~0u);
  return index;
}

void ListViewItems::erase(int index) {
  if (!valid(index)) return;
  // Focus on the erased row is dropped, not handed to a neighbour.
  if (focused_ == index)
    focused_ = -1;
  else if (focused_ > index)
    --focused_;
  if (ownerData_) {
    // The erased index goes first, or its selection would pass to the row that takes its place.
    // Erasing 4 from {2, 4, 7} leaves {2, 6}.
    ownerSelected_.erase(index);
    ownerSelected_ = Shifted(ownerSelected_, index + 1, -1);
    --ownerCount_;
    return;
  }
  items_.erase(items_.begin() + index);
}

void ListViewItems::clear() {
  items_.clear();
  ownerCount_ = 0;
  ownerSelected_.clear();
  focused_ = -1;
}

void ListViewItems::setCount(int newCount) {
  newCount = std::max(newCount, 0);
  // For a plain list the count is only a hint to reserve memory; no rows are added or removed.
  if (!ownerData_) {
    items_.reserve(static_cast<size_t>(newCount));
    return;
  }
  ownerCount_ = newCount;
  // Shrinking forgets the selection of rows that are gone: {1, 5, 9} with a new count of 6 keeps
  // {1, 5}.
  ownerSelected_.erase(ownerSelected_.lower_bound(newCount), ownerSelected_.end());
  if (focused_ >= newCount) focused_ = -1;
}

UINT ListViewItems::state(int index) const {
  if (!valid(index)) return 0;
  if (!ownerData_) return items_[static_cast<size_t>(index)].state;
  // Owner-data rows know only these two bits; any other bit set on them reads back as 0.
  return (ownerSelected_.count(index) ? LVIS_SELECTED : 0u) | (focused_ == index ? LVIS_FOCUSED : 0u);
}

UINT ListViewItems::setState(int index, UINT newState, UINT mask) {
  UINT before = state(index);
  if (!valid(index)) return before;
  // Bits outside the mask survive: a selected row given LVIS_FOCUSED with that same mask ends up
  // with both.
  UINT after = (before & ~mask) | (newState & mask);
  if (ownerData_) {
    if (after & LVIS_SELECTED)
      ownerSelected_.insert(index);
    else
      ownerSelected_.erase(index);
  } else {
    items_[static_cast<size_t>(index)].state = after;
  }
  if (after & LVIS_FOCUSED) {
    // At most one row has the focus, so the previous one loses its bit. For owner data, moving
    // focused_ is enough.
    if (focused_ >= 0 && focused_ != index && !ownerData_ && valid(focused_))
      items_[static_cast<size_t>(focused_)].state &= ~LVIS_FOCUSED;
    focused_ = index;
  } else if (focused_ == index) {
    focused_ = -1;
  }
  return before;
}

int ListViewItems::selectedCount() const {
  if (ownerData_) return static_cast<int>(ownerSelected_.size());
  return static_cast<int>(std::count_if(items_.begin(), items_.end(),
                                        [](const Item& i) { return i.state & LVIS_SELECTED; }));
}

std::vector<int> ListViewItems::withState(UINT bits) const {
  std::vector<int> rows;
  if (ownerData_) {
    // The set iterates in ascending order, so these rows need no sorting.
    if (bits & LVIS_SELECTED) rows.assign(ownerSelected_.begin(), ownerSelected_.end());
    if ((bits & LVIS_FOCUSED) && focused_ >= 0 && !ownerSelected_.count(focused_)) {
      rows.push_back(focused_);
      std::sort(rows.begin(), rows.end());
    }
    return rows;
  }
  for (int i = 0; i < count(); ++i)
    if (items_[static_cast<size_t>(i)].state & bits) rows.push_back(i);
  return rows;
}

int ListViewItems::next(int start, UINT bits, bool up) const {
  auto matches = [&](int i) { return (state(i) & bits) == bits; };
  // Selected rows of an owner-data list are found in the set without walking the rows. With {2, 5,
  // 9} and start 5, down gives 9 and up gives 2; start itself is never returned.
  if (ownerData_ && bits == LVIS_SELECTED) {
    if (up) {
      auto it = ownerSelected_.lower_bound(start < 0 ? count() : start);
      return it == ownerSelected_.begin() ? -1 : *std::prev(it);
    }
    auto it = ownerSelected_.upper_bound(start);
    return it == ownerSelected_.end() ? -1 : *it;
  }
  // Only one row can have the focus, so it is the sole candidate; it must lie on the right side of
  // start and have the other bits too.
  if (ownerData_ && (bits & LVIS_FOCUSED)) {
    bool after = up ? (start < 0 || focused_ < start) : focused_ > start;
    return focused_ >= 0 && after && matches(focused_) ? focused_ : -1;
  }
  if (bits == 0) {
    int i = up ? start - 1 : start + 1;
    return valid(i) ? i : -1;
  }
  if (up) {
    // Going up from a negative start begins at the last row.
    for (int i = (start < 0 ? count() : start) - 1; i >= 0; --i)
      if (matches(i)) return i;
    return -1;
  }
  for (int i = start + 1; i < count(); ++i)
    if (matches(i)) return i;
  return -1;
}

}  // namespace platform::commctrl
