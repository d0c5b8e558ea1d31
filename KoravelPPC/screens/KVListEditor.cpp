/*
 * Keeps one remembered row and a row count for a list, and runs Edit and Delete through a check of
 * that row. Notifications from the list set the row; the view's callbacks do the actual selecting,
 * editing and removing. Attach clears both row and count, so the view must set the count
 * afterwards, or every action is refused as on an empty list.
 */
#include "screens/KVListEditor.h"

#include <utility>

#include "screens/KVUserMessage.h"

void KVListEditor::Attach(HWND view, KVReportList& list, const Texts& texts, Actions actions,
                          AfterDelete afterDelete) {
  view_ = view;
  list_ = &list;
  texts_ = texts;
  actions_ = std::move(actions);
  afterDelete_ = afterDelete;
  rowCount_ = 0;
  selectedRow_ = -1;
}

int KVListEditor::SelectRow(int row) {
  if (row < 0 || row >= rowCount_) return 0;
  // Remembered before the callback runs, so the row stays selected here even when the callback
  // returns false and the result is 0.
  selectedRow_ = row;
  if (!actions_.select) return 1;
  return actions_.select(row) ? 1 : 0;
}

void KVListEditor::Show(int row) {
  if (row >= 0 && list_ != nullptr) list_->Select(row);
}

void KVListEditor::Tell(const Message& message) const {
  KVUserMessage::Tell(view_, message.textId, message.icon);
}

KVListEditor::Verdict KVListEditor::SelectionVerdict() const {
  if (rowCount_ <= 0) return {texts_.noItems};
  if (selectedRow_ < 0) return {texts_.selectItem};
  if (selectedRow_ >= rowCount_) return {texts_.wrongIndex};
  return {};
}

bool KVListEditor::CheckSelection(Action action) {
  const Verdict verdict = actions_.check ? actions_.check(selectedRow_, action) : SelectionVerdict();
  const bool refused = verdict.refusal.textId != 0;
  if (refused) Tell(verdict.refusal);
  // The message box took the focus. A remembered row past the end is passed on as -1, which Show
  // ignores.
  if (list_ != nullptr) SetFocus(list_->Window());
  Show(selectedRow_ < rowCount_ ? selectedRow_ : -1);
  return !refused && verdict.proceed;
}

void KVListEditor::EditSelected() {
  int row = CheckedRow();
  if (row != -1 && actions_.edit) actions_.edit(row);
}

void KVListEditor::TakeOffList(int row) {
  // The count is not lowered on this path, so the refill callback has to call SetRowCount itself.
  if (actions_.refill) {
    actions_.refill();
    return;
  }
  if (list_ != nullptr) list_->DeleteRow(row);
  --rowCount_;
}

void KVListEditor::DeleteSelected() {
  if (!CheckSelection(Action::kDelete)) return;
  bool confirmed = KVUserMessage::ConfirmDelete(view_, texts_.confirmDelete);
  if (list_ != nullptr) SetFocus(list_->Window());
  Show(selectedRow_);
  if (!confirmed || !actions_.remove || !actions_.remove(selectedRow_)) return;
  // Copied first, because a refill callback may change the remembered row.
  int deleted = selectedRow_;
  TakeOffList(deleted);
  if (rowCount_ <= 0) {
    selectedRow_ = afterDelete_ == AfterDelete::kRememberFollowing ? 0 : -1;
    return;
  }
  // The count is already the new one. Deleting row 1 of 3 leaves the following item at 1; deleting
  // row 2 of 3 falls back to 1.
  int next = deleted < rowCount_ ? deleted : rowCount_ - 1;
  if (afterDelete_ == AfterDelete::kSelectPreceding) next = deleted > 0 ? deleted - 1 : 0;
  if (afterDelete_ == AfterDelete::kRememberFollowing) {
    selectedRow_ = next;
    return;
  }
  SelectRow(next);
  Show(next);
}

void KVListEditor::Restore(int savedRow) {
  if (rowCount_ <= 0 || savedRow < 0) return;
  selectedRow_ = savedRow < rowCount_ ? savedRow : rowCount_ - 1;
  Show(selectedRow_);
}

LRESULT KVListEditor::OnNotify(const NMHDR& header) {
  if (list_ == nullptr || static_cast<int>(header.idFrom) != list_->ControlId()) return 0;
  if (header.code == LVN_ITEMACTIVATE) {
    SelectRow(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
  } else if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    // A change that only takes the selection or focus away has neither bit in the new state and is
    // ignored.
    if ((change.uChanged & LVIF_STATE) != 0 && (change.uNewState & (LVIS_SELECTED | LVIS_FOCUSED)) != 0)
      SelectRow(change.iItem);
  } else if (header.code == NM_RECOGNIZEGESTURE) {
    const auto& gesture = reinterpret_cast<const NMRGINFO&>(header);
    int row = static_cast<int>(gesture.dwItemSpec);
    if (row < 0 || row >= rowCount_) return 0;
    // The held row is remembered first because EditSelected works on the remembered row.
    SelectRow(row);
    if (KVReportList::IsContextGesture(view_, gesture)) EditSelected();
  }
  return 0;
}
