// A list the user picks one row of, with Done and Cancel: item activation,
// a tap-and-hold answered with the context-menu gesture, and Done pick the
// selected row. The selection is read when picking, so a row that only lost
// the selection is never taken.
#pragma once

#include <functional>

#include "platform/win32.h"
#include "screens/KVReportList.h"

class KVPickList {
 public:
  // `pick` gets the row; `selectionChanged` (optional) whether a row is
  // selected now.
  void Attach(HWND view, KVReportList& list, std::function<void(int row)> pick,
              std::function<void(bool selected)> selectionChanged = {});
  // Done: picks the selected row; false (nothing done) without one.
  bool PickSelected();
  // The list's notifications. 0.
  LRESULT OnNotify(const NMHDR& header);

 private:
  HWND view_ = nullptr;
  KVReportList* list_ = nullptr;
  std::function<void(int)> pick_;
  std::function<void(bool)> selectionChanged_;
};
