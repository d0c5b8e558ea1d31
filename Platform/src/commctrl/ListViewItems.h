// The rows of a list view: their texts, images, parameters and states, or,
// for an owner-data list, only a count and the states of the rows that have
// one. Nothing here costs anything per row of an owner-data list.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/commctrl.h"

namespace platform::commctrl {

class ListViewItems {
 public:
  struct Item {
    std::vector<std::u16string> texts;  // by sub-item
    std::vector<bool> callbackText;     // by sub-item: asked of the parent
    UINT state = 0;
    int image = -1;
    LPARAM param = 0;
  };

  explicit ListViewItems(bool ownerData) : ownerData_(ownerData) {}

  bool ownerData() const { return ownerData_; }
  int count() const { return ownerData_ ? ownerCount_ : static_cast<int>(items_.size()); }
  bool valid(int index) const { return index >= 0 && index < count(); }

  // Rows of an owner-data list hold no item.
  Item* item(int index);
  const Item* item(int index) const;

  int insert(int index, Item item);
  void erase(int index);
  void clear();
  void setCount(int count);

  UINT state(int index) const;
  // Sets the bits of `mask`; returns the state before.
  UINT setState(int index, UINT state, UINT mask);
  int focused() const { return focused_; }
  int selectedCount() const;
  // Rows with any of the bits, in order (every row of a plain list is looked at).
  std::vector<int> withState(UINT bits) const;
  // The next row after `start` (or before it, going up) that has every bit of `bits`.
  int next(int start, UINT bits, bool up) const;

 private:
  bool ownerData_;
  std::vector<Item> items_;
  int ownerCount_ = 0;
  std::set<int> ownerSelected_;
  int focused_ = -1;
};

}  // namespace platform::commctrl
