// What differs between the transaction editor's nine modes, as data: the
// view id each is reached under, its title, its menu bar and the fields it
// offers.
#pragma once

#include "model/CKVTransactionEdit.h"
#include "resources/KoravelIds.h"

struct TransactionEditorMode {
  ViewId view;
  UINT titleId;
  UINT menuId;
  bool scheduled;       // a scheduled item, not a transaction
  bool accountChoice;   // the account selector can be changed
  bool checkNumber;     // the type row has the check-number box
  bool status;          // the State row exists
  bool purgeDelete;     // Purge and Delete are in the menu
  bool wholeTitle;      // the title is never cut to leave room for the account selector
};

inline constexpr TransactionEditorMode kTransactionEditorModes[kEditModeCount] = {
    {kTransactionDetailsView, kTxnDetailsTitleId, kTxnDetailsMenuId, false, false, false, true, false, true},
    {kNewTransactionView, kTxnNewTitleId, kTxnNewMenuId, false, true, true, true, false, true},
    {kEditTransactionView, kTxnEditTitleId, kTxnEditMenuId, false, true, true, true, true, true},
    {kUpcomingOccurrenceView, kTxnUpcomingTitleId, kTxnUpcomingMenuId, true, true, true, true, false, false},
    {kNewScheduledTransactionView, kTxnNewScheduledTitleId, kTxnScheduledMenuId, true, true, false, false, false,
     false},
    {kEditScheduledTransactionView, kTxnEditScheduledTitleId, kTxnScheduledMenuId, true, true, false, false, false,
     false},
    {kEditFromReportDetailsView, kTxnReportTitleId, kTxnEditMenuId, false, false, true, true, true, false},
    {kEditDownloadedTransactionView, kTxnReviewTitleId, kTxnEditMenuId, false, false, true, true, true, false},
    {kEditFromBudgetDetailsView, kTxnBudgetTitleId, kTxnEditMenuId, false, false, true, true, true, false},
};

// The mode of a view id; -1 for a view that is not the editor's.
inline int TransactionEditorModeOf(ViewId view) {
  for (int mode = 0; mode < kEditModeCount; ++mode)
    if (kTransactionEditorModes[mode].view == view) return mode;
  return -1;
}
