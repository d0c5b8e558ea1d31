// The strings of a list box or combo box with their item data.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::controls {

class ItemList {
 public:
  struct Item {
    std::u16string text;
    ULONG_PTR data = 0;
  };

  int count() const { return static_cast<int>(items_.size()); }
  bool valid(int index) const { return index >= 0 && index < count(); }
  const Item& at(int index) const { return items_[static_cast<size_t>(index)]; }
  void setData(int index, ULONG_PTR data) { items_[static_cast<size_t>(index)].data = data; }

  // Sorted: before the first item that compares greater, without regard to case.
  int add(const std::u16string& text, bool sorted);
  // At the index, or at the end for -1; -1 when the index is beyond the end.
  int insert(int index, const std::u16string& text);
  // Erasing keeps `selected` on the item it named, -1 when that item went.
  bool erase(int index, int& selected);
  void clear() { items_.clear(); }
  // The first item after start (wrapping; -1 searches from the top) whose
  // text begins with, or with exact, equals the text, without regard to case.
  int find(int start, const std::u16string& text, bool exact) const;

 private:
  std::vector<Item> items_;
};

}  // namespace platform::controls
