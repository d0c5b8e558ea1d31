// The report table and the pie chart replace each other without growing
// the back stack: before one opens the other, or goes back, the entry of
// the other one is dropped from the top of the stack.
#pragma once

#include "shell/KVViewTable.h"

class ReportSwap {
 public:
  // Pops the top entry and pushes it back unless it is `other`'s, whose
  // block is freed.
  static void DropFromTop(ViewId other);
};
