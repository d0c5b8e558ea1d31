/*
 * Routes a list's notifications to the callbacks given to Attach. Until Attach is called,
 * PickSelected returns false and OnNotify does nothing; notifications from other controls are
 * passed over by their id. The list is held by pointer and must outlive this object's use of it.
 */
#include "screens/KVPickList.h"

#include <utility>

void KVPickList::Attach(HWND view, KVReportList& list, std::function<void(int row)> pick,
                        std::function<void(bool selected)> selectionChanged) {
  view_ = view;
  list_ = &list;
  pick_ = std::move(pick);
  selectionChanged_ = std::move(selectionChanged);
}

bool KVPickList::PickSelected() {
  const int row = list_ != nullptr ? list_->Selected() : -1;
  if (row < 0 || !pick_) return false;
  pick_(row);
  return true;
}

LRESULT KVPickList::OnNotify(const NMHDR& header) {
  if (list_ == nullptr || static_cast<int>(header.idFrom) != list_->ControlId()) return 0;
  switch (header.code) {
    case LVN_ITEMACTIVATE:
      PickSelected();
      break;
    case LVN_ITEMCHANGED:
      if (selectionChanged_) selectionChanged_(list_->Selected() >= 0);
      break;
    case NM_RECOGNIZEGESTURE: {
      const auto& gesture = reinterpret_cast<const NMRGINFO&>(header);
      const int row = static_cast<int>(gesture.dwItemSpec);
      if (row < 0 || row >= list_->RowCount()) break;
      // Selecting comes first because PickSelected takes its row from the list's selection, not
      // from the gesture.
      list_->Select(row);
      if (KVReportList::IsContextGesture(view_, gesture)) PickSelected();
      break;
    }
    default:
      break;
  }
  return 0;
}
