/*
 * Keeps the strings of a list in a vector and works on them by index: sorted or positional
 * insertion, removal that carries a selection index along, and a wrapping search that ignores
 * case.
 */
#include "controls/ItemList.h"

#include "platform/kernel.h"

namespace platform::controls {
namespace {

bool StartsWithNoCase(const std::u16string& text, const std::u16string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (platform::FoldCaseWide(text[i]) != platform::FoldCaseWide(prefix[i])) return false;
  return true;
}

}  // namespace

int ItemList::add(const std::u16string& text, bool sorted) {
  size_t at = items_.size();
  if (sorted) {
    // Equal items are passed over, so a new duplicate lands after the old ones. The scan counts on
    // the items being in order already.
    at = 0;
    while (at < items_.size() && platform::CompareNoCaseWide(items_[at].text.c_str(), text.c_str()) <= 0) ++at;
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Item{text, 0});
  return static_cast<int>(at);
}

int ItemList::insert(int index, const std::u16string& text) {
  if (index == -1) index = count();
  if (index < 0 || index > count()) return -1;
  items_.insert(items_.begin() + index, Item{text, 0});
  return index;
}

bool ItemList::erase(int index, int& selected) {
  if (!valid(index)) return false;
  items_.erase(items_.begin() + index);
  if (selected == index) selected = -1;
  else if (selected > index) --selected;
  return true;
}

int ItemList::find(int start, const std::u16string& text, bool exact) const {
  int n = count();
  for (int step = 1; step <= n; ++step) {
    // With five items and start 3 the order is 4, 0, 1, 2, 3, so the start itself comes last. An
    // empty list never reaches the division.
    int i = ((start < 0 ? -1 : start) + step) % n;
    const std::u16string& candidate = items_[static_cast<size_t>(i)].text;
    bool match = exact ? candidate.size() == text.size() && StartsWithNoCase(candidate, text)
                       : StartsWithNoCase(candidate, text);
    if (match) return i;
  }
  return -1;
}

}  // namespace platform::controls
