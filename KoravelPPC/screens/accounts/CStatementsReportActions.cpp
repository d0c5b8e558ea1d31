// The register's commands, its row actions (a tap on the status box or
// the row, tap and hold with Delete, Edit and Purge) and the offer to
// review unaccepted downloads when it opens.
#include <new>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/CTransaction.h"
#include "screens/KVColourDialog.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/ReviewPosition.h"
#include "screens/accounts/CStatementsReportView.h"
#include "shell/KVNavigationTable.h"
#include "shell/KVViewTable.h"

namespace {

// Both review filters as plain ints, the form in which the account's count, prompt and index calls
// are given them below.
constexpr int kDownloadedKind = static_cast<int>(kReviewDownloadedFilter);
constexpr int kImportedKind = static_cast<int>(kReviewImportedFilter);
constexpr int kMessageChars = 255;

// Whether a view takes the event's argument; an argument no view takes is
// never made.
bool HasTarget(NavEvent event) {
  return KVViewTable::Find(KVNavigationTable::FindTransition(kRegisterView, event)) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------- commands

void CStatementsReportView::OnMenuCommand(UINT id) {
  // Bar buttons arrive here too: OnOtherMessage passes their window message on as the id, so a
  // command and its button often share a case.
  switch (id) {
    case kRegisterDetailsCommand:
    case kRegisterDetailsAltCommand:
      // The focused row goes along as the event's argument; a negative row means that no row has
      // the focus and nothing opens.
      if (pane_.FocusedRow() >= 0) kv::Navigate(kRegisterDetailsCommand, pane_.FocusedRow());
      break;
    case kRegisterEditCommand:
      if (pane_.FocusedRow() >= 0 && pane_.Rows().Transaction(pane_.FocusedRow()) != nullptr)
        OpenSelected();
      break;
    case kRegisterGotoTopCommand:
    case kRegisterGotoBottomCommand:
      GoToEnd(id == kRegisterGotoBottomCommand ? 1 : 0);
      break;
    case kRegisterAccountInfoCommand:
      if (accountIndex_ >= 0) kv::Navigate(kRegisterAccountInfoCommand, accountIndex_);
      break;
    case kRegisterGoOnlineCommand:
    case kRegisterGoOnlineButton:
      // GoOnline returns 1 only when the download succeeded and brought at least one new
      // transaction. With 0 the register stays where it is.
      if (GoOnline() == 1) kv::Navigate(kRegisterGoOnlineCommand);
      break;
    case kRegisterNewButton:
      kv::Navigate(kRegisterNewCommand);
      break;
    case kRegisterReconcileButton:
      kv::Navigate(kRegisterReconcileCommand);
      break;
    case kRegisterBudgetsButton:
      kv::Navigate(kRegisterBudgetsCommand);
      break;
    case kRegisterReportsCommand:
    case kRegisterReportsButton:
      OpenReports();
      break;
    case kRegisterPreferencesCommand:
    case kRegisterPreferencesButton:
      // A state saved after this carries widthsValid 0, so RestoreState does not fit the columns
      // to the old widths over what the preferences may have changed.
      widthsValid_ = false;
      kv::Navigate(kRegisterPreferencesCommand);
      break;
    case kRegisterRowColorCommand:
      ChooseRowColor();
      break;
    case kRegisterSecurityCommand:
      OpenSecurityOptions();
      break;
    case kRegisterChangePasswordCommand:
      ChangeOnlinePassword();
      break;
    case kRegisterCloseCommand:
    case kRegisterCloseButton:
      kv::Back();
      break;
    case kRegisterAboutCommand:
    case kRegisterNewCommand:
    case kRegisterFindCommand:
    case kRegisterReconcileCommand:
    case kRegisterAdjustBalanceCommand:
    case kRegisterPurgeCommand:
    case kRegisterBudgetsCommand:
    case kRegisterUpcomingCommand:
    case kRegisterUpcomingButton:
    case kRegisterFontCommand:
    case kRegisterSetPasswordCommand:
      // These ids double as navigation events, so the id is passed on unchanged.
      kv::Navigate(static_cast<NavEvent>(id));
      break;
    default:
      // The edit commands are tested as a range, so their ids must stay in one run from payees to
      // scheduled with no foreign id between them.
      if (id >= kRegisterEditPayeesCommand && id <= kRegisterEditScheduledCommand)
        kv::Navigate(static_cast<NavEvent>(id));
      break;
  }
}

void CStatementsReportView::OpenReports() {
  const CKVPreferences* settings = KVSettingsRecords::Current();
  const int type = settings != nullptr ? settings->GetLastReportType() : 0;
  // The event is a multiple of the command's id: type 0, also used without settings, gives the id
  // itself and type 2 gives three times the id.
  kv::Navigate(static_cast<NavEvent>(kRegisterReportsCommand * (type + 1)));
}

void CStatementsReportView::OpenSecurityOptions() {
  // In any state but kPasswordSet the person is told that a password is needed, and the register
  // stays.
  if (CKVModel::GetInstance().GetPasswordState() == CKVModel::kPasswordSet)
    kv::Navigate(kRegisterSecurityCommand);
  else
    KVUserMessage::Inform(Window(), kNeedPasswordTextId);
}

void CStatementsReportView::GoToEnd(int end) {
  const int rows = pane_.RowCount();
  // Without rows the bottom would come out as row -1.
  if (rows == 0) return;
  pane_.ListControl().Select(end == 1 ? rows - 1 : 0);
}

void CStatementsReportView::ChooseRowColor() {
  CHOOSECOLORW record{};
  // A cancelled dialog leaves the colour, the focus and the settings as they were.
  if (!KVColourDialog::Choose(Window(), &record)) return;
  pane_.SetRowColour(record.rgbResult);
  SetFocus(pane_.List());
  // Without an account the colour still shows in the pane, but there is nothing to store it under.
  if (CKVAccount* account = pane_.Account())
    KVSettingsRecords::StoreRegisterColour(KVSettingsRecords::Current(), *account, record.rgbResult);
}

// ------------------------------------------------------------- row actions

void CStatementsReportView::OnGesture(const NMRGINFO& gesture) {
  const int row = static_cast<int>(gesture.dwItemSpec);
  // The selection comes first because OnRowTap, ShowRowMenu and OpenSelected read it from the pane
  // instead of being given the row.
  pane_.SetSelected(row);
  if (!pane_.Rows().IsRow(row)) return;
  // The hold is tested before the tap, so that opening the menu does not also switch the status of
  // the row.
  if (KVReportList::IsContextGesture(Window(), gesture)) {
    ShowRowMenu(gesture.ptAction);
    return;
  }
  // Only 2, a tap on the row's text, opens the transaction; 0 and 1 need nothing more here.
  if (OnRowTap(gesture.ptAction) == 2) OpenSelected();
}

// Works on the pane's selected row. It returns 2 when the row should be opened, 1 when the tap was
// dealt with here and 0 when it is ignored.
int CStatementsReportView::OnRowTap(POINT point) {
  const int row = pane_.Selected();
  RegisterRows& rows = pane_.Rows();
  CKVAccount* account = pane_.Account();
  if (!rows.IsRow(row) || account == nullptr || !pane_.Columns().IsShown(kStatusSlot) ||
      rows.IsStatusLocked(row))
    return 0;
  RECT bounds{};
  // LVM_GETITEMRECT reads from left which part of the item is wanted, then overwrites the whole
  // rectangle with the answer.
  bounds.left = LVIR_BOUNDS;
  SendMessageW(pane_.List(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
  switch (ClassifyRowTap(bounds, pane_.ListControl().ColumnWidth(0), point)) {
    case RowTapTarget::kNothing:
      return 0;
    case RowTapTarget::kRowText:
      return 2;
    // The box is a switch: a cleared row becomes uncleared and a row in any other status becomes
    // cleared.
    case RowTapTarget::kStatusCell:
      // Through the account, so that its stored cleared balance follows.
      account->SetTransactionStatus(rows.Transaction(row), rows.IsCleared(row)
                                                               ? CTransaction::kUncleared
                                                               : CTransaction::kCleared);
      // This may refill the pane, after which the row number can stand for another transaction, so
      // it is not used again.
      AfterStatusChange(row);
      return 1;
    case RowTapTarget::kAboveBelow:
      InvalidateRect(pane_.List(), nullptr, TRUE);
      return 1;
  }
  // Every case above returns, so only a value without a case gets here.
  return 0;
}

// A row that left the Cleared or Uncleared filter goes, and the other
// rows' running balances follow; a status sort puts the row in its place.
void CStatementsReportView::AfterStatusChange(int row) {
  const CKVAccount* account = pane_.Account();
  if (pane_.Rows().HasLeftFilter(row, pane_.Filter()) ||
      (account != nullptr && account->GetSortKey() == kStatusSlot)) {
    pane_.Refill();
    EnableDetails();
  } else {
    // The row keeps its place, so dropping what is kept for it and painting again is enough; no
    // refill is needed.
    pane_.Rows().Invalidate(row);
    InvalidateRect(pane_.List(), nullptr, TRUE);
  }
  // Setting the same kind again makes the footer fetch its balance anew, which the changed status
  // may have moved.
  SetBalanceKind(balanceKind_);
}

void CStatementsReportView::OpenSelected() {
  const int row = pane_.Selected();
  const CTransaction* transaction = pane_.Rows().Transaction(row);
  if (transaction == nullptr) return;
  const CKVAccount* account = pane_.Account();
  // A transaction that is neither kind of download gets 0 and goes to the edit view.
  const int kind = transaction->IsDownloadedWithFitId()      ? kDownloadedKind
                   : transaction->IsDownloadedWithoutFitId() ? kImportedKind
                                                             : 0;
  // The edit view is given the row number. The review is given the index that the account finds
  // for the kind and id, since a row number depends on the pane's filter and sort.
  if (kind == 0 || account == nullptr)
    kv::Navigate(kEditTransactionEvent, row);
  else
    OpenReview(account->FindTransactionIndex(kind, transaction->GetId()), kind);
}

void CStatementsReportView::OpenReview(int index, int kind) {
  if (!HasTarget(kRegisterReviewEvent)) return;
  auto* position = new (std::nothrow) ReviewPosition{index, static_cast<std::uint32_t>(kind)};
  // The position travels as a bare pointer in the LPARAM and is not freed here; ownership leaves
  // with the event. If the allocation fails, nothing opens.
  if (position != nullptr) kv::Navigate(kRegisterReviewEvent, reinterpret_cast<LPARAM>(position));
}

void CStatementsReportView::ShowRowMenu(POINT point) {
  if (rowMenu_ == nullptr) return;
  // The gesture's point is relative to the list, while the menu is placed in screen coordinates.
  ClientToScreen(pane_.List(), &point);
  // With TPM_RETURNCMD the chosen id is the return value and no WM_COMMAND is sent; 0 means the
  // menu was dismissed.
  const UINT choice = static_cast<UINT>(
      TrackPopupMenuEx(rowMenu_, TPM_RETURNCMD, point.x, point.y, Window(), nullptr));
  // Looked up after the menu has closed, because the menu runs its own message loop and the rows
  // could change meanwhile.
  const CTransaction* transaction = pane_.Rows().Transaction(pane_.Selected());
  if (choice == 0 || transaction == nullptr || pane_.Account() == nullptr) return;
  switch (choice) {
    case kRowMenuEditCommand:
      OpenSelected();
      break;
    // The counterpart of a split line is not deleted from here; the person gets an explanation
    // instead of the question.
    case kRowMenuDeleteCommand:
      if (transaction->IsSplitLineCounterpart())
        KVUserMessage::Inform(Window(), kSplitCounterpartTextId);
      else if (KVUserMessage::Ask(Window(), kDeleteQuestionId))
        DeleteSelected(false);
      break;
    case kRowMenuPurgeCommand:
      if (KVUserMessage::Ask(Window(), kPurgeQuestionId)) DeleteSelected(true);
      break;
    default:
      break;
  }
  SetFocus(pane_.List());
}

// The rows are made again: the running balances of the others change.
void CStatementsReportView::DeleteSelected(bool purge) {
  CKVAccountList* dataSet = pane_.DataSet();
  CTransaction* transaction = pane_.Rows().Transaction(pane_.Selected());
  if (dataSet == nullptr || transaction == nullptr) return;
  // A result other than 0 means that the deletion failed, so the rows and the footer stay as they
  // are.
  if (dataSet->DeleteTransaction(pane_.Account(), transaction, purge) != 0) return;
  pane_.Refill();
  SetBalanceKind(balanceKind_);
  // The last row may have gone, and then Details has to be switched off.
  EnableDetails();
}

// --------------------------------------------------- unaccepted downloads

void CStatementsReportView::CheckUnacceptedTransactions() {
  CKVAccount* account = pane_.Account();
  if (account == nullptr) return;
  // Downloads are offered before imports. A yes to the first ends the loop and leaves the import
  // prompt set; a no goes on to the second.
  const std::pair<int, UINT> offers[] = {{kDownloadedKind, kReviewDownloadsTextId},
                                         {kImportedKind, kReviewImportsTextId}};
  for (const auto& [kind, textId] : offers) {
    const int count = account->GetTransactionCount(kind);
    if (!account->GetReviewPrompt(kind) || count <= 0) continue;
    const std::u16string text =
        KVUserMessage::Format(KVUserMessage::LoadText(textId, kMessageChars), {count});
    const bool review = KVUserMessage::Show(Window(), text, MB_YESNO | MB_ICONQUESTION);
    // Either answer switches the prompt off, so the same offer does not return at the next opening
    // unless the prompt is set again. It must come before OpenReview, which may leave this view.
    account->SetReviewPrompt(kind, false);
    if (review) {
      OpenReview(0, kind);
      return;
    }
  }
}
