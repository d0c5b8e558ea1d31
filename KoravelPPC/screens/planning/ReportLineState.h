// The 4-byte state block of the report screens with lines: the selected
// line when it is one of the lines, else -1; on return the saved line, or
// the last one when the report has become shorter.
#pragma once

#include "shell/KVViewTable.h"

class KVReportList;

class ReportLineState {
 public:
  static void Save(ViewId id, void* block, int selected, int lineCount);
  // The line to select again, -1 for none; a line is also focused,
  // selected and scrolled into view in `list`.
  static int Restore(ViewId id, const void* block, int lineCount, KVReportList& list);
};
