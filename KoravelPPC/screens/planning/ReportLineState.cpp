/*
 * Turns the selected line into a state block value and back, checking it against the current line
 * count both times, so an index past the end never reaches the list.
 */
#include "screens/planning/ReportLineState.h"

#include <algorithm>
#include <cstdint>

#include "screens/KVReportList.h"
#include "screens/KVStateBlock.h"

void ReportLineState::Save(ViewId id, void* block, int selected, int lineCount) {
  KVStateBlock<std::int32_t>::Save(id, block, selected < lineCount ? selected : -1);
}

int ReportLineState::Restore(ViewId id, const void* block, int lineCount, KVReportList& list) {
  std::int32_t saved = -1;
  if (lineCount == 0 || !KVStateBlock<std::int32_t>::Load(id, block, saved)) return -1;
  // A saved 7 with 5 lines left gives 4; a saved -1 stays -1 and selects nothing.
  const int line = std::min<int>(saved, lineCount - 1);
  if (line < 0) return -1;
  SetFocus(list.Window());
  list.Select(line);
  return line;
}
