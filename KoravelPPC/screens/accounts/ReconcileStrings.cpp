// Texts and menus of the reconcile setup, the reconcile list, the purge,
// the transfer and the balance adjustment.
#include "resources/KoravelIds.h"
#include "screens/KVScreenTexts.h"

namespace {

// Builds one file-local table at program start, pairing text ids with UTF-16 strings and menu ids
// with ordered item lists. Headings and labels that belong together use consecutive ids from a
// base, so kTransferDateLabelId + 3 is "To :" and an entry inserted in between would shift the
// rest. The first number of a menu item is its depth: in the reconcile menu, "Menu" is a popup at
// depth 0 with command 0, and the three items after it at depth 1 belong to it, so their order
// matters. The %s in the off-balance question is a placeholder for the amount and has to stay.
const KVScreenTexts kTexts(
    {
        {kReconcileSetupTitleId, u"Reconcile Setup"},
        {kStatementPromptId, u"Enter the following from your bank statement :"},
        {kBeginningBalanceLabelId, u"Beginning Bal :"},
        {kEndingBalanceLabelId, u"Ending Bal :"},
        {kClosingDateLabelId, u"Closing Date :"},
        {kReconcileTitleId, u"Reconcile"},
        {kReconcileDateHeadingId, u"Date"},
        {kReconcileDateHeadingId + 1, u"Type"},
        {kReconcileDateHeadingId + 2, u"Payee"},
        {kReconcileDateHeadingId + 3, u"Amount"},
        {kDifferenceLabelId, u"Difference :"},
        {kDifferenceZeroTextId, u"0"},
        {kAccountOffQuestionId,
         u"Your account is off by %s. Do you want to create an adjustment to resolve the descrepancy?"},
        {kReconciledTextId, u"Congratulations, your account has been reconciled."},
        {kPurgeTitleId, u"Purge Transactions"},
        {kPurgeBeforeTextId, u"Purge all transactions before :"},
        {kPurgeClearedTextId, u"Purge all cleared transactions."},
        {kPurgeReconciledTextId, u"Purge all reconciled transactions."},
        {kPurgeWarningId,
         u"This action will permanently delete all the specified transactions. Are you sure you want to "
         u"do this?"},
        {kTransferTitleId, u"Transfer Funds"},
        {kTransferDateLabelId, u"Date :"},
        {kTransferDateLabelId + 1, u"From :"},
        {kTransferDateLabelId + 2, u"Amount :"},
        {kTransferDateLabelId + 3, u"To :"},
        {kTransferDateLabelId + 4, u"Cleared :"},
        {kAdjustTitleId, u"Adjust Ending Balance"},
        {kNewBalanceLabelId, u"Enter new balance :"},
        {kAdjustBalanceKindId, u"Balance"},
        {kAdjustBalanceKindId + 1, u"Cleared"},
        {kEndingBalanceInvalidTextId, u"You must enter a valid amount for the ending balance."},
        {kSameAccountTextId, u"You cant transfer to and from the same account."},
    },
    {
        {kReconcileSetupMenuId,
         {
             {0, MF_STRING, kReconcileSetupContinueCommand, u"Continue"},
             {0, MF_STRING, kReconcileSetupCancelCommand, u"Cancel"},
         }},
        {kReconcileMenuId,
         {
             {0, MF_STRING, kReconcileDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kReconcileAllCommand, u"All"},
             {1, MF_STRING, kReconcileNoneCommand, u"None"},
             {1, MF_STRING, kReconcileCancelCommand, u"Cancel"},
         }},
        {kPurgeMenuId,
         {
             {0, MF_STRING, kPurgeConfirmCommand, u"Purge"},
             {0, MF_STRING, kPurgeCancelCommand, u"Cancel"},
         }},
        {kTransferMenuId,
         {
             {0, MF_STRING, kTransferOkCommand, u"Ok"},
             {0, MF_STRING, kTransferCancelCommand, u"Cancel"},
         }},
        {kAdjustBalanceMenuId,
         {
             {0, MF_STRING, kAdjustOkCommand, u"Ok"},
             {0, MF_STRING, kAdjustCancelCommand, u"Cancel"},
         }},
    });

}  // namespace
