// The items of a list view with New, Edit and Delete: the remembered
// selection, the selection check before Edit and Delete with its messages,
// the delete confirmation, the row selected after a delete, and the
// tap-and-hold gesture on a row doing what Edit does. The view fills the
// list, gives the row count and says what selecting, editing and deleting
// an item mean.
#pragma once

#include <functional>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVReportList.h"

class KVListEditor {
 public:
  struct Message {
    UINT textId = 0;
    UINT icon = MB_ICONINFORMATION;
  };
  struct Texts {
    Message noItems;
    Message selectItem{kSelectItemTextId, MB_ICONINFORMATION};
    Message wrongIndex{0, MB_ICONEXCLAMATION};
    UINT confirmDelete = kConfirmDeleteTextId;
  };
  // The row after a delete: the following one (the new last row when the
  // last went), or the preceding one (the new first row when the first went).
  enum class AfterDelete {
    kSelectFollowing,    // selected in the list and made the current item
    kRememberFollowing,  // remembered; the list shows it at the next check
    kSelectPreceding,    // selected in the list and made the current item
  };
  enum class Action { kEdit, kDelete };
  // What a check says of the selected row before an action.
  struct Verdict {
    Message refusal;      // told when it has a text; the action does not run
    bool proceed = true;  // false: the action does not run, nothing is told
  };
  struct Actions {
    // The row's item becomes the current one; true when it did. Optional.
    std::function<bool(int row)> select;
    // Edit, and tap-and-hold on a row: the check has passed.
    std::function<void(int row)> edit;
    // Deletes the row's item after the confirmation; true when it is gone.
    std::function<bool(int row)> remove;
    // Optional: the list's own check of the selected row (-1 for none)
    // before Edit and Delete, in place of the selection check.
    std::function<Verdict(int row, Action action)> check = nullptr;
    // Optional: after a delete the view reads its rows again and gives the
    // new count, in place of the row being taken off the list.
    std::function<void()> refill = nullptr;
  };

  void Attach(HWND view, KVReportList& list, const Texts& texts, Actions actions,
              AfterDelete afterDelete = AfterDelete::kSelectFollowing);
  void SetRowCount(int rows) { rowCount_ = rows; }
  int RowCount() const { return rowCount_; }
  int SelectedRow() const { return selectedRow_; }
  void Forget() { selectedRow_ = -1; }

  // Remembers a row of the list and selects its item; 1 when the item
  // became the current one, 0 for a row off the list.
  int SelectRow(int row);
  // Tells the user when the selection does not allow the action; true when
  // it does. The list has the focus and shows the remembered row afterwards.
  bool CheckSelection(Action action = Action::kEdit);
  // The remembered row after the check, else -1.
  int CheckedRow(Action action = Action::kEdit) { return CheckSelection(action) ? selectedRow_ : -1; }
  void EditSelected();
  void DeleteSelected();
  // Back from another view: the saved row, or the last one when the list
  // is shorter now; nothing for none (-1) or an empty list.
  void Restore(int savedRow);
  // The list's notifications: activation and selection changes remember
  // the row, tap-and-hold edits it after the check. 0.
  LRESULT OnNotify(const NMHDR& header);

 private:
  Verdict SelectionVerdict() const;
  void TakeOffList(int row);
  void Show(int row);
  void Tell(const Message& message) const;

  HWND view_ = nullptr;
  KVReportList* list_ = nullptr;
  Texts texts_;
  Actions actions_;
  AfterDelete afterDelete_ = AfterDelete::kSelectFollowing;
  int rowCount_ = 0;
  int selectedRow_ = -1;
};
