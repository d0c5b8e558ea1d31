// The navigation table: for the current view and an event, the next view.
#pragma once

#include <cstddef>
#include <cstdint>

#include "resources/KoravelNavEvents.h"
#include "shell/KVViewTable.h"

struct NavTransition {
  std::int32_t fromView;
  std::int32_t event;
  std::int32_t toView;
};

class KVNavigationTable {
 public:
  static constexpr std::size_t kCapacity = 250;

  // The to-view of the first row matching both; 0 when none does.
  static ViewId FindTransition(ViewId from, NavEvent event);
  // The rows in use, in lookup order.
  static const NavTransition* Rows();
  static std::size_t RowCount();
};
